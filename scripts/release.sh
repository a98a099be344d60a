#!/usr/bin/env bash
# Makes a release's files, as the release workflow does, without publishing
# them: the windows preset built twice, each time from a clean copy of the
# tracked files at a path of its own, just what the ZIPs need; the two
# builds' ZIPs must be the same bytes. Given a tag, it must be of the form
# vMAJOR.MINOR and name the version that Dozwell.exe's version block and
# About box, dozwell-check.exe's version block and the ZIPs' names carry.
# Given a certificate, its password is tried before anything is built; the
# builds do not see it, and then the package step signs both exes
# (time-stamped when a server is named) and verifies the signatures and
# their time stamps. Then BUILDINFO.txt (what built the files, from where),
# SHA256SUMS, and the notes: the version's section of CHANGELOG.md, a
# paragraph saying the files are unsigned when they are, and one saying
# where they come from.
#   bash scripts/release.sh [--tag vMAJOR.MINOR] [--address https://HOST/OWNER/REPO] [--container IMAGE@sha256:DIGEST]
#                           [--sign PKCS12 [--ca PEM] [--timestamp URL [--timestamp-ca PEM]]] [--out build/DIR]
# The address is the repository's page, which the read-me and the notes name
# (a stated placeholder unless given); the container, which BUILDINFO.txt
# names, is the one the build runs in. The certificate's password is read
# from DOZWELL_SIGN_PASSWORD. Into OUT (build/release unless named; emptied
# first) it writes files/ (the two ZIPs, BUILDINFO.txt and SHA256SUMS) and
# notes.md, beside the two builds (a/ and b/).
set -euo pipefail

usage() {
    echo "usage: release.sh [--tag vMAJOR.MINOR] [--address https://HOST/OWNER/REPO] [--container IMAGE@sha256:DIGEST]" >&2
    echo "                  [--sign PKCS12 [--ca PEM] [--timestamp URL [--timestamp-ca PEM]]] [--out build/DIR]" >&2
    exit 2
}
# Where a build outside the release workflow says its files come from.
placeholder=https://github.com/OWNER/REPO
tagged=false tag="" address="" container="" pkcs12="" ca="" timestamp="" timestamp_ca="" out=build/release
while [ $# -gt 0 ]; do
    [ $# -ge 2 ] || usage
    case $1 in
        --tag) tagged=true tag=$2 ;;
        --address) address=$2 ;;
        --container) container=$2 ;;
        --sign) pkcs12=$(realpath "$2") ;;
        --ca) ca=$(realpath "$2") ;;
        --timestamp) timestamp=$2 ;;
        --timestamp-ca) timestamp_ca=$(realpath "$2") ;;
        --out) out=$2 ;;
        *) usage ;;
    esac
    shift 2
done
if [ -z "$pkcs12" ] && { [ -n "$ca" ] || [ -n "$timestamp" ]; }; then
    usage
fi
if [ -z "$timestamp" ] && [ -n "$timestamp_ca" ]; then
    usage
fi
# It is emptied: nothing outside the build folder.
[[ $out =~ ^build/[^/.][^/]*(/[^/.][^/]*)*$ ]] || usage
cd "$(dirname "$0")/.."

fail() {
    echo "release: $*" >&2
    exit 1
}
# Before the builds, so that a mistyped tag, address or password costs
# nothing. An empty tag is a malformed one, not none.
if $tagged; then
    bash scripts/release-tag.sh "$tag"
fi
if [ -z "$address" ]; then
    address=$placeholder
    echo "release: no --address: the read-me and the notes name the placeholder $address"
