// The processes the checker starts. Its probes, its Dozwell and a screen
// saver it starts itself run in a job object that ends them when the
// checker ends, however it ends; powercfg, Explorer and the watcher run
// outside it.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

struct Started {
    HANDLE process = nullptr;  // the caller closes it
    DWORD id = 0;
    std::string failed;  // why it did not start
    DWORD error = 0;
};
// EXE with ARGUMENTS (after its quoted path) in the checker's job.
Started StartInJob(const std::string& exe, const std::string& arguments);

// Ends every process of the job, and waits a little for them to go.
void EndStarted();

// Runs COMMAND without a window, with its output; nullopt when it could not
// start or ran past MS.
std::optional<std::string> RunCaptured(const std::string& command, DWORD ms, DWORD& exitCode);

// Explorer started as Windows starts it, for the user's shell.
bool StartExplorer();

// The watcher: the checker's copy, started outside its job (and outside a
// job the checker itself runs in, where that job lets it), which waits for
// this process to end and, should it end with its journal still there,
// puts back at once what it lists. Empty when it runs, else why not.
std::string StartWatcher();
// Ends it, for a checker that put back itself what it could.
void EndWatcher();
