#!/usr/bin/env bash
# Sets up and runs every test: the unit tests on the simulated desktop (with
# AddressSanitizer and UndefinedBehaviorSanitizer), the include floors and
# static analysis, the fuzzers (saved corpus, then a bounded run), then the
# checks of Dozwell.exe itself (imports, size, headers, an independent parser,
# a second identical build by the plain-named tools, the ZIP, plain and
# signed) and its runs under Wine on a virtual display, dozwell-check.exe's
# among them, whose log it prints; then the release's steps as its workflow
# takes them, without publishing, and the workflows, validated and held to
# their rules; and last it prints the ZIPs' SHA-256 and size.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=$(nproc)

# labelled PRESET: every test of the preset carries one of the labels that
# the README names, so that running a label runs what it says.
labelled() {
    if ctest --preset "$1" -N -LE . | grep -E '^ *Test +#'; then
        echo "tests above have no label" >&2
        exit 1
    fi
}

echo "== native build and unit tests"
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs"
labelled native
ctest --preset native -j "$jobs"

echo "== static analysis"
python3 scripts/check-floors.py
python3 scripts/check-doors.py
bash scripts/analyse.sh

echo "== fuzzing"
bash scripts/fuzz.sh

echo "== Dozwell.exe: its checks, then its tests under Wine"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
labelled windows
# First alone: one check builds the exe a second time, and two make the ZIP
# (one with the package target itself).
ctest --preset windows -L exe
ctest --preset windows -L wine -j 4

echo "== dozwell-check.exe under Wine: its log"
cat build/windows/dozwell-check-wine.log

echo "== the release's steps, without publishing"
bash tests/release/check-release.sh

echo "== the workflows"
bash scripts/check-workflows.sh

# At the end, where they are seen, to compare with a copy of either ZIP.
echo "== the ZIPs' SHA-256 and size"
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' build/windows/CPackConfig.cmake)
zips=("build/windows/Dozwell-$version-win32.zip" "build/windows/Dozwell-$version-check.zip")
for zip in "${zips[@]}"; do
    sum=$(sha256sum "$zip")
    echo "${sum%% *}  $(stat -c %s "$zip") bytes  $zip"
done

echo "== all tests passed"
