#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with clang in build/fuzz, runs each
# over its saved corpus as a regression test, then fuzzes each for a bounded
# time, all at once. Fails on any finding; the input that caused it is
# kept in build/fuzz/findings/ (add it to fuzz/corpus/NAME/ once fixed).
#   scripts/fuzz.sh              20 s per fuzzer
#   FUZZ_SECONDS=300 scripts/fuzz.sh
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-20}
build=build/fuzz  # the fuzz preset's
fuzzers=(settings noshow watch program)
declare -A max_len=([settings]=4096 [noshow]=100000 [watch]=4096 [program]=1024)

command -v clang++ >/dev/null || { echo "fuzz: clang++ is missing (Debian: clang, libclang-rt-dev)" >&2; exit 2; }

echo "== fuzz: build ($build)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

echo "== fuzz: saved corpus"
ctest --preset fuzz

echo "== fuzz: ${seconds} s each"
rm -rf "$build/work" "$build/findings"
mkdir -p "$build/findings"
pids=()
for name in "${fuzzers[@]}"; do
    # New inputs go to a scratch copy; the committed corpus stays as it is.
    mkdir -p "$build/work/$name"
    cp fuzz/corpus/"$name"/* "$build/work/$name/" 2>/dev/null || true
    "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -max_len="${max_len[$name]}" -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$build/findings/$name-" "$build/work/$name" \
        >"$build/$name.log" 2>&1 &
    pids+=($!)
done

failed=0
for i in "${!fuzzers[@]}"; do
    name=${fuzzers[$i]}
    if wait "${pids[$i]}"; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$name.log")
        echo "fuzz $name: no finding in ${runs:-?} runs"
    else
        failed=1
        echo "fuzz $name: FINDING (log $build/$name.log)"
        grep -E 'ERROR|fuzzer: |SUMMARY|Test unit written' "$build/$name.log" | head -n 20
    fi
done
if compgen -G "$build/findings/*" >/dev/null; then
    failed=1
    echo "fuzz: inputs that failed:"
    ls -l "$build"/findings/
fi
[ "$failed" -eq 0 ] && echo "== fuzz: passed"
exit "$failed"
