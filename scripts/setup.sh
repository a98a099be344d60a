#!/usr/bin/env bash
# Installs what building and testing Dozwell needs on Debian 12 or 13, and
# nothing that is already there. Safe to run again.
#   scripts/setup.sh          everything (builds, tests, analysis, and the
#                             workflow validator, so that the tests need no network)
#   scripts/setup.sh run      just what building and running Dozwell.exe needs
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-all}

# The package names below are those that Debian 12 and 13 both have; any
# other system may name, split or lack them.
release=unknown
if [ -r /etc/os-release ]; then
    release=$(. /etc/os-release && echo "${ID:-unknown} ${VERSION_ID:-}")
fi
case $release in
    "debian 12" | "debian 13") ;;
    *)
        echo "setup: this script installs packages on Debian 12 or 13 only, and this system is" \
             "'${release% }' (from /etc/os-release); install the packages it lists by hand" >&2
        exit 1
        ;;
esac
run_packages=(cmake make g++ g++-mingw-w64-i686 binutils-mingw-w64-i686
              wine wine32:i386 xvfb xdotool x11-xserver-utils x11-utils imagemagick bc)
test_packages=("${run_packages[@]}" libgtest-dev libgmock-dev libbenchmark-dev
               clang libclang-rt-dev cppcheck clang-tidy valgrind python3-pefile python3-yaml osslsigncode openssl)

case $mode in
    run) wanted=("${run_packages[@]}") ;;
    *) wanted=("${test_packages[@]}") ;;
esac

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
# The workflow validator runs on Node.js: any with npm will do, Debian's or
# one installed otherwise.
if [ "$mode" != run ] && ! command -v npm >/dev/null; then
    missing+=(nodejs npm)
fi

if [ ${#missing[@]} -gt 0 ]; then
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
fi
[ "$mode" = run ] && exit 0

# The versions pinned in tools/workflow-validator, from the npm registry, into
# build/tools as the user (WebAssembly; its packages run no install scripts
# and fetch nothing when they run). scripts/check-workflows.sh runs it.
tools=build/tools/workflow-validator
if [ ! -x "$tools/node_modules/.bin/action-validator" ] ||
    ! cmp -s tools/workflow-validator/package-lock.json "$tools/package-lock.json"; then
    echo "setup: installing the workflow validator into $tools"
    rm -rf "$tools"
    mkdir -p "$tools"
    cp tools/workflow-validator/package.json tools/workflow-validator/package-lock.json "$tools"/
    (cd "$tools" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error) ||
        { rm -rf "$tools"; echo "setup: npm could not install the workflow validator" >&2; exit 1; }
fi
