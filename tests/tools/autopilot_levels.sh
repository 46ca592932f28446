#!/bin/sh
# The autopilot plays every parkour level headless from its first checkpoint to the goal: each
# run must end in victory, pass every checkpoint in order, save its progress, and log the
# analytics of each new checkpoint; on a colour-block board it must see at least three cycles.
set -u
game="$1"
dir="$2"
shift 2
rm -rf "$dir" && mkdir -p "$dir"
status=0
for level in "$@"; do
    events="$dir/$level.jsonl"
    # CourseWorld's 84 sections take a clean run about eight minutes.
    case "$level" in CourseWorld) seconds=600 ;; *) seconds=420 ;; esac
    "$game" --headless --scene "$level" --autopilot --seconds "$seconds" --data-dir "$dir/data-$level" \
        --events "$events" > "$dir/$level.out" 2>&1 || { echo "$level: exit $?"; tail -5 "$dir/$level.out"; status=1; continue; }
    total=$(grep -o '"event":"level_start"[^}]*"checkpoints":[0-9]*' "$events" | grep -o '[0-9]*$')
    new_cps=$(grep '"event":"checkpoint"' "$events" | grep -c '"is_new":true')
    reach=$(grep '"event":"analytics"' "$events" | grep -c '"name":"reach_cp"')
    if ! grep -q '"event":"level_end".*"victory":true' "$events"; then
        echo "$level: no victory (last checkpoint $(grep '"event":"checkpoint"' "$events" | tail -1))"
        status=1
    elif [ "$total" -gt 1 ] && [ "$new_cps" -lt $((total - 1)) ]; then
        echo "$level: $new_cps new checkpoints of $total"
        status=1
    elif [ "$total" -gt 1 ] && [ "$reach" -lt $((total - 1)) ]; then
        echo "$level: $reach reach_cp events for $total checkpoints"
        status=1
    elif grep -q '"game_type":"ColorBlock"' "$events" && [ "$(grep -c '"event":"color_cycle"' "$events")" -lt 3 ]; then
        echo "$level: the level ended before three colour cycles"
        status=1
    elif ! grep -q '"event":"save"' "$events"; then
        echo "$level: progress never saved"
        status=1
    else
        echo "$level: victory, $total checkpoints, $(grep -c '"event":"die"' "$events") deaths, $(grep -c '"event":"runner_spawn"' "$events") runners"
    fi
done
exit $status
