#!/usr/bin/env bash
# Sets up and runs every test: the unit tests on the simulated desktop (with
# AddressSanitizer and UndefinedBehaviorSanitizer), static analysis, the
# fuzzers (saved corpus, then a bounded run), then Dozwell.exe itself under
# Wine on a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=$(nproc)

echo "== native build and unit tests"
cmake -S . -B build/native -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/native -j "$jobs"
ctest --test-dir build/native -j "$jobs" --output-on-failure

echo "== static analysis"
bash scripts/analyse.sh

echo "== fuzzing"
bash scripts/fuzz.sh

echo "== Dozwell.exe and its tests under Wine"
cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/windows -j "$jobs"
ctest --test-dir build/windows -L wine -j 4 --output-on-failure

echo "== all tests passed"
