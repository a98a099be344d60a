#!/usr/bin/env bash
# The release's steps, run here as the release workflow runs them, without
# publishing: scripts/release.sh with a tag and a throw-away certificate,
# time-stamped by a throw-away server on the loopback address, then its
# results checked from outside: the two builds' ZIPs the same bytes,
# SHA256SUMS right for the files, both exes' signatures and time stamps
# verifying against those certificates (and not against others), each signed
# exe the second build's exe plus a signature, the notes the changelog's
# section. Then the refusals: time stamps that do not verify or do not come,
# tags of the wrong form or version, ZIPs or an exe that carry another
# version, changelogs without the version's one section.
#   bash tests/release/check-release.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD

# The version this tree releases, and so the tag that matches it.
version=1.3
tag=v1.3

work=build/release-test
rm -rf "$work"
mkdir -p "$work"
failures=()
failed() {
    echo "FAIL $*" >&2
    failures+=("$*")
}

echo "== a throw-away signer, and another that did not sign"
export DOZWELL_SIGN_PASSWORD
DOZWELL_SIGN_PASSWORD=$(openssl rand -hex 12)
for name in signer stranger; do
    openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "/CN=Dozwell throw-away $name" \
        -addext extendedKeyUsage=codeSigning -keyout "$work/$name-key.pem" -out "$work/$name.pem" 2>/dev/null
done
openssl pkcs12 -export -inkey "$work/signer-key.pem" -in "$work/signer.pem" -out "$work/signer.p12" \
    -passout env:DOZWELL_SIGN_PASSWORD

echo "== a throw-away time-stamp server on the loopback address"
# A time stamp is signed by a certificate for that alone, under a root.
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "/CN=Dozwell throw-away time-stamp root" \
    -keyout "$work/tsa-root-key.pem" -out "$work/tsa-root.pem" 2>/dev/null
openssl req -newkey rsa:2048 -nodes -subj "/CN=Dozwell throw-away time-stamp server" \
    -keyout "$work/tsa-key.pem" -out "$work/tsa.csr" 2>/dev/null
printf 'extendedKeyUsage=critical,timeStamping\nkeyUsage=critical,digitalSignature\n' >"$work/tsa.ext"
openssl x509 -req -in "$work/tsa.csr" -CA "$work/tsa-root.pem" -CAkey "$work/tsa-root-key.pem" -set_serial 1 \
    -days 1 -extfile "$work/tsa.ext" -out "$work/tsa.pem" 2>/dev/null
echo 01 >"$work/tsa-serial"
cat >"$work/tsa.cnf" <<EOF
[ tsa ]
default_tsa = throwaway
[ throwaway ]
serial = $root/$work/tsa-serial
signer_cert = $root/$work/tsa.pem
certs = $root/$work/tsa.pem
signer_key = $root/$work/tsa-key.pem
signer_digest = sha256
default_policy = 1.2.3.4.1
digests = sha256, sha384, sha512
accuracy = secs:1
ess_cert_id_alg = sha256
EOF
python3 tests/release/timestamp-server.py "$work/tsa.cnf" "$work/tsa-port" 1800 20 2>"$work/tsa.log" &
tsa_pid=$!
trap 'kill "$tsa_pid" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    [ -s "$work/tsa-port" ] && break
    sleep 0.1
done
[ -s "$work/tsa-port" ] || { cat "$work/tsa.log" >&2; echo "the time-stamp server did not start" >&2; exit 1; }
tsa_url=http://127.0.0.1:$(cat "$work/tsa-port")

echo "== scripts/release.sh --tag $tag, signed and time-stamped"
bash scripts/release.sh --tag "$tag" --sign "$work/signer.p12" --ca "$work/signer.pem" \
    --timestamp "$tsa_url" --timestamp-ca "$work/tsa-root.pem"
out=build/release
zips=("Dozwell-$version-check.zip" "Dozwell-$version-win32.zip")

echo "== its results"
for zip in "${zips[@]}"; do
    cmp "$out/a/src/build/windows/$zip" "$out/b/src/build/windows/$zip" ||
        failed "the two builds' $zip are not the same bytes"
done

# The published folder holds the ZIPs and their sums, nothing else, and the
# sums are those of the files.
listed=$(cd "$out/files" && ls | sort | tr '\n' ' ')
[ "$listed" = "${zips[*]} SHA256SUMS " ] || failed "$out/files holds $listed, not the two ZIPs and SHA256SUMS"
summed=$(awk '{ print $2 }' "$out/files/SHA256SUMS" | sort | tr '\n' ' ')
[ "$summed" = "${zips[*]} " ] || failed "SHA256SUMS names $summed, not the two ZIPs"
(cd "$out/files" && sha256sum --check --strict SHA256SUMS) || failed "SHA256SUMS does not match the files"

# Each exe as published: signed by the signer and verified against its
# certificate alone; without the signature, the second build's exe.
unpacked=$work/unpacked
mkdir -p "$unpacked"
for zip in "${zips[@]}"; do
    (cd "$unpacked" && cmake -E tar xf "$root/$out/files/$zip")
