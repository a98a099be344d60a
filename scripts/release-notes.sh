#!/usr/bin/env bash
# Prints the release notes of one version: the text of its section in the
# changelog, under its heading "## [VERSION]" (a date may follow, as
# "## [VERSION] - DATE") up to the next heading of that level or the link
# definitions at the end, without the blank lines around it. Fails when the
# changelog has no such section, an empty one, or two. With --unsigned, a
# closing paragraph says that the release's files are not signed.
#   bash scripts/release-notes.sh [--unsigned] VERSION [CHANGELOG]   (default: CHANGELOG.md)
set -euo pipefail

unsigned=false
if [ "${1-}" = --unsigned ]; then
    unsigned=true
    shift
fi
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: release-notes.sh [--unsigned] VERSION [CHANGELOG]" >&2
    exit 2
fi
version=$1
changelog=${2:-CHANGELOG.md}
[ -f "$changelog" ] || { echo "release-notes: there is no $changelog" >&2; exit 1; }

# section WHAT: with WHAT=count the number of the version's headings, with
# WHAT=text the lines under them. The version is compared as a string, so
# that 1.3 is not a pattern that 1.30 or 1x3 would match too.
section() {
    awk -v version="$version" -v what="$1" '
        /^## / {
            inside = 0
            line = $0
            close_at = index(line, "]")
            if (substr(line, 1, 4) == "## [" && close_at > 0 &&
                substr(line, 5, close_at - 5) == version &&
                (substr(line, close_at + 1) == "" || substr(line, close_at + 1) ~ /^ - /)) {
                inside = 1
                found++
            }
            next
        }
        /^\[[^]]+\]: / { inside = 0 }
        inside && what == "text" { print }
        END { if (what == "count") print found + 0 }
    ' "$changelog"
}

found=$(section count)
if [ "$found" -eq 0 ]; then
    echo "release-notes: $changelog has no section for $version (a heading \"## [$version] - DATE\")" >&2
    exit 1
fi
if [ "$found" -gt 1 ]; then
    echo "release-notes: $changelog has $found sections for $version, not one" >&2
    exit 1
fi
# $(...) drops the trailing blank lines, sed the leading ones.
notes=$(section text | sed '/[^[:space:]]/,$!d')
if [ -z "$notes" ]; then
    echo "release-notes: the section for $version in $changelog is empty" >&2
    exit 1
fi
printf '%s\n' "$notes"
if $unsigned; then
    printf '\n%s\n' "These files are not signed: this release was made without a code-signing certificate, so
Windows names no publisher for them. Check a download against SHA256SUMS and its build provenance
(gh attestation verify), as Dozwell's README describes."
fi
