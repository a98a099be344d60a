#!/usr/bin/env bash
# Checks a release's tag: of the form vMAJOR.MINOR and, given the release's
# files, the version that each of them carries: Dozwell.exe's version block
# (its FileVersion) and About box (its "Dozwell VERSION" line),
# dozwell-check.exe's version block (FileVersion and ProductVersion), and
# every ZIP's name (Dozwell-VERSION-...zip). Prints what is wrong and exits 1
# when anything is.
#   bash scripts/release-tag.sh TAG [Dozwell.exe dozwell-check.exe ZIP...]
# The resources are read back from the exes by windres (WINDRES, default
# i686-w64-mingw32-windres), not from the resource scripts.
set -euo pipefail

if [ $# -lt 1 ]; then
    echo "usage: release-tag.sh TAG [Dozwell.exe dozwell-check.exe ZIP...]" >&2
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

windres=${WINDRES:-i686-w64-mingw32-windres}
about_dialog=$(sed -n 's/^#define AboutDialog \([0-9]*\)$/\1/p' "$(dirname "$0")/../res/ResourceIds.h")
wrong=()
# carries WHAT VALUE: VALUE, which WHAT carries, must be the tag's version.
carries() {
    if [ -z "$2" ]; then
        wrong+=("$1 has none")
    elif [ "$2" != "$version" ]; then
        wrong+=("$1 says $2")
    fi
}
# value KEY: the value of KEY in the version block of the exe read last.
value() {
    sed -n "s/^ *VALUE \"$1\", \"\\(.*\\)\"\$/\\1/p" <<<"$resources"
}
for file in "$@"; do
    name=$(basename "$file")
    case $name in
        *.exe)
            if ! resources=$("$windres" -i "$file" -O rc 2>&1); then
                wrong+=("$windres cannot read the resources of $name: $(head -n 1 <<<"$resources")")
                continue
            fi
            case $name in
                Dozwell.exe)
                    carries "Dozwell.exe's version block (FileVersion)" "$(value FileVersion)"
                    about=$(sed -n "/^$about_dialog DIALOG/,/^END/p" <<<"$resources" |
                                sed -n 's/^ *[A-Z]* "Dozwell \([^"]*\)", .*/\1/p')
                    if [ "$(wc -l <<<"$about")" -gt 1 ]; then
                        wrong+=("Dozwell.exe's About box (dialog $about_dialog) names Dozwell more than once")
                    else
                        carries "Dozwell.exe's About box (dialog $about_dialog, \"Dozwell VERSION\")" "$about"
                    fi
                    ;;
                dozwell-check.exe)
                    carries "dozwell-check.exe's version block (FileVersion)" "$(value FileVersion)"
                    carries "dozwell-check.exe's version block (ProductVersion)" "$(value ProductVersion)"
                    ;;
                *) wrong+=("$name is not one of the release's exes") ;;
            esac
            ;;
        *)
            if ! [[ $name =~ ^Dozwell-([^-]+)-[^-]+\.zip$ ]]; then
                wrong+=("$name is not named Dozwell-VERSION-KIND.zip")
            elif [ "${BASH_REMATCH[1]}" != "$version" ]; then
                wrong+=("$name is named for ${BASH_REMATCH[1]}")
            fi
            ;;
    esac
done

if [ ${#wrong[@]} -gt 0 ]; then
    echo "release-tag: the tag $tag (version $version) does not match what the release carries:" >&2
    printf '  %s\n' "${wrong[@]}" >&2
    exit 1
fi
names=("${@##*/}")
echo "release-tag: $tag matches what the release carries ($version): ${names[*]}"
