#!/usr/bin/env bash
# The release's steps, run here as the release workflow runs them, without
# publishing: scripts/release.sh with a tag, an address, a container and a
# throw-away certificate, time-stamped by a throw-away server on the
# loopback address, then its results checked from outside: the two builds'
# ZIPs the same bytes, SHA256SUMS right for the files, both exes' signatures
# and time stamps verifying against those certificates (and not against
# others), each signed exe the second build's exe plus a signature, the
# builds blind to the password, the address in the read-me and the notes and
# the exes the same for another address, BUILDINFO.txt true to the build,
# the notes the changelog's section with a line for each paragraph. Then the
# refusals: a wrong password, an address or container of the wrong form,
# time stamps that do not verify or do not come, tags that are empty or of
# the wrong form or version, exes whose About box or version block or ZIPs
# that carry another version, changelogs without the version's one section.
# Last, publishing, against a stand-in for the GitHub CLI: once, again with
# the same files, again with others, and after a cancelled run's draft.
#   bash tests/release/check-release.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD

# The version this tree releases, as CMakeLists.txt names it, and so the tag
# that matches it; and another.
version=$(sed -n 's/^project(Dozwell VERSION \([0-9]*\.[0-9]*\) .*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "no version in CMakeLists.txt's project()" >&2; exit 1; }
tag=v$version
other=${version%.*}.$((${version#*.} + 1))
address=https://github.com/dozwell-test/first
container=debian:12@sha256:$(printf '%064x' 1234)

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
# Each cmake that release.sh starts writes down what it sees in its
# environment: a variable set here (the control) and not the password.
seen=$root/$work/cmake-environment
mkdir -p "$work/shim" "$seen"
printf '#!/bin/sh\nenv >"%s/$$"\nexec %s "$@"\n' "$seen" "$(command -v cmake)" >"$work/shim/cmake"
chmod +x "$work/shim/cmake"
DOZWELL_CONTROL=seen PATH=$root/$work/shim:$PATH \
    bash scripts/release.sh --tag "$tag" --address "$address" --container "$container" \
    --sign "$work/signer.p12" --ca "$work/signer.pem" --timestamp "$tsa_url" --timestamp-ca "$work/tsa-root.pem"
out=build/release
zips=("Dozwell-$version-check.zip" "Dozwell-$version-win32.zip")
first=$out/a/src/build/windows
second=$out/b/src/build/windows

echo "== its results"
for zip in "${zips[@]}"; do
    cmp "$out/a/src/build/windows/$zip" "$out/b/src/build/windows/$zip" ||
        failed "the two builds' $zip are not the same bytes"
done

# The published folder holds the ZIPs, BUILDINFO.txt and their sums, nothing
# else, and the sums are those of the files.
listed=$(cd "$out/files" && ls | sort | tr '\n' ' ')
[ "$listed" = "BUILDINFO.txt ${zips[*]} SHA256SUMS " ] ||
    failed "$out/files holds $listed, not BUILDINFO.txt, the two ZIPs and SHA256SUMS"
summed=$(awk '{ print $2 }' "$out/files/SHA256SUMS" | sort | tr '\n' ' ')
[ "$summed" = "BUILDINFO.txt ${zips[*]} " ] || failed "SHA256SUMS names $summed, not BUILDINFO.txt and the two ZIPs"
(cd "$out/files" && sha256sum --check --strict SHA256SUMS) || failed "SHA256SUMS does not match the files"

# Neither build saw the password; the control shows that they would have.
cmakes=$(ls "$seen" | wc -l)
[ "$cmakes" -ge 4 ] || failed "only $cmakes cmake runs wrote their environment down, not the builds' four"
[ "$(grep -lx 'DOZWELL_CONTROL=seen' "$seen"/* | wc -l)" = "$cmakes" ] ||
    failed "the cmake runs did not all see a variable of release.sh's environment: the look proves nothing"
if grep -l '^DOZWELL_SIGN_PASSWORD=' "$seen"/* >/dev/null; then
    failed "a build saw DOZWELL_SIGN_PASSWORD in its environment"
fi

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
    elif ! cmp -s "$work/unsigned-$exe" "$second/$exe"; then
        failed "the published $exe without its signature is not the second build's"
    fi
done

echo "== where it comes from"
readme=$unpacked/ReadMe.txt
grep -qxF "  $address/releases"$'\r' "$readme" || failed "ReadMe.txt does not name $address/releases on a line of its own"
grep -qF -- "--repo dozwell-test/first --signer-workflow dozwell-test/first/.github/workflows/release.yml"$'\r' "$readme" ||
    failed "ReadMe.txt does not give gh attestation verify for dozwell-test/first's release workflow"
notes_end=$(tail -n 1 "$out/notes.md")
[[ $notes_end == "Dozwell comes from $address, "* ]] || failed "the notes do not end by saying where Dozwell comes from: $notes_end"
[[ $notes_end == *"gh attestation verify FILE --repo dozwell-test/first --signer-workflow dozwell-test/first/.github/workflows/release.yml"* ]] ||
    failed "the notes do not say how to verify a download's attestation: $notes_end"
# Another address changes the read-me alone: a third build of the same
# tree, for another address, makes the same exes.
echo "   a build for another address"
elsewhere=https://example.org/someone/dozwell
if (cmake -S "$out/a/src" --preset windows -B "$work/elsewhere" -DDOZWELL_RELEASE_ADDRESS=$elsewhere &&
        cmake --build "$work/elsewhere" -j 4 --target Dozwell dozwell-check &&
        cd "$work/elsewhere" && cpack --config CPackConfig.cmake) >"$work/elsewhere.log" 2>&1; then
    for exe in Dozwell.exe dozwell-check.exe; do
        cmp -s "$work/elsewhere/$exe" "$second/$exe" || failed "$exe built for $elsewhere is not the one built for $address"
    done
    mkdir -p "$work/elsewhere/unpacked"
    (cd "$work/elsewhere/unpacked" && cmake -E tar xf "../Dozwell-$version-win32.zip")
    changed=$(diff "$readme" "$work/elsewhere/unpacked/ReadMe.txt" | grep '^[<>]' | tr -d '\r' || true)
    [ "$(grep -c "$address\|dozwell-test/first" <<<"$changed")" -gt 0 ] &&
        ! grep -v "$address\|dozwell-test/first\|$elsewhere\|someone/dozwell" <<<"$changed" >/dev/null ||
        failed "the read-mes for two addresses differ in more than the address: $changed"
else
    tail -n 20 "$work/elsewhere.log" >&2
    failed "the build for another address failed (its log: $work/elsewhere.log)"
fi

echo "== BUILDINFO.txt"
# buildinfo_wrong FILE: what FILE says that is not so of the first build
# and the release, as found from elsewhere: git, the build's cache and its
# compiler record, the exe's own header, the tools' packages, the second
# build's files.
buildinfo_wrong() {
    local info=$1 line package linker
    grep -qx "Commit: *$(git rev-parse HEAD) (.*)" "$info" || echo "not the commit $(git rev-parse HEAD)"
    grep -qx "Repository: *$address" "$info" || echo "not the repository $address"
    grep -qx "Container: *$container" "$info" || echo "not the container $container"
    grep -qx "Dozwell $version, built for the tag $tag" "$info" || echo "not Dozwell $version for $tag"
    # Each tool's package, at the version that dpkg says it has.
    while read -r line; do
        package=$(sed -n 's/^[^:]*: *Debian package \([^ ]*\) \([^ ]*\) .*/\1 \2/p' <<<"$line")
        [ -n "$package" ] || continue
        [ "${package#* }" = "$(dpkg-query -W -f '${Version}' "${package% *}")" ] || echo "not dpkg's version of ${package% *}: $line"
    done <"$info"
    # The compiler that CMake found, and the linker whose version the exe's header carries.
    grep -q "^compiler: .*($(sed -n 's/^set(CMAKE_CXX_COMPILER "\(.*\)")$/\1/p' "$first"/CMakeFiles/*/CMakeCXXCompiler.cmake | xargs readlink -f)," "$info" ||
        echo "not the compiler that CMake found"
    linker=$(i686-w64-mingw32-objdump -p "$second/Dozwell.exe" | awk '/MajorLinkerVersion/ { major = $2 } /MinorLinkerVersion/ { print major "." $2 }')
    grep -q "^linker: .*\"GNU ld (GNU Binutils) $linker\")$" "$info" || echo "not the linker $linker that Dozwell.exe's header names"
    grep -q "^CMake: .*\"cmake version $(sed -n 's/^CMAKE_CACHE_\(MAJOR\|MINOR\|PATCH\)_VERSION:INTERNAL=//p' "$first/CMakeCache.txt" | paste -sd.)\")$" "$info" ||
        echo "not the CMake of the build's cache"
    grep -q "^osslsigncode: .*\"$(osslsigncode --version 2>&1 | head -n 1 | sed 's/, using:$//')\")$" "$info" ||
        echo "not the osslsigncode that signed"
    # The unsigned files' sums, which a rebuild must match.
    (cd "$second" && sha256sum "${zips[@]}" Dozwell.exe dozwell-check.exe) | while read -r line; do
        grep -qxF "$line" "$info" || echo "no line \"$line\" for the second build's files"
    done
}
wrong=$(buildinfo_wrong "$out/files/BUILDINFO.txt")
[ -z "$wrong" ] || failed "BUILDINFO.txt is not true: $wrong"
# The check itself finds a planted untruth: another binutils.
sed 's/^\(linker: .*GNU Binutils) \)\([0-9.]*\)/\19.99/' "$out/files/BUILDINFO.txt" >"$work/BUILDINFO-planted.txt"
grep -q 'not the linker' <<<"$(buildinfo_wrong "$work/BUILDINFO-planted.txt")" ||
    failed "a BUILDINFO.txt with another linker version passed: the check proves nothing"

echo "== the notes"
# The section's words, all of them, in order; then the address paragraph.
section=$(awk -v heading="## [$version]" 'index($0, heading) == 1 { inside = 1; next } /^## |^\[[^]]+\]: / { inside = 0 }
                                          inside' CHANGELOG.md)
[ "$(tr -s '[:space:]' ' ' <<<"$section" | sed 's/^ //; s/ $//')" = "$(head -n -2 "$out/notes.md" | tr -s '[:space:]' ' ' | sed 's/^ //; s/ $//')" ] ||
    failed "the notes' words are not CHANGELOG.md's section for $version and the address paragraph"
# No line goes on from the one before it: a line that follows another
# begins a list item, a heading or a table row.
wrapped=$(awk 'previous != "" && $0 != "" && $0 !~ /^ *([-*+]|[0-9]+[.)]) |^ *#|^ *\|/ { print NR ": " $0 } { previous = $0 }' "$out/notes.md")
[ -z "$wrapped" ] || failed "the notes have wrapped lines, which a release page shows broken: $wrapped"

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

echo "== a password, an address and a container it refuses before building"
DOZWELL_SIGN_PASSWORD=not-$DOZWELL_SIGN_PASSWORD refused "release.sh --sign with a wrong password" \
    "DOZWELL_SIGN_PASSWORD does not open" bash scripts/release.sh --sign "$work/signer.p12" --out "$work/wrong-password"
for wrong in http://github.com/a/b https://github.com/a https://github.com/a/b/c "https://github.com/a/b c" "https://github.com/a/b
c"; do
    refused "release.sh --address '$wrong'" "is not a repository's page" \
        bash scripts/release.sh --address "$wrong" --out "$work/wrong-address"
done
for wrong in debian:12 "debian:12@sha256:$(printf '%063x' 1)" "debian:12@sha256:$(printf '%064X' 10)"; do
    refused "release.sh --container '$wrong'" "is not named by its digest" \
        bash scripts/release.sh --container "$wrong" --out "$work/wrong-container"
done
for refusal in wrong-password wrong-address wrong-container; do
    [ ! -e "$work/$refusal" ] || failed "release.sh began to build before refusing ($refusal)"
done

echo "== tags it refuses"
# A tag of the wrong form is refused before anything is built, an empty one
# as well.
for wrong in "" 1.3 v1.3.0 v1 V1.3 v1.3-rc1 "v1.3 " v.3; do
    refused "release.sh --tag '$wrong'" "is not of the form vMAJOR.MINOR" \
        bash scripts/release.sh --tag "$wrong" --out "$work/wrong-form"
    [ ! -e "$work/wrong-form" ] || failed "release.sh --tag '$wrong' started a build before refusing the tag"
done
# A well-formed tag of another version is refused once the first build has
# said which version it carries, before the second build.
refused "release.sh --tag v$other" "Dozwell.exe's version block (FileVersion) says $version" \
    bash scripts/release.sh --tag "v$other" --out "$work/wrong-version"
[ ! -e "$work/wrong-version/b" ] || failed "release.sh --tag v$other went on to the second build"

# The tag against the exes and ZIPs: each must carry the tag's version.
exe=$first/Dozwell.exe
checker=$first/dozwell-check.exe
renamed=$work/renamed
mkdir -p "$renamed"
for name in "Dozwell-$other-win32.zip" "Dozwell-$other-check.zip" "Dozwell-$version-win32.zip" "Dozwell-$other.zip"; do
    : >"$renamed/$name"
done
export WINDRES=i686-w64-mingw32-windres
bash scripts/release-tag.sh "$tag" "$exe" "$checker" "$out/files/${zips[0]}" "$out/files/${zips[1]}" >/dev/null ||
    failed "release-tag.sh refuses $tag for the release's own exes and ZIPs"
refused "v$other for ZIPs named $other and exes that say $version" "Dozwell.exe's version block (FileVersion) says $version" \
    bash scripts/release-tag.sh "v$other" "$exe" "$checker" "$renamed/Dozwell-$other-win32.zip" "$renamed/Dozwell-$other-check.zip"
refused "$tag for one ZIP named $other" "Dozwell-$other-check.zip is named for $other" \
    bash scripts/release-tag.sh "$tag" "$exe" "$renamed/Dozwell-$version-win32.zip" "$renamed/Dozwell-$other-check.zip"
refused "$tag for a ZIP whose name has no version" "Dozwell-$other.zip is not named Dozwell-VERSION-KIND.zip" \
    bash scripts/release-tag.sh "$tag" "$exe" "$renamed/Dozwell-$other.zip"
mkdir -p "$work/no-resources"
printf 'MZ' >"$work/no-resources/Dozwell.exe"
refused "$tag for an exe without resources" "cannot read the resources of Dozwell.exe" \
    bash scripts/release-tag.sh "$tag" "$work/no-resources/Dozwell.exe"
# The real exes with one version text each changed, in place: the About
# box's line, and each of the two version blocks' FileVersion.
planted=$work/planted
mkdir -p "$planted/about" "$planted/block" "$planted/checker"
plant() {
    python3 - "$@" <<'EOF'
import sys
source, target, after, old, new = sys.argv[1:]
data = open(source, "rb").read()
wide = lambda text: text.encode("utf-16-le")
at = data.find(wide(old), data.find(wide(after)) if after else 0)
assert at >= 0 and (after or data.count(wide(old)) == 1), f"{old} is not in {source} once"
open(target, "wb").write(data[:at] + wide(new) + data[at + len(wide(old)):])
EOF
}
plant "$exe" "$planted/about/Dozwell.exe" "" "Dozwell $version" "Dozwell $other"
plant "$exe" "$planted/block/Dozwell.exe" "FileVersion" "$version" "$other"
plant "$checker" "$planted/checker/dozwell-check.exe" "FileVersion" "$version" "$other"
refused "$tag for a Dozwell.exe whose About box says $other" \
    "Dozwell.exe's About box (dialog 600, \"Dozwell VERSION\") says $other" \
    bash scripts/release-tag.sh "$tag" "$planted/about/Dozwell.exe" "$checker"
refused "$tag for a Dozwell.exe whose version block says $other" "Dozwell.exe's version block (FileVersion) says $other" \
    bash scripts/release-tag.sh "$tag" "$planted/block/Dozwell.exe" "$checker"
refused "$tag for a dozwell-check.exe whose version block says $other" \
    "dozwell-check.exe's version block (FileVersion) says $other" \
    bash scripts/release-tag.sh "$tag" "$exe" "$planted/checker/dozwell-check.exe"

echo "== CHANGELOG.md's form"
# Unreleased first, and a link for each version's heading.
headings=$(sed -n 's/^## \[\([^]]*\)\].*/\1/p' CHANGELOG.md)
[ "$(head -n 1 <<<"$headings")" = Unreleased ] || failed "CHANGELOG.md's first section is not Unreleased"
while read -r heading; do
    grep -q "^\[$heading\]: " CHANGELOG.md || failed "CHANGELOG.md has no link definition for [$heading]"
done <<<"$headings"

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
# Wrapped lines joined, a paragraph or list item to a line; the rest as it is.
printf '%s\n' '## [1.3]' '' '### Fixed' '' '- a list item' '  wrapped twice,' '  and more' '- another' '' \
    '  its second paragraph,' '  wrapped' '' 'A paragraph' 'wrapped, and a break  ' 'after it.' '' \
    '```' 'code stays' '  as it is' '```' '' '| a | b |' '| - | - |' '1. one' '   two' >"$changelogs/wrapped.md"
notes=$(bash scripts/release-notes.sh 1.3 "$changelogs/wrapped.md") || notes="(refused)"
expected=$(printf '%s\n' '### Fixed' '' '- a list item wrapped twice, and more' '- another' '' \
    '  its second paragraph, wrapped' '' 'A paragraph wrapped, and a break  ' 'after it.' '' \
    '```' 'code stays' '  as it is' '```' '' '| a | b |' '| - | - |' '1. one two')
[ "$notes" = "$expected" ] || failed "the notes cut from wrapped.md do not have one line per paragraph: $(diff <(echo "$expected") <(echo "$notes"))"

echo "== publishing, and publishing again"
# gh is the stand-in, over releases kept in a folder.
fake=$root/$work/fake-gh
mkdir -p "$work/gh-bin" "$fake"
printf '#!/bin/sh\nexec python3 %s "$@"\n' "$root/tests/release/fake-gh.py" >"$work/gh-bin/gh"
chmod +x "$work/gh-bin/gh"
publish() {
    FAKE_GH=$fake PATH=$root/$work/gh-bin:$PATH bash scripts/release-publish.sh "$tag" "$out"
}
# calls_since N: the gh commands called after the first N.
calls_since() {
    tail -n +"$(($1 + 1))" "$fake/calls" | awk '{ print $1, $2 }' | tr '\n' ' '
}
assets_are_files() {
    [ "$(ls "$fake/$tag/assets" | sort | tr '\n' ' ')" = "$(ls "$out/files" | sort | tr '\n' ' ')" ] &&
        for file in "$out"/files/*; do cmp -s "$file" "$fake/$tag/assets/${file##*/}" || return 1; done
}
if publish >"$work/publish.txt" 2>&1; then
    assets_are_files || failed "the release published holds other files than $out/files"
    cmp -s "$out/notes.md" "$fake/$tag/notes" || failed "the release published has other notes than $out/notes.md"
    [ "$(cat "$fake/$tag/title")" = "Dozwell $version" ] || failed "the release published is titled $(cat "$fake/$tag/title")"
else
    failed "publishing failed: $(cat "$work/publish.txt")"
fi
calls=$(wc -l <"$fake/calls")
if publish >"$work/publish.txt" 2>&1; then
    [ "$(calls_since "$calls")" = "release view release download " ] ||
        failed "publishing again with the same files did more than look: $(calls_since "$calls")"
    grep -q 'with these same files: nothing to do' "$work/publish.txt" || failed "publishing again said: $(cat "$work/publish.txt")"
else
    failed "publishing again with the same files failed: $(cat "$work/publish.txt")"
fi
echo changed >>"$fake/$tag/assets/BUILDINFO.txt"
calls=$(wc -l <"$fake/calls")
refused "publishing again when the release has other files" "BUILDINFO.txt differs" publish
[ "$(calls_since "$calls")" = "release view release download " ] ||
    failed "publishing over other files did more than look: $(calls_since "$calls")"
# What a cancelled publish leaves: a draft with some of the files.
rm -rf "${fake:?}/$tag"
mkdir -p "$fake/$tag/assets"
touch "$fake/$tag/draft"
cp "$out/files/${zips[0]}" "$fake/$tag/assets/"
calls=$(wc -l <"$fake/calls")
if publish >"$work/publish.txt" 2>&1; then
    [ ! -e "$fake/$tag/draft" ] && assets_are_files || failed "publishing after a cancelled run did not make the release anew"
    [ "$(calls_since "$calls")" = "release view release delete release view release create " ] ||
        failed "publishing after a cancelled run called $(calls_since "$calls")"
else
    failed "publishing after a cancelled run failed: $(cat "$work/publish.txt")"
fi

if [ ${#failures[@]} -gt 0 ]; then
    echo "release checks failed:" >&2
    printf '  %s\n' "${failures[@]}" >&2
    exit 1
fi
echo "== the release's steps: all checks passed"
