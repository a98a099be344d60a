#include "verdicts/Report.h"

#include <atomic>
#include <cstdio>

namespace {
int Passed = 0;
int Failed = 0;
int Skipped = 0;
std::string SkipSuffix;
std::atomic<bool> Stopped = false;
}  // namespace

Group::Group(std::string part, std::initializer_list<const char*> names) : part_(std::move(part)) {
    for (const char* name : names) names_.emplace_back(name);
}

// The guard's Dozwell may be gone with its scope by now.
Group::~Group() {
    guard_ = nullptr;
    FailRest("the checker gave this check no verdict");
}

void Group::Record(const char* name, check::Kind kind, std::string text) {
    if (Stopped || done_.count(name) != 0) return;
    if (!gone_.empty()) {
        kind = check::Kind::Skip;
        text = "could not run: " + gone_ + " during " + goneDuring_;
    } else if (guard_) {
        gone_ = guard_();
        if (!gone_.empty()) {
            goneDuring_ = part_ + "." + name;
            text = gone_ + " during this check" + (text.empty() ? "" : "; the check saw: " + text);
            kind = check::Kind::Fail;
        }
    }
    done_.insert(name);
    const char* word = "PASS";
    switch (kind) {
        case check::Kind::Pass: ++Passed; break;
        case check::Kind::Fail:
            ++Failed;
            word = "FAIL";
            break;
        case check::Kind::Skip:
            ++Skipped;
            word = "SKIP";
            text += SkipSuffix;
            break;
    }
    std::printf("%s %s.%s%s%s\n", word, part_.c_str(), name, text.empty() ? "" : ": ", text.c_str());
    std::fflush(stdout);
}

void Group::Pass(const char* name, const std::string& note) { Record(name, check::Kind::Pass, note); }

void Group::Fail(const char* name, const std::string& saw) { Record(name, check::Kind::Fail, saw); }

void Group::Skip(const char* name, const std::string& why) { Record(name, check::Kind::Skip, why); }

void Group::Give(const char* name, const check::Verdict& verdict) { Record(name, verdict.kind, verdict.text); }

void Group::FailRest(const std::string& saw) {
    for (const auto& name : names_) Fail(name.c_str(), saw);
}

void Group::SkipRest(const std::string& why) {
    for (const auto& name : names_) Skip(name.c_str(), why);
}

void Group::Guard(std::function<std::string()> gone) { guard_ = std::move(gone); }

void StopVerdicts() { Stopped = true; }

void SetSkipSuffix(const std::string& suffix) { SkipSuffix = suffix; }

void Say(const std::string& text) {
    std::printf("dozwell-check: %s\n", text.c_str());
    std::fflush(stdout);
}

int FailedCount() { return Failed; }

void PrintClosingLine() {
    std::printf("dozwell-check: %d passed, %d failed, %d skipped\n", Passed, Failed, Skipped);
    std::fflush(stdout);
}
