#!/usr/bin/env bash
# What each step of the Windows build saves in Dozwell.exe: the sources are
# compiled and linked once per step of the table below, each step adding to
# the one before, from the build with MinGW-w64's start-up code and C
# runtime to today's (the last row must be byte for byte the exe of the
# windows preset), and then the measured alternatives that are not taken.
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

# The program's sources as CMakeLists.txt lists them.
mapfile -t program < <(sed -n '/^set(DOZWELL_SOURCES/,/^)/s/^ *\(src\/[^ ]*\.cpp\)$/\1/p' CMakeLists.txt)
[ ${#program[@]} -gt 0 ] || { echo "exe-size: no DOZWELL_SOURCES in CMakeLists.txt" >&2; exit 2; }
own_entry=(src/app/Entry.cpp src/platform/Memory.cpp)
memory_options=(-fno-lto -ffreestanding -fno-tree-loop-distribute-patterns)
system_dlls=(-lkernel32 -luser32 -lgdi32 -ladvapi32 -lshell32 -lcomctl32)

# The build before: MinGW-w64's start-up code and msvcrt.dll.
before_options=(-Os -flto -fno-exceptions -fno-rtti -ffunction-sections -fdata-sections
                -fno-asynchronous-unwind-tables -fno-threadsafe-statics)
before_link=(-Os -flto -static -s -Wl,--gc-sections)
no_runtime_link=(-Wall -Wextra -Werror -nostdlib -s -Wl,--entry=_ProcessEntry -Wl,--gc-sections
                 -Wl,--disable-auto-import,--disable-runtime-pseudo-reloc)

# The state a build is made from: the compile options, the link options
# added to the base link, and those taken out of it.
options=("${before_options[@]}")
added=()
taken=()

# without WORD LIST...: LIST less every WORD.
without() {
    local word=$1 item
    shift
    for item in "$@"; do [ "$item" = "$word" ] || printf '%s\n' "$item"; done
}

# change WORDS: apply a row's changes to the state. add:X and drop:X for a
# compile option (the link of the own-entry builds repeats them), link:X
# and unlink:X for a link option.
change() {
    local word
    for word in $1; do
        case $word in
            add:*) options+=("${word#add:}") ;;
            drop:*) mapfile -t options < <(without "${word#drop:}" "${options[@]}") ;;
            link:*) added+=("${word#link:}") ;;
            unlink:*) mapfile -t added < <(without "${word#unlink:}" "${added[@]}"); taken+=("${word#unlink:}") ;;
            *) echo "exe-size: unknown change $word" >&2; exit 2 ;;
        esac
    done
}

# build NAME CRT|OWN: $work/NAME.exe from the state. The link is the build
# before's, or for the own entry code the compile options and
# no_runtime_link, as CMakeLists.txt has it, so that the link-time code
# generation gets the options too; then the added options, less the taken.
build() {
    local name=$1 entry=$2 dir=$work/$1 objects=() pids=() source object extra link word
    mkdir -p "$dir"
    local sources=("${program[@]}" src/tray/RecordSizes.cpp)
    [ "$entry" = OWN ] && sources+=("${own_entry[@]}")
    for source in "${sources[@]}"; do
        object=$dir/$(basename "$source").obj
        extra=()
        [ "$source" = src/platform/Memory.cpp ] && extra=("${memory_options[@]}")
        "$cxx" -std=c++20 -Wall -Wextra -Werror -Isrc -I. "${options[@]}" "${extra[@]}" -c "$source" -o "$object" &
        pids+=($!)
        objects+=("$object")
    done
    for pid in "${pids[@]}"; do wait "$pid"; done
    local libs=(-lcomctl32)
    link=("${before_link[@]}")
    if [ "$entry" = OWN ]; then
        libs=("${system_dlls[@]}" -lgcc)
        link=("${options[@]}" "${no_runtime_link[@]}")
    fi
    link+=("${added[@]}")
    for word in "${taken[@]}"; do mapfile -t link < <(without "$word" "${link[@]}"); done
    "$cxx" -mwindows "${link[@]}" "${objects[@]}" "$resources" -o "$work/$name.exe" \
        -Wl,--major-image-version,0,--minor-image-version,0 "${libs[@]}"
}

# content EXE: the bytes its headers and sections hold, unpadded.
content() {
    local headers
    headers=$(od -A n -t u4 -j 60 -N 4 "$1" | tr -d ' ')
    file_sections "$1" | awk -v start="$headers" -v sections="$("$objdump" -h "$1" | grep -cE '^ *[0-9]+ ')" '
        { total += $2 }
        END { print start + 24 + 224 + 40 * sections + total }'
}