fi
[[ $address =~ ^https://[A-Za-z0-9.-]+/[A-Za-z0-9_.-]+/[A-Za-z0-9_.-]+$ ]] ||
    fail "the address '$address' is not a repository's page, https://HOST/OWNER/REPO"
if [ -n "$container" ] && ! [[ $container =~ ^[a-z0-9][a-z0-9./_-]*(:[A-Za-z0-9._-]+)?@sha256:[0-9a-f]{64}$ ]]; then
    fail "the container '$container' is not named by its digest, IMAGE@sha256:DIGEST"
fi
if [ -n "$pkcs12" ]; then
    [ -f "$pkcs12" ] || fail "there is no certificate $pkcs12"
    [ -n "${DOZWELL_SIGN_PASSWORD+set}" ] || fail "DOZWELL_SIGN_PASSWORD is not set: it holds the password of $pkcs12"
    # -legacy: a PFX that Windows exported is often encrypted the old way.
    if ! tried=$(openssl pkcs12 -legacy -in "$pkcs12" -noout -passin env:DOZWELL_SIGN_PASSWORD 2>&1); then
        fail "DOZWELL_SIGN_PASSWORD does not open $pkcs12: $(head -n 1 <<<"$tried")"
    fi
fi
commit_time=$(git log -1 --format=%ct 2>/dev/null) || fail "not a git checkout: a release is made from a commit"
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    echo "release: the tracked files differ from the commit's; these ZIPs are not the commit's" >&2
fi

started=$SECONDS
rm -rf "$out"
mkdir -p "$out/files"

# build NAME: the tracked files copied into $out/NAME/src and its ZIPs made
# there; the build itself does not see SOURCE_DATE_EPOCH, which would hide
# a time that the build lets in, nor the signing secrets, which only the
# signing needs. The ZIPs' entries get the commit's time.
build() {
    local tree=$out/$1/src
    mkdir -p "$tree"
    git ls-files -z | while IFS= read -r -d '' file; do
        if [ -e "$file" ]; then printf '%s\0' "$file"; fi
    done | tar --null -T - -cf - | tar -xf - -C "$tree"
    echo "== build $1, in $tree"
    if ! (cd "$tree" && unset SOURCE_DATE_EPOCH DOZWELL_SIGN_PASSWORD DOZWELL_SIGN_PFX &&
            cmake --preset windows "-DDOZWELL_RELEASE_ADDRESS=$address" &&
            cmake --build --preset windows -j 2 --target Dozwell dozwell-check &&
            cd build/windows && SOURCE_DATE_EPOCH=$commit_time cpack --config CPackConfig.cmake) >"$out/$1/build.log" 2>&1; then
        tail -n 30 "$out/$1/build.log" >&2
        fail "build $1 failed (the whole log: $out/$1/build.log)"
    fi
    grep -E '^-- (SHA-256|Dozwell-.*bytes)' "$out/$1/build.log" | sed 's/^-- /   /'
}

build a
first=$out/a/src/build/windows
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$first/CPackConfig.cmake")
zips=("Dozwell-$version-win32.zip" "Dozwell-$version-check.zip")
for zip in "${zips[@]}"; do
    [ -f "$first/$zip" ] || fail "build a made no $zip"
done
if $tagged; then
    windres=$(sed -n 's/^DOZWELL_WINDRES:FILEPATH=//p' "$first/CMakeCache.txt")
    WINDRES=$windres bash scripts/release-tag.sh "$tag" "$first/Dozwell.exe" "$first/dozwell-check.exe" \
        "${zips[@]/#/$first/}"
fi
unsigned=()
[ -n "$pkcs12" ] || unsigned=(--unsigned)
bash scripts/release-notes.sh "${unsigned[@]}" --address "$address" "$version" CHANGELOG.md >"$out/notes.md"

build b
second=$out/b/src/build/windows
for zip in "${zips[@]}"; do
    if ! cmp -s "$first/$zip" "$second/$zip"; then
        # Which of its files differ, to start the search from.
        for side in a b; do
            mkdir -p "$out/unpacked/$side"
            (cd "$out/unpacked/$side" && cmake -E tar xf "../../$side/src/build/windows/$zip")
        done
        changed=$(diff -rq "$out/unpacked/a" "$out/unpacked/b" | sed 's/^/  /' || true)
        if [ -n "$changed" ]; then
            fail "the two builds' $zip differ, in these files:"$'\n'"$changed"
        fi
        fail "the two builds' $zip differ, not in their files but in the ZIP's own records (times, order)"
    fi
done
echo "== the two builds' ZIPs are the same bytes"

packed=$first
if [ -n "$pkcs12" ]; then
    echo "== signing the exes"
    packed=$out/signed
    if ! (SOURCE_DATE_EPOCH=$commit_time cpack --config "$first/CPackConfig.cmake" -B "$packed" \
            -D "CPACK_DOZWELL_SIGN_PKCS12=$pkcs12" -D "CPACK_DOZWELL_SIGN_CA=$ca" \
            -D "CPACK_DOZWELL_SIGN_TIMESTAMP_URL=$timestamp" -D "CPACK_DOZWELL_SIGN_TIMESTAMP_CA=$timestamp_ca") \
            >"$out/sign.log" 2>&1; then
        cat "$out/sign.log" >&2
        fail "signing failed"
    fi
    for exe in Dozwell.exe dozwell-check.exe; do
        [ -f "$packed/signed/$exe" ] || fail "the package step signed no $exe (its log: $out/sign.log)"
    done
    grep -E '^-- .*signed and verified' "$out/sign.log" | sed 's/^-- /   /' || true
fi

for zip in "${zips[@]}"; do
    cp "$packed/$zip" "$out/files/"
done
signed=()
[ -z "$pkcs12" ] || signed=(--signed)
bash scripts/release-buildinfo.sh "$first" ${tag:+--tag "$tag"} \
    ${container:+--container "$container"} "${signed[@]}" >"$out/files/BUILDINFO.txt"
(cd "$out/files" && sha256sum "${zips[@]}" BUILDINFO.txt >SHA256SUMS)
echo "== $out/files/SHA256SUMS"
cat "$out/files/SHA256SUMS"
echo "== notes: $out/notes.md ($(wc -l <"$out/notes.md") lines, from CHANGELOG.md's section for $version)"
echo "release: done in $((SECONDS - started)) s${tag:+, for $tag}, $([ -n "$pkcs12" ] && echo signed || echo unsigned)"
