// The checker's output: one line per check, PASS, FAIL or SKIP, and the
// closing count.
#pragma once

#include "verdicts/Verdict.h"

#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

// The checks of one part, named PART.NAME. Each gets exactly one verdict; one
// left without is reported as failed when the group ends, so that a path
// through a check that forgets its verdict cannot pass quietly. A guard,
// once set, is asked before each verdict whether the Dozwell under check
// has gone by itself: the check it went during fails with that, whatever
// it saw, and the checks after it say that they could not run.
class Group {
public:
    Group(std::string part, std::initializer_list<const char*> names);
    ~Group();
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

    void Pass(const char* name, const std::string& note = {});
    void Fail(const char* name, const std::string& saw);
    void Skip(const char* name, const std::string& why);
    void Give(const char* name, const check::Verdict& verdict);
    // Every check of the group without a verdict yet.
    void FailRest(const std::string& saw);
    void SkipRest(const std::string& why);
    // GONE says how the Dozwell under check went by itself ("Dozwell ended
    // by itself, with exit code ..."), and is empty while it runs or the
    // check ended it.
    void Guard(std::function<std::string()> gone);

private:
    void Record(const char* name, check::Kind kind, std::string text);

    std::string part_;
    std::vector<std::string> names_;
    std::set<std::string> done_;
    std::function<std::string()> guard_;
    std::string gone_;        // how Dozwell went, once it has
    std::string goneDuring_;  // the check it went during
};

// No verdict is printed after this: for an end from outside the checks,
// whose checks would report what the ending did.
void StopVerdicts();

// What every SKIP adds: "; under Wine 8.0" where the system is Wine.
void SetSkipSuffix(const std::string& suffix);

// "dozwell-check: ..." for what is not a verdict.
void Say(const std::string& text);

int FailedCount();
// "dozwell-check: N passed, M failed, K skipped".
void PrintClosingLine();
