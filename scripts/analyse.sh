#!/usr/bin/env bash
# Static analysis of the program's code (src/watch, src/settings, src/shell
# and the src/platform headers they include; not the simulated desktop or
# the tests): clang-tidy with the checks of .clang-tidy, then cppcheck with
# the suppressions of .cppcheck-suppressions. Fails on any finding of either.
#   scripts/analyse.sh                 uses build/native/compile_commands.json
#   ANALYSE_BUILD=DIR scripts/analyse.sh
set -euo pipefail
cd "$(dirname "$0")/.."

build=${ANALYSE_BUILD:-build/native}
for tool in clang-tidy cppcheck; do
    command -v "$tool" >/dev/null || { echo "analyse: $tool is missing (Debian: clang-tidy, cppcheck)" >&2; exit 2; }
done
# The compile commands come with the configure; no build is needed.
if [ ! -f "$build/compile_commands.json" ]; then
    if [ "$build" = build/native ]; then
        cmake --preset native >/dev/null
    else
        cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug >/dev/null
    fi
fi

sources=(src/watch/*.cpp src/settings/*.cpp src/shell/*.cpp)
failed=0
out=$(mktemp)
trap 'rm -f "$out"' EXIT

echo "== analyse: clang-tidy over ${#sources[@]} files"
# One file per process, in parallel; the summary lines about warnings in
# headers outside the filter are noise.
if ! printf '%s\n' "${sources[@]}" |
    xargs -P "$(nproc)" -n 1 clang-tidy -p "$build" --quiet --extra-arg=-Wno-unknown-warning-option >"$out" 2>&1; then
    failed=1
fi
if grep -qE '(warning|error):|Skipping|[Cc]ompile command not found' "$out"; then failed=1; fi
grep -vE '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter' "$out" || true

echo "== analyse: cppcheck"
# An absolute project path: with a relative one cppcheck's file filters match nothing.
if ! cppcheck --project="$(realpath "$build")/compile_commands.json" \
    --file-filter='*/src/watch/*' --file-filter='*/src/settings/*' --file-filter='*/src/shell/*' \
    --enable=warning,style,performance,portability --inconclusive --std=c++20 \
    --suppressions-list=.cppcheck-suppressions --error-exitcode=1 --quiet; then
    failed=1
fi

if [ "$failed" -ne 0 ]; then
    echo "== analyse: findings above"
    exit 1
fi
echo "== analyse: clean"
