#!/usr/bin/env bash
# What each step of the Windows build saves in Dozwell.exe: the sources are
# compiled and linked once per step, each step adding to the one before,
# from the build with MinGW-w64's start-up code and C runtime to today's
# (the last row must be byte for byte the exe of the windows preset), and
# then the measured alternatives that are not taken.
#
#   bash bench/exe-size.sh
#
# Sizes are of the stripped file; "content" is what its sections hold
# before each is padded to whole 512-byte blocks.
set -euo pipefail
cd "$(dirname "$0")/.."

cxx=i686-w64-mingw32-g++
objdump=i686-w64-mingw32-objdump
for tool in "$cxx" "$objdump" c++; do
    command -v "$tool" >/dev/null || { echo "exe-size: missing tool: $tool" >&2; exit 2; }
done

cmake --preset windows >/dev/null
cmake --build --preset windows --target Dozwell >/dev/null
built=build/windows/Dozwell.exe
resources=build/windows/Dozwell.res.o

work=$(mktemp -d -t dozwell-exe-size.XXXXXX)
trap 'rm -rf "$work"' EXIT
c++ -std=c++17 -O2 -o "$work/ShrinkHeaders" tools/shrinkheaders/ShrinkHeaders.cpp

program=(src/watch/Watch.cpp src/settings/SettingsStore.cpp src/settings/SettingsDialog.cpp src/shell/Tray.cpp
         src/shell/Startup.cpp src/shell/NoShowSwitch.cpp src/shell/CommandTail.cpp src/shell/TrayMenu.cpp
         src/shell/AboutDialog.cpp src/shell/SaverNotice.cpp)
own_entry=(src/platform/Entry.cpp src/platform/Memory.cpp)
memory_options=(-fno-lto -ffreestanding -fno-tree-loop-distribute-patterns)
system_dlls=(-lkernel32 -luser32 -lgdi32 -ladvapi32 -lshell32 -lcomctl32)

# The build before: MinGW-w64's start-up code and msvcrt.dll.
before_options=(-Os -flto -fno-exceptions -fno-rtti -ffunction-sections -fdata-sections
                -fno-asynchronous-unwind-tables -fno-threadsafe-statics)
before_link=(-Os -flto -static -s -Wl,--gc-sections)
no_runtime_link=(-Wall -Wextra -Werror -nostdlib -s -Wl,--entry=_ProcessEntry -Wl,--gc-sections
                 -Wl,--disable-auto-import,--disable-runtime-pseudo-reloc)

# build NAME CRT|OWN "COMPILE OPTIONS" "LINK OPTIONS": $work/NAME.exe. The
# link options of the steps after the first repeat the compile options, as
# CMakeLists.txt does, so that the link-time code generation gets them too.
build() {
    local name=$1 entry=$2 options=$3 link=$4 dir=$work/$1 objects=() pids=() source object extra
    mkdir -p "$dir"
    local sources=("${program[@]}" src/platform/RecordSizes.cpp)
    [ "$entry" = OWN ] && sources+=("${own_entry[@]}")
    for source in "${sources[@]}"; do
        object=$dir/$(basename "$source").obj
        extra=()
        [ "$source" = src/platform/Memory.cpp ] && extra=("${memory_options[@]}")
        # shellcheck disable=SC2086
        "$cxx" -std=c++20 -Wall -Wextra -Werror -Isrc -I. $options "${extra[@]}" -c "$source" -o "$object" &
        pids+=($!)
        objects+=("$object")
    done
    for pid in "${pids[@]}"; do wait "$pid"; done
    local libs=(-lcomctl32)
    [ "$entry" = OWN ] && libs=("${system_dlls[@]}" -lgcc)
    # shellcheck disable=SC2086
    "$cxx" -mwindows $link "${objects[@]}" "$resources" -o "$work/$name.exe" \
        -Wl,--major-image-version,0,--minor-image-version,0 "${libs[@]}"
}

# content EXE: the bytes its headers and sections hold, unpadded.
content() {
    local headers
    headers=$(od -A n -t u4 -j 60 -N 4 "$1" | tr -d ' ')
    "$objdump" -h "$1" | awk -v start="$headers" '
        /^ *[0-9]+ / { sections++; if ($2 != ".bss") total += ("0x" $3) + 0 }
        END { print start + 24 + 224 + 40 * sections + total }'
}

