#!/usr/bin/env bash
# Prints BUILDINFO.txt, the record that goes with a release's files: the
# commit and the repository, the container and the system, each tool that
# built them as the build tree names it (its path, what it says its version
# is, and the Debian package and version that hold it), and the SHA-256 of
# the unsigned ZIPs and exes, which a rebuild of the commit must give.
#   bash scripts/release-buildinfo.sh BUILD [--tag T] [--container REF] [--signed]
# BUILD is a build tree of the windows preset that has made the ZIPs; the
# version and the repository's address are the ones it was configured with.
set -euo pipefail

usage() {
    echo "usage: release-buildinfo.sh BUILD [--tag T] [--container REF] [--signed]" >&2
    exit 2
}
[ $# -ge 1 ] || usage
build=$1
shift
tag="" container="" signed=false
while [ $# -gt 0 ]; do
    case $1 in
        --signed) signed=true; shift; continue ;;
        --tag | --container) [ $# -ge 2 ] || usage ;;
        *) usage ;;
    esac
    case $1 in
        --tag) tag=$2 ;;
        --container) container=$2 ;;
    esac
    shift 2
done
cache=$build/CMakeCache.txt
[ -f "$cache" ] || { echo "release-buildinfo: $build is not a build tree (no CMakeCache.txt)" >&2; exit 1; }

cached() { sed -n "s/^$1:[A-Z]*=//p" "$cache"; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake" 2>/dev/null) || true
address=$(cached DOZWELL_RELEASE_ADDRESS)
[ -n "$version" ] && [ -n "$address" ] ||
    { echo "release-buildinfo: $build names no version or no repository's address" >&2; exit 1; }
# The compiler is the toolchain file's, recorded where CMake keeps what it
# found out about it.
compiler=$(sed -n 's/^set(CMAKE_CXX_COMPILER "\(.*\)")$/\1/p' "$build"/CMakeFiles/*/CMakeCXXCompiler.cmake)

# tool NAME PATH [VERSION-OPTION]: one line for the tool at PATH.
tool() {
    local name=$1 path=$2 option=${3-} real said package held
    real=$(readlink -f "$path")
    said=""
    if [ -n "$option" ]; then
        # osslsigncode goes on to the libraries it uses on the next line.
        said=$("$real" "$option" 2>&1 | head -n 1 | sed 's/, using:$//') || true
        said=", \"$said\""
    fi
    package=$(dpkg -S "$real" 2>/dev/null | sed -n 's/^\([^ :,]*\)\(:[a-z0-9]*\)\?: .*/\1/p' | head -n 1) || true
    if [ -n "$package" ]; then
        held="Debian package $package $(dpkg-query -W -f '${Version}' "$package")"
    else
        held="in no Debian package"
    fi
    printf '%-19s %s (%s%s)\n' "$name:" "$held" "$real" "$said"
}

echo "Dozwell $version${tag:+, built for the tag $tag}"
echo
echo "Repository:         $address"
commit=$(git rev-parse HEAD)
echo "Commit:             $commit ($(git log -1 --format=%cI))"
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    echo "                    (the tracked files differed from the commit's: these files are not the commit's)"
fi
echo "Container:          ${container:-none named (not built by the release workflow)}"
os=$(. /etc/os-release && echo "$PRETTY_NAME")
[ -f /etc/debian_version ] && os="$os, Debian $(cat /etc/debian_version)"
echo "System:             $os, $(uname -m)"
echo
echo "Tools:"
tool "compiler" "$compiler" --version
tool "libgcc" "$("$compiler" -print-libgcc-file-name)"
tool "MinGW-w64 runtime" "$("$compiler" -print-file-name=libkernel32.a)"
tool "linker" "$(cached CMAKE_LINKER)" --version
tool "resource compiler" "$(cached DOZWELL_WINDRES)" --version
tool "CMake" "$(cached CMAKE_COMMAND)" --version
tool "make" "$(cached CMAKE_MAKE_PROGRAM)" --version
tool "host compiler" "$(cached DOZWELL_HOST_CXX)" --version
if $signed; then
    tool "osslsigncode" "$(command -v osslsigncode)" --version
else
    printf '%-19s %s\n' "osslsigncode:" "not used: the files are not signed"
fi
echo
if $signed; then
    echo "SHA-256 of the files before signing; the exes in the ZIPs are these exes with a signature added:"
else
    echo "SHA-256 of the files, as a build of the commit makes them:"
fi
(cd "$build" && sha256sum "Dozwell-$version-win32.zip" "Dozwell-$version-check.zip" Dozwell.exe dozwell-check.exe)
