#!/usr/bin/env bash
# Sets up and runs every test: the unit tests on the simulated desktop (with
# AddressSanitizer and UndefinedBehaviorSanitizer), static analysis, the
# fuzzers (saved corpus, then a bounded run), then the checks of Dozwell.exe
# itself (imports, size, headers, a second identical build) and its runs
# under Wine on a virtual display, dozwell-check.exe's among them, whose log
# it prints; last, it validates the Windows workflow.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=$(nproc)

echo "== native build and unit tests"
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs"
ctest --preset native -j "$jobs"

echo "== static analysis"
bash scripts/analyse.sh

echo "== fuzzing"
bash scripts/fuzz.sh

echo "== Dozwell.exe: its checks, then its tests under Wine"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
# First alone: one check builds the exe a second time.
ctest --preset windows -L exe
ctest --preset windows -L wine -j 4

echo "== dozwell-check.exe under Wine: its log"
cat build/windows/dozwell-check-wine.log

echo "== the Windows workflow"
bash scripts/check-workflows.sh

echo "== all tests passed"