done
for exe in Dozwell.exe dozwell-check.exe; do
    if [ ! -f "$unpacked/$exe" ]; then
        failed "no $exe in the published ZIPs"
        continue
    fi
    osslsigncode verify -CAfile "$work/signer.pem" -TSA-CAfile "$work/tsa-root.pem" -in "$unpacked/$exe" \
        >"$work/verify-$exe.txt" 2>&1 ||
        failed "the signature of the published $exe does not verify against the signer's certificate: $(tail -n 3 "$work/verify-$exe.txt")"
    if osslsigncode verify -CAfile "$work/stranger.pem" -in "$unpacked/$exe" >/dev/null 2>&1; then
        failed "the published $exe verifies against a certificate that did not sign it: the verification proves nothing"
    fi
    # osslsigncode's exit status does not judge the time stamp; its words do.
    grep -qx 'Timestamp Server Signature verification: ok' "$work/verify-$exe.txt" ||
        failed "the time stamp of the published $exe does not verify against the time-stamp root: $(grep -i timestamp "$work/verify-$exe.txt" | head -n 5)"
    osslsigncode verify -CAfile "$work/signer.pem" -TSA-CAfile "$work/stranger.pem" -in "$unpacked/$exe" \
        >"$work/verify-stranger-$exe.txt" 2>&1 || true
    if ! grep -qx 'Timestamp Server Signature verification: failed' "$work/verify-stranger-$exe.txt"; then
        failed "the time stamp of the published $exe is not found failing against a root that did not issue it: the verification proves nothing"
    fi
    # An unsigned exe has nothing to remove; that is a failure above, and
    # the checks after this one still run.
    if ! osslsigncode remove-signature -in "$unpacked/$exe" -out "$work/unsigned-$exe" >/dev/null 2>&1; then
        failed "the published $exe has no signature to remove"
    elif ! cmp -s "$work/unsigned-$exe" "$out/b/src/build/windows/$exe"; then
        failed "the published $exe without its signature is not the second build's"
    fi
done

# The notes: the changelog's lines from the version's heading to the next
# one, without the blank lines around them.
expected=$(sed -n "/^## \[$version\]/,/^## /p" CHANGELOG.md | sed '1d; /^## /d' | sed '/[^[:space:]]/,$!d')
[ "$(cat "$out/notes.md")" = "$expected" ] ||
    failed "the notes are not CHANGELOG.md's section for $version: $(diff <(echo "$expected") "$out/notes.md" | head -n 10)"

# refused WHAT EXPECTED-IN-MESSAGE COMMAND...: the command must fail, not
# with a usage error, and say EXPECTED-IN-MESSAGE.
refused() {
    local what=$1 message=$2 rc=0
    shift 2
    "$@" >"$work/refused.txt" 2>&1 || rc=$?
    if [ "$rc" -ne 1 ]; then
        failed "$what: exit status $rc, not 1"
    elif ! grep -qF -- "$message" "$work/refused.txt"; then
        failed "$what: no \"$message\" in what it said: $(cat "$work/refused.txt")"
    else
        echo "refused, as it should be: $what"
        if grep -q '^release[-a-z]*: ' "$work/refused.txt"; then
            sed -n '/^release[-a-z]*: /,$p' "$work/refused.txt" | sed 's/^/    /'
        else
            grep -F -- "$message" "$work/refused.txt" | sed 's/^ */    /'
        fi
    fi
}
echo "== time stamps it refuses"
# The package step alone, signing the first build's exes again: a time stamp
# whose server's root is another, and a server that does not answer.
signs_again() {
    cpack --config "$out/a/src/build/windows/CPackConfig.cmake" -B "$work/signed-again" \
        -D "CPACK_DOZWELL_SIGN_PKCS12=$root/$work/signer.p12" -D "CPACK_DOZWELL_SIGN_CA=$root/$work/signer.pem" \
        -D "CPACK_DOZWELL_SIGN_TIMESTAMP_URL=$1" -D "CPACK_DOZWELL_SIGN_TIMESTAMP_CA=$2"
}
# cpack reports a failed script with its own exit status; refused() wants 1.
status_1() {
    "$@" && return 0
    return 1
}
refused "a time stamp whose server the root does not vouch for" "the time stamp of Dozwell.exe's signature does not verify" \
    status_1 signs_again "$tsa_url" "$root/$work/stranger.pem"
dead_port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
refused "a time-stamp server that does not answer" "osslsigncode could not sign Dozwell.exe" \
    status_1 signs_again "http://127.0.0.1:$dead_port" "$root/$work/tsa-root.pem"

echo "== tags it refuses"
# A tag of the wrong form is refused before anything is built.
for wrong in 1.3 v1.3.0 v1 V1.3 v1.3-rc1 "v1.3 " v.3; do
    refused "release.sh --tag '$wrong'" "is not of the form vMAJOR.MINOR" \
        bash scripts/release.sh --tag "$wrong" --out "$work/wrong-form"
    [ ! -e "$work/wrong-form" ] || failed "release.sh --tag '$wrong' started a build before refusing the tag"
