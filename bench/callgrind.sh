#!/usr/bin/env bash
# Instructions of one watch tick on each path, counted by callgrind inside
# WatchCorners (the platform calls it makes included), and the part of them
# spent in the program's own code (src/ but src/platform) rather
# than in the simulated desktop standing in for Win32.
#
#   bash bench/callgrind.sh BUILD_DIR
#
# BUILD_DIR holds the bench target, configured for instance with
#   cmake --preset bench        (build/bench: Release, no sanitizers, -g)
# (-g only names the source files in the counts). Each path runs twice, with
# 1000 and 2000 ticks; the difference divided by 1000 is one tick, free of
# the first tick's one-off reading of the resource file.
set -euo pipefail

build=${1:?usage: $0 BUILD_DIR}
driver=$build/bench/dozwell_tick_count
command -v valgrind >/dev/null || { echo "callgrind: valgrind is missing" >&2; exit 2; }
cmake --build "$build" --target bench >/dev/null
work=$(mktemp -d -t dozwell-callgrind.XXXXXX)
trap 'rm -rf "$work"' EXIT

# count PATH TICKS: "total program" instruction counts inside WatchCorners.
count() {
    local name=$1.$2
    local out=$work/${name//\//_}
    valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect='WatchCorners*' \
        "$driver" "$1" "$2" >/dev/null 2>&1
    callgrind_annotate --auto=no --inclusive=no --threshold=100 "$out" |
        awk '/PROGRAM TOTALS/ { gsub(",", "", $1); total = $1 }
             /^ *[0-9,]+ / && /[ \/]src\/(shared|tray|dialogs|watch|settings|app)\//  { gsub(",", "", $1); own += $1 }
             END { print total + 0, own + 0 }'
}

printf '%-28s %12s %12s\n' path "instr/tick" "own code"
for path in $("$driver" 2>&1 | sed -n 's/^paths: //p'); do
    read -r total1 own1 < <(count "$path" 1000)
    read -r total2 own2 < <(count "$path" 2000)
    printf '%-28s %12s %12s\n' "$path" $(((total2 - total1) / 1000)) $(((own2 - own1) / 1000))
done
