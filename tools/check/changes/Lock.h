// The door's one lock: a Ctrl+C, a closed console or a crash waits for a
// change under way, and puts back after it.
#pragma once

// Holds the lock for a scope; the same thread may take it again.
struct Locked {
    Locked();
    ~Locked();
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
};
