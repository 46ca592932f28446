#!/bin/sh
# The same game at every frame rate: the autopilot plays CourseWorld headless at FPS frames a
# second and at 60, and at FPS must finish with no death, its first jump as high as at 60
# (within 1 cm) and its finish time within 2 % of the 60 fps run's.
#   frame_rates.sh GAME DIR FPS
set -u
game="$1"
dir="$2"
fps="$3"
rm -rf "$dir" && mkdir -p "$dir"
# Each run stops at this much game time; a finished run ends well before it.
cap=600
run() {
    dt=$(awk "BEGIN { printf \"%.9f\", 1 / $1 }")
    "$game" --headless --scene CourseWorld --autopilot --fixed-dt "$dt" --seconds "$cap" \
        --data-dir "$dir/data-$1" --events "$dir/$1.jsonl" > "$dir/$1.out" 2>&1
}
# The finish time, the first jump's height and the deaths of one run.
facts() {
    events="$dir/$1.jsonl"
    end=$(grep '"event":"level_end".*"victory":true' "$events" | head -1 | sed 's/.*"t":\([0-9.]*\).*/\1/')
    apex=$(grep '"event":"jump_apex"' "$events" | head -1 | sed 's/.*"height":\([-0-9.e]*\).*/\1/')
    deaths=$(grep -c '"event":"die"' "$events")
    echo "${end:-none} ${apex:-none} $deaths"
}
run 60 &
[ "$fps" = 60 ] || run "$fps" &
wait
set -- $(facts 60)
end60=$1 apex60=$2 deaths60=$3
set -- $(facts "$fps")
verdict=$(awk -v e="$1" -v a="$2" -v d="$3" -v e0="$end60" -v a0="$apex60" 'BEGIN {
    if (e == "none") { print "no victory"; exit }
    if (d != 0) { print d " deaths"; exit }
    if (a == "none" || a0 == "none") { print "no jump"; exit }
    if (e0 == "none") { print "no victory at 60 fps"; exit }
    da = a - a0; if (da < 0) da = -da
    dt = (e - e0) / e0 * 100; adt = dt < 0 ? -dt : dt
    if (da >= 0.01) { printf "first jump %.4f m against %.4f m at 60 fps\n", a, a0; exit }
    if (adt >= 2) { printf "finish %.2f s, %+.2f %% from %.2f s at 60 fps\n", e, dt, e0; exit }
    printf "ok: finish %.2f s (%+.2f %% from 60 fps), first jump %.4f m, no death\n", e, dt, a }')
echo "$fps fps: $verdict"
case "$verdict" in ok:*) exit 0 ;; *) tail -3 "$dir/$fps.out"; exit 1 ;; esac