# file_sections EXE: "name bytes" of each section with data in the file (the
# zeroed variables' have none: objdump's flags lack CONTENTS).
file_sections() {
    # Debian 13's mawk reads no hexadecimal numbers.
    "$objdump" -h "$1" | awk '
        function hex(text,   value, i) {
            for (i = 1; i <= length(text); i++)
                value = value * 16 + index("0123456789abcdef", tolower(substr(text, i, 1))) - 1
            return value
        }
        /^ *[0-9]+ / { name = $2; size = hex($3); next }
        name != "" { if ($0 ~ /CONTENTS/) print name, size; name = "" }'
}

# sections EXE: name and bytes of each section with data in the file.
sections() {
    file_sections "$1" | awk '{ printf "%s %d  ", $1, $2 }'
}

# row EXE LABEL AGAINST: its size, and what it saves against AGAINST bytes.
row() {
    local size saved=""
    size=$(stat -c %s "$1")
    [ -n "$3" ] && saved=$(($3 - size))
    printf '%-62s %6s %6s %7s   %s\n' "$2" "$size" "$saved" "$(content "$1")" "$(sections "$1")"
}

# The layout without dropping the import libraries' spare words.
sed '/KEEP (\*\.a:\*t\.o(\.idata\$7))/s/.*/    KEEP (*(.idata$7))/; /^  \/DISCARD\//,/^  }/d' cmake/Dozwell.ld >"$work/keep7.ld"

# The steps, each on top of the one before: name|how it is built (CRT,
# OWN, or SHRINK: the step before with its headers shrunk)|changes|label.
steps=(
    "before|CRT||MinGW-w64 start-up code and C runtime"
    "entry|OWN||own entry code; no runtime, start-up files, default libs"
    "bss|OWN|drop:-fdata-sections|no -fdata-sections: zeroed records in .bss, not .data"
    "push|OWN|add:-mno-stack-arg-probe|no stack probes: arguments pushed (-mno-stack-arg-probe)"
    "align|OWN|add:-mpreferred-stack-boundary=2|Win32's 4-byte stack alignment, not 16"
    "ident|OWN|add:-fno-ident|no compiler version strings (-fno-ident)"
    "layout|OWN|link:-Wl,-T,$work/keep7.ld|layout: constants with code, variables with imports"
    "spare|OWN|unlink:-Wl,-T,$work/keep7.ld link:-Wl,-T,cmake/Dozwell.ld|layout: the import libraries' unread .idata\$7 words dropped"
    "flags|OWN|link:-Wl,--dynamicbase,--nxcompat,--tsaware link:-Wl,--no-seh link:-Wl,--no-insert-timestamp|--dynamicbase --nxcompat --tsaware --no-seh; no time stamp"
    "final|SHRINK||headers in one block: DOS program dropped (ShrinkHeaders)"
)

printf '%-62s %6s %6s %7s   %s\n' step bytes saved content sections
previous=""
last=""
for step in "${steps[@]}"; do
    IFS='|' read -r name how changes label <<<"$step"
    change "$changes"
    if [ "$how" = SHRINK ]; then
        cp "$work/$last.exe" "$work/$name.exe"
        "$work/ShrinkHeaders" "$work/$name.exe"
    else
        build "$name" "$how"
    fi
    row "$work/$name.exe" "$label" "$previous"
    previous=$(stat -c %s "$work/$name.exe")
    last=$name
done

if cmp -s "$work/$last.exe" "$built"; then
    echo "(the last row is $built, byte for byte)"
else
    echo "exe-size: the last row differs from $built: this script and CMakeLists.txt disagree" >&2
    exit 1
fi

# The alternatives, each measured against the last step: name|headers
# shrunk after (yes or no)|changes|label.
alternatives=(
    "nolto|yes|drop:-flto|without -flto"
    "nogc|yes|unlink:-Wl,--gc-sections|without --gc-sections"
    "noreloc|yes|link:-Wl,--disable-reloc-section|no relocations: always at one address, no ASLR"
    "pagealign|yes|link:-Wl,--section-alignment,512|sections 512-aligned in memory: one protection for all"
    "filealign|no|link:-Wl,--file-alignment,16|file alignment 16: below Windows' 512"
)

echo
echo "not taken, each measured against the last row:"
final=$(stat -c %s "$built")
kept_options=("${options[@]}")
kept_added=("${added[@]}")
kept_taken=("${taken[@]}")
for alternative in "${alternatives[@]}"; do
    IFS='|' read -r name shrink changes label <<<"$alternative"
    options=("${kept_options[@]}")
    added=("${kept_added[@]}")
    taken=("${kept_taken[@]}")
    change "$changes"
    build "$name" OWN
    [ "$shrink" = yes ] && { "$work/ShrinkHeaders" "$work/$name.exe" || true; }
    row "$work/$name.exe" "$label" "$final"
done