done
# A well-formed tag of another version is refused once the first build has
# said which version it carries, before the second build.
refused "release.sh --tag v1.4" "Dozwell.exe's version block says $version" \
    bash scripts/release.sh --tag v1.4 --out "$work/wrong-version"
[ ! -e "$work/wrong-version/b" ] || failed "release.sh --tag v1.4 went on to the second build"

# The tag against the exe and ZIPs: each must carry the tag's version.
exe=$out/a/src/build/windows/Dozwell.exe
renamed=$work/renamed
mkdir -p "$renamed"
for name in Dozwell-1.4-win32.zip Dozwell-1.4-check.zip "Dozwell-$version-win32.zip" Dozwell-1.4.zip; do
    : >"$renamed/$name"
done
export WINDRES=i686-w64-mingw32-windres
bash scripts/release-tag.sh "$tag" "$exe" "$out/files/${zips[0]}" "$out/files/${zips[1]}" >/dev/null ||
    failed "release-tag.sh refuses $tag for the release's own exe and ZIPs"
refused "v1.4 for ZIPs named 1.4 and an exe that says $version" "Dozwell.exe's version block says $version" \
    bash scripts/release-tag.sh v1.4 "$exe" "$renamed/Dozwell-1.4-win32.zip" "$renamed/Dozwell-1.4-check.zip"
refused "$tag for one ZIP named 1.4" "Dozwell-1.4-check.zip is named for 1.4" \
    bash scripts/release-tag.sh "$tag" "$exe" "$renamed/Dozwell-$version-win32.zip" "$renamed/Dozwell-1.4-check.zip"
refused "$tag for a ZIP whose name has no version" "Dozwell-1.4.zip is not named Dozwell-VERSION-KIND.zip" \
    bash scripts/release-tag.sh "$tag" "$exe" "$renamed/Dozwell-1.4.zip"
refused "$tag for an exe without resources" "cannot read the resources" \
    bash scripts/release-tag.sh "$tag" "$out/a/src/build/windows/dozwell-check.exe" "$renamed/Dozwell-$version-win32.zip"

echo "== changelogs it takes no notes from"
# Each fixture has a section close to the one wanted, which must not be
# taken for it.
changelogs=$work/changelogs
mkdir -p "$changelogs"
printf '# Changelog\n\n## [1.30] - 2027-05-01\n\n- later\n\n## [1x3] - 2027-01-01\n\n- odd\n\n## [1.2] - 2026-01-01\n\n- earlier\n' \
    >"$changelogs/none.md"
printf '# Changelog\n\n## [1.3] - 2026-12-31\n\n- one\n\n## [1.3] - 2026-12-30\n\n- two\n' >"$changelogs/twice.md"
printf '# Changelog\n\n## [1.4] - 2027-01-01\n\n- later\n\n## [1.3] - 2026-12-31\n\n\n## [1.2]\n\n- earlier\n' \
    >"$changelogs/empty.md"
refused "a changelog without a 1.3 section" "has no section for 1.3" \
    bash scripts/release-notes.sh 1.3 "$changelogs/none.md"
refused "a changelog with two 1.3 sections" "has 2 sections for 1.3" \
    bash scripts/release-notes.sh 1.3 "$changelogs/twice.md"
refused "a changelog whose 1.3 section is empty" "the section for 1.3 in $changelogs/empty.md is empty" \
    bash scripts/release-notes.sh 1.3 "$changelogs/empty.md"
# And one it does: a section between two others, headed with or without a
# date, the link definitions at the end not part of it.
printf '# Changelog\n\n## [1.4] - 2027-01-01\n\n- later\n\n## [1.3]\n\n### Added\n\n- this\n\n  and this\n\n[1.4]: https://example.org/1.4\n[1.3]: https://example.org/1.3\n' \
    >"$changelogs/last.md"
printf '# Changelog\n\n## [1.4]\n\n- later\n\n## [1.3] - 2026-12-31\n\n### Added\n\n- this\n\n  and this\n\n## [1.2] - 2026-01-01\n\n- earlier\n' \
    >"$changelogs/between.md"
for fixture in last between; do
    notes=$(bash scripts/release-notes.sh 1.3 "$changelogs/$fixture.md") || notes="(refused)"
    [ "$notes" = $'### Added\n\n- this\n\n  and this' ] ||
        failed "the notes cut from $fixture.md are not its 1.3 section: $notes"
done
# Unsigned, the section and then a paragraph that says so.
notes=$(bash scripts/release-notes.sh --unsigned 1.3 "$changelogs/between.md") || notes="(refused)"
[[ $notes == $'### Added\n\n- this\n\n  and this\n\nThese files are not signed:'* ]] ||
    failed "the unsigned notes are not the section and then a paragraph saying they are not signed: $notes"

if [ ${#failures[@]} -gt 0 ]; then
    echo "release checks failed:" >&2
    printf '  %s\n' "${failures[@]}" >&2
    exit 1
fi
echo "== the release's steps: all checks passed"
