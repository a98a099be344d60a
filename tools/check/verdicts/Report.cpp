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

Group::~Group() { FailRest("the checker gave this check no verdict"); }

void Group::Verdict(const char* name, const char* word, const std::string& text) {
    if (Stopped || !done_.insert(name).second) return;
    std::printf("%s %s.%s%s%s\n", word, part_.c_str(), name, text.empty() ? "" : ": ", text.c_str());
    std::fflush(stdout);
}

void Group::Pass(const char* name, const std::string& note) {
    if (done_.count(name) == 0) ++Passed;
    Verdict(name, "PASS", note);
}

void Group::Fail(const char* name, const std::string& saw) {
    if (done_.count(name) == 0) ++Failed;
    Verdict(name, "FAIL", saw);
}

void Group::Skip(const char* name, const std::string& why) {
    if (done_.count(name) == 0) ++Skipped;
    Verdict(name, "SKIP", why + SkipSuffix);
}

void Group::Give(const char* name, const check::Verdict& verdict) {
    switch (verdict.kind) {
        case check::Kind::Pass: return Pass(name, verdict.text);
        case check::Kind::Fail: return Fail(name, verdict.text);
        case check::Kind::Skip: return Skip(name, verdict.text);
    }
}

void Group::FailRest(const std::string& saw) {
    for (const auto& name : names_) Fail(name.c_str(), saw);
}

void Group::SkipRest(const std::string& why) {
    for (const auto& name : names_) Skip(name.c_str(), why);
}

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
