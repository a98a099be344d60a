#!/usr/bin/env bash
# How much of the program a fuzzer's saved corpus reaches: builds the fuzzers
# with clang's source-based coverage in build/coverage, replays the corpus of
# fuzz/corpus/NAME once, and reports line and function coverage of the
# program's code (src/ but src/platform), then of the simulated
# desktop (sim) on its own.
#   scripts/coverage.sh            the whole-program fuzzer's corpus
#   scripts/coverage.sh watch      another fuzzer's
# Not part of the test command.
set -euo pipefail
cd "$(dirname "$0")/.."

name=${1:-program}
build=build/coverage
for tool in clang++ llvm-profdata-14 llvm-cov-14; do
    command -v "$tool" >/dev/null || { echo "coverage: $tool is missing (Debian: clang, llvm-14)" >&2; exit 2; }
done
[ -d "fuzz/corpus/$name" ] || { echo "coverage: no corpus fuzz/corpus/$name" >&2; exit 2; }

echo "== coverage: build ($build)"
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DDOZWELL_FUZZ=ON \
    -DDOZWELL_SANITIZE=OFF -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" >/dev/null
cmake --build "$build" -j "$(nproc)" --target "fuzz_$name"

echo "== coverage: replay fuzz/corpus/$name ($(ls "fuzz/corpus/$name" | wc -l) inputs)"
rm -f "$build"/coverage-*.profraw
LLVM_PROFILE_FILE="$build/coverage-%p.profraw" "$build/fuzz/fuzz_$name" -runs=0 "fuzz/corpus/$name" 2>/dev/null
llvm-profdata-14 merge -sparse "$build"/coverage-*.profraw -o "$build/coverage.profdata"

report() {
    llvm-cov-14 report "$build/fuzz/fuzz_$name" -instr-profile="$build/coverage.profdata" \
        -show-region-summary=false -show-branch-summary=false "$@"
}
echo "== coverage: the program (src/ but src/platform)"
report src/shared src/tray src/dialogs src/watch src/settings src/app
echo "== coverage: the simulated desktop (sim)"
report sim
echo "Lines not reached: llvm-cov-14 show $build/fuzz/fuzz_$name -instr-profile=$build/coverage.profdata src/app"
