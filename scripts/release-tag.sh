#!/usr/bin/env bash
# Checks a release's tag: of the form vMAJOR.MINOR and, given the release's
# Dozwell.exe and ZIPs, the version that the exe's version block (its
# FileVersion) and every ZIP's name (Dozwell-VERSION-...zip) carry. Prints
# what is wrong and exits 1 when anything is.
#   bash scripts/release-tag.sh TAG [Dozwell.exe ZIP...]
# The version block is read back from the exe by windres (WINDRES, default
# i686-w64-mingw32-windres), not from the resource script.
set -euo pipefail

if [ $# -lt 1 ] || [ $# -eq 2 ]; then
    echo "usage: release-tag.sh TAG [Dozwell.exe ZIP...]" >&2
    exit 2
fi
tag=$1
shift

if ! [[ $tag =~ ^v([0-9]+\.[0-9]+)$ ]]; then
    echo "release-tag: the tag '$tag' is not of the form vMAJOR.MINOR (v1.3, for example)" >&2
    exit 1
fi
version=${BASH_REMATCH[1]}
[ $# -eq 0 ] && exit 0

exe=$1
shift
windres=${WINDRES:-i686-w64-mingw32-windres}
wrong=()
if ! resources=$("$windres" -i "$exe" -O rc 2>&1); then
    echo "release-tag: $windres cannot read the resources of $exe:" >&2
    echo "$resources" >&2
    exit 1
fi
carried=$(sed -n 's/^ *VALUE "FileVersion", "\(.*\)"$/\1/p' <<<"$resources")
if [ -z "$carried" ]; then
    wrong+=("$(basename "$exe") has no FileVersion in its version block")
elif [ "$carried" != "$version" ]; then
    wrong+=("$(basename "$exe")'s version block says $carried")
fi
for zip in "$@"; do
    name=$(basename "$zip")
    if ! [[ $name =~ ^Dozwell-([^-]+)-[^-]+\.zip$ ]]; then
        wrong+=("$name is not named Dozwell-VERSION-KIND.zip")
    elif [ "${BASH_REMATCH[1]}" != "$version" ]; then
        wrong+=("$name is named for ${BASH_REMATCH[1]}")
    fi
done

if [ ${#wrong[@]} -gt 0 ]; then
    echo "release-tag: the tag $tag (version $version) does not match what the release carries:" >&2
    printf '  %s\n' "${wrong[@]}" >&2
    exit 1
fi
echo "release-tag: $tag matches $(basename "$exe")'s version block and the ZIPs' names ($version)"
