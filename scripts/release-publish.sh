#!/usr/bin/env bash
# Publishes a release's files and notes on GitHub with the GitHub CLI, so
# that the release workflow's publish job may be run again: a release that
# is already published with the same files is left as it is; one published
# with other files is a failure that says what differs, since a published
# release's files are never replaced (its users' downloads, hashes and
# attestations are of them); a draft, which a cancelled run leaves with
# some of its files, is deleted and the release made anew.
#   bash scripts/release-publish.sh TAG DIR
# DIR holds notes.md and files/ (the ZIPs, BUILDINFO.txt and SHA256SUMS),
# as scripts/release.sh writes them. gh finds the repository and its token
# in GH_REPO and GH_TOKEN.
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: release-publish.sh TAG DIR" >&2
    exit 2
fi
tag=$1 dir=$2
fail() {
    echo "release-publish: $*" >&2
    exit 1
}
[ -f "$dir/notes.md" ] || fail "there are no notes, $dir/notes.md"
(cd "$dir/files" && sha256sum --check --strict --quiet SHA256SUMS) || fail "the files in $dir/files do not match their SHA256SUMS"
files=()
for file in "$dir"/files/*; do
    files+=("$file")
done

# state: none, draft or published, as gh finds the release of the tag (a
# published one before any draft).
state() {
    local said
    if ! said=$(gh release view "$tag" --json isDraft --jq .isDraft 2>&1); then
        if grep -q 'release not found' <<<"$said"; then
            echo none
            return
        fi
        fail "gh cannot look the release $tag up: $said"
    fi
    if [ "$said" = true ]; then echo draft; else echo published; fi
}

found=$(state)
for _ in 1 2 3 4 5; do
    [ "$found" = draft ] || break
    echo "release-publish: a draft of $tag, which a run that did not finish left: deleting it"
    gh release delete "$tag" --yes
    found=$(state)
done
[ "$found" != draft ] || fail "drafts of $tag are still there after five were deleted"

if [ "$found" = published ]; then
    there=$(mktemp -d)
    trap 'rm -rf "$there"' EXIT
    gh release download "$tag" --dir "$there"
    differ=()
    for file in "${files[@]}"; do
        name=$(basename "$file")
        if [ ! -f "$there/$name" ]; then
            differ+=("$name is not in the release")
        elif ! cmp -s "$file" "$there/$name"; then
            differ+=("$name differs")
        fi
    done
    for file in "$there"/*; do
        [ -e "$file" ] || continue
        name=$(basename "$file")
        [ -f "$dir/files/$name" ] || differ+=("$name is in the release only")
    done
    if [ ${#differ[@]} -gt 0 ]; then
        fail "$tag is published already, with other files:
$(printf '  %s\n' "${differ[@]}")
A published release's files are not replaced: their downloads, hashes and attestations are out there.
To publish these instead, delete the release on GitHub (the tag stays) and run this job again."
    fi
    echo "release-publish: $tag is published already, with these same files: nothing to do"
    exit 0
fi

gh release create "$tag" --verify-tag --title "Dozwell ${tag#v}" --notes-file "$dir/notes.md" "${files[@]}"
names=("${files[@]##*/}")
echo "release-publish: $tag published, with ${names[*]}"
