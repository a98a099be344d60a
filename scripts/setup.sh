#!/usr/bin/env bash
# Installs what building and testing Dozwell needs on Debian, and nothing that
# is already there. Safe to run again.
#   scripts/setup.sh          everything (builds, tests, analysis)
#   scripts/setup.sh run      just what building and running Dozwell.exe needs
set -euo pipefail

run_packages=(cmake make g++ g++-mingw-w64-i686 binutils-mingw-w64-i686
              wine wine32:i386 xvfb xdotool x11-xserver-utils x11-utils imagemagick bc)
test_packages=("${run_packages[@]}" libgtest-dev libgmock-dev libbenchmark-dev
               clang libclang-rt-14-dev cppcheck clang-tidy valgrind python3-pefile osslsigncode openssl)

case "${1:-all}" in
    run) wanted=("${run_packages[@]}") ;;
    *) wanted=("${test_packages[@]}") ;;
esac

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
# The workflow validator comes from the npm registry (scripts/check-workflows.sh);
# any Node.js with npm will do, Debian's or one installed otherwise.
if [ "${1:-all}" != run ] && ! command -v npm >/dev/null; then
    missing+=(nodejs npm)
fi
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "setup: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    sudo=(sudo)
fi

echo "setup: installing ${missing[*]}"
# Wine runs the 32-bit exe, which needs Debian's i386 packages.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo[@]}" dpkg --add-architecture i386
fi
"${sudo[@]}" apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