# sections EXE: name=bytes for each section with data in the file.
sections() {
    "$objdump" -h "$1" | awk '/^ *[0-9]+ / && $2 != ".bss" { printf "%s %d  ", $2, ("0x" $3) + 0 }'
}

previous=""
row() {
    local exe=$1 label=$2 size saved=""
    size=$(stat -c %s "$exe")
    [ -n "$previous" ] && saved=$((previous - size))
    printf '%-62s %6s %6s %7s   %s\n' "$label" "$size" "${saved}" "$(content "$exe")" "$(sections "$exe")"
    previous=$size
}

printf '%-62s %6s %6s %7s   %s\n' step bytes saved content sections

options="${before_options[*]}"
link="${before_link[*]}"
build before CRT "$options" "$link"
row "$work/before.exe" "MinGW-w64 start-up code and C runtime"

link="${no_runtime_link[*]}"
build entry OWN "$options" "$options $link"
row "$work/entry.exe" "own entry code; no runtime, start-up files, default libs"

options=${options/ -fdata-sections/}
build bss OWN "$options" "$options $link"
row "$work/bss.exe" "no -fdata-sections: zeroed records in .bss, not .data"

options+=" -mno-stack-arg-probe"
build push OWN "$options" "$options $link"
row "$work/push.exe" "no stack probes: arguments pushed (-mno-stack-arg-probe)"

options+=" -mpreferred-stack-boundary=2"
build align OWN "$options" "$options $link"
row "$work/align.exe" "Win32's 4-byte stack alignment, not 16"

options+=" -fno-ident"
build ident OWN "$options" "$options $link"
row "$work/ident.exe" "no compiler version strings (-fno-ident)"

# The layout without dropping the import libraries' spare words.
sed '/KEEP (\*\.a:\*t\.o(\.idata\$7))/s/.*/    KEEP (*(.idata$7))/; /^  \/DISCARD\//,/^  }/d' cmake/Dozwell.ld >"$work/keep7.ld"
build layout OWN "$options" "$options $link -Wl,-T,$work/keep7.ld"
row "$work/layout.exe" "layout: constants with code, variables with imports"

link+=" -Wl,-T,cmake/Dozwell.ld"
build spare OWN "$options" "$options $link"
row "$work/spare.exe" "layout: the import libraries' unread .idata\$7 words dropped"

link+=" -Wl,--dynamicbase,--nxcompat,--tsaware -Wl,--no-insert-timestamp"
build flags OWN "$options" "$options $link"
row "$work/flags.exe" "--dynamicbase --nxcompat --tsaware --no-insert-timestamp"

cp "$work/flags.exe" "$work/final.exe"
"$work/ShrinkHeaders" "$work/final.exe"
row "$work/final.exe" "headers in one block: DOS program dropped (ShrinkHeaders)"

if cmp -s "$work/final.exe" "$built"; then
    echo "(the last row is $built, byte for byte)"
else
    echo "exe-size: the last row differs from $built: this script and CMakeLists.txt disagree" >&2
    exit 1
fi

echo
echo "not taken, each measured against the last row:"
final=$(stat -c %s "$built")
alternative() {
    local name=$1 label=$2 size
    size=$(stat -c %s "$work/$name.exe")
    printf '%-62s %6s %6s %7s   %s\n' "$label" "$size" "$((final - size))" "$(content "$work/$name.exe")" \
        "$(sections "$work/$name.exe")"
}
shrunk() { "$work/ShrinkHeaders" "$work/$1.exe" || true; }

build nolto OWN "${options/-flto/}" "${options/-flto/} $link"
shrunk nolto
alternative nolto "without -flto"
build nogc OWN "$options" "$options ${link/ -Wl,--gc-sections/}"
shrunk nogc
alternative nogc "without --gc-sections"
build noreloc OWN "$options" "$options $link -Wl,--disable-reloc-section"
shrunk noreloc
alternative noreloc "no relocations: always at one address, no ASLR"
build pagealign OWN "$options" "$options $link -Wl,--section-alignment,512"
shrunk pagealign
alternative pagealign "sections 512-aligned in memory: one protection for all"
build filealign OWN "$options" "$options $link -Wl,--file-alignment,16"
alternative filealign "file alignment 16: below Windows' 512"
