#!/usr/bin/env bash
# Prints the release notes of one version: the text of its section in the
# changelog, under its heading "## [VERSION]" (a date may follow, as
# "## [VERSION] - DATE") up to the next heading of that level or the link
# definitions at the end, without the blank lines around it. Fails when the
# changelog has no such section, an empty one, or two.
#
# A release's page shows each line break of its notes as a break, so the
# changelog's wrapped lines are joined: each paragraph and each list item
# becomes one line, as GitHub shows a Markdown file. Headings, table rows
# and fenced code stay as they are, and so does a line that ends in a hard
# break (two spaces or a backslash).
#
# With --unsigned, a paragraph says that the release's files are not signed.
# With --address (the repository's page, https://HOST/OWNER/REPO), a closing
# paragraph says where the files come from and how to check a download.
#   bash scripts/release-notes.sh [--unsigned] [--address URL] VERSION [CHANGELOG]   (default: CHANGELOG.md)
set -euo pipefail

usage() {
    echo "usage: release-notes.sh [--unsigned] [--address URL] VERSION [CHANGELOG]" >&2
    exit 2
}
unsigned=false address=""
while [ $# -gt 0 ]; do
    case $1 in
        --unsigned) unsigned=true; shift ;;
        --address) [ $# -ge 2 ] || usage; address=$2; shift 2 ;;
        --*) usage ;;
        *) break ;;
    esac
done
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    usage
fi
version=$1
changelog=${2:-CHANGELOG.md}
[ -f "$changelog" ] || { echo "release-notes: there is no $changelog" >&2; exit 1; }
if [ -n "$address" ] && ! [[ $address =~ ^https://([A-Za-z0-9.-]+)/([A-Za-z0-9_.-]+/[A-Za-z0-9_.-]+)$ ]]; then
    echo "release-notes: the address '$address' is not a repository's page, https://HOST/OWNER/REPO" >&2
    exit 1
fi
host=${BASH_REMATCH[1]-} repository=${BASH_REMATCH[2]-}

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

# One line for each paragraph and list item: a line that goes on with the
# one before it is joined to it, without its indent.
unwrap() {
    awk '
        function flush() { if (held != "") print held; held = "" }
        /^ *```/ { flush(); print; fenced = !fenced; next }
        fenced { print; next }
        /^[[:space:]]*$/ { flush(); print ""; next }
        /^ *(#|\|)/ { flush(); print; next }
        /^ *([-*+]|[0-9]+[.)]) / { flush(); held = $0 }
        !/^ *([-*+]|[0-9]+[.)]) / {
            if (held == "") held = $0
            else { line = $0; sub(/^ +/, "", line); held = held " " line }
        }
        /(  |\\)$/ { flush() }
        END { flush() }
    '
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
notes=$(section text | sed '/[^[:space:]]/,$!d' | unwrap)
if [ -z "$notes" ]; then
    echo "release-notes: the section for $version in $changelog is empty" >&2
    exit 1
fi
printf '%s\n' "$notes"
if $unsigned; then
    printf '\n%s\n' "These files are not signed: this release was made without a code-signing certificate, so Windows names no publisher for them, and SmartScreen may hold Dozwell.exe back when it first starts (its ReadMe.txt says what to do). Check a download against SHA256SUMS and its build provenance first."
fi
if [ -n "$address" ]; then
    hostname=""
    [ "$host" = github.com ] || hostname=" --hostname $host"
    printf '\n%s\n' "Dozwell comes from $address, and these files from its release workflow. To check a download, compare its SHA-256 with SHA256SUMS, and with the GitHub CLI run \`gh attestation verify FILE --repo $repository --signer-workflow $repository/.github/workflows/release.yml$hostname\`. BUILDINFO.txt names the commit, the container and the tools that built the files, and the SHA-256 of the files before signing, for a rebuild to compare with."
fi
