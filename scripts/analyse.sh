#!/usr/bin/env bash
# Static analysis of the program's code: every source file under src/ that
# either build compiles and the headers of src/ that they include. clang-tidy with
# the checks of .clang-tidy, then cppcheck with the suppressions of
# .cppcheck-suppressions; each file is analysed with the compile command of
# the native build, or of the Windows build for the files only it compiles
# (src/app/Entry.cpp, src/platform/Memory.cpp, ...). Prints the findings alone and
# fails on any.
#   scripts/analyse.sh        uses build/native and build/windows (configured when missing)
#   ANALYSE_BUILD=DIR ANALYSE_WINDOWS_BUILD=DIR scripts/analyse.sh
set -euo pipefail
cd "$(dirname "$0")/.."

native=${ANALYSE_BUILD:-build/native}
windows=${ANALYSE_WINDOWS_BUILD:-build/windows}
for tool in clang-tidy cppcheck python3; do
    command -v "$tool" >/dev/null || { echo "analyse: $tool is missing (Debian: clang-tidy, cppcheck, python3)" >&2; exit 2; }
done
# The compile commands come with the configure; no build is needed.
if [ ! -f "$native/compile_commands.json" ]; then
    if [ "$native" = build/native ]; then
        cmake --preset native >/dev/null
    else
        cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=Debug >/dev/null
    fi
fi
if [ ! -f "$windows/compile_commands.json" ]; then
    if [ "$windows" = build/windows ]; then
        cmake --preset windows >/dev/null
    else
        cmake -S . -B "$windows" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
    fi
fi

work=$(mktemp -d -t dozwell-analyse.XXXXXX)
trap 'rm -rf "$work"' EXIT
python3 scripts/analysed-files.py "$native" "$windows" "$work"
mapfile -t native_files <"$work/native-files"
mapfile -t windows_files <"$work/windows-files"
failed=0

echo "== analyse: clang-tidy over ${#native_files[@]} files of the native build and ${#windows_files[@]} of the Windows build alone"
# tidy DB HEADERS FILE: one file, its output in a log of its own, so that
# the parallel runs do not interleave. In the Windows build the headers
# shared with the native build are left to its run; they would only differ
# where the system's headers declare what ours declare for the other build
# (WinMain).
tidy() {
    local log=$work/tidy/${3//\//_}
    clang-tidy -p "$1" --header-filter="$2" --quiet --extra-arg=-Wno-unknown-warning-option "$3" >"$log.log" 2>&1 ||
        touch "$log.failed"
}
export -f tidy
export work
mkdir "$work/tidy"
{
    for file in "${native_files[@]}"; do echo "$native '/src/[a-z]+/[^/]*\$' $file"; done
    for file in "${windows_files[@]}"; do echo "$work/windows '/src/platform/[^/]*\$' $file"; done
} | xargs -P "$(nproc)" -L 1 bash -c 'tidy "$@"' _
compgen -G "$work/tidy/*.failed" >/dev/null && failed=1
# What clang says besides the findings: how many it counted and suppressed.
noise='^[0-9]+ (warnings?|errors?)( and [0-9]+ errors?)? generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter'
if cat "$work"/tidy/*.log | grep -vE "$noise"; then failed=1; fi

echo "== analyse: cppcheck"
# An absolute project path: with a relative one cppcheck's file filters match nothing.
cppcheck_over() {
    local db=$1
    shift
    cppcheck --project="$(realpath "$db")/compile_commands.json" "$@" \
        --enable=warning,style,performance,portability --inconclusive --std=c++20 \
        --suppressions-list=.cppcheck-suppressions --error-exitcode=1 --quiet
}
# Without a file filter cppcheck would take every file of the build.
[ ${#native_files[@]} -eq 0 ] || cppcheck_over "$native" "${native_files[@]/#/--file-filter=*/}" || failed=1
# Without the system's headers: _WIN32 and cppcheck's knowledge of Win32 stand in for them.
[ ${#windows_files[@]} -eq 0 ] ||
    cppcheck_over "$windows" "${windows_files[@]/#/--file-filter=*/}" -D_WIN32 --platform=win32A --library=windows ||
    failed=1

if [ "$failed" -ne 0 ]; then
    echo "== analyse: findings above"
    exit 1
fi
echo "== analyse: clean"
