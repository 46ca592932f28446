#!/usr/bin/env bash
# The windowed game in a level with the autopilot: peak resident memory of the process and the
# time from launch to the level's first playable frame (the "level_start" line of the events
# file). Without a display the window opens on a virtual X server (xvfb-run, software GL).
#
#   bench/level_window.sh [HOPSCAPE_BINARY] [SCENE] [SECONDS] [RUNS]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bin="${1:-$here/build/game/hopscape}"
scene="${2:-CourseWorld}"
seconds="${3:-30}"
runs="${4:-3}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

launcher=()
if [[ -z "${DISPLAY:-}" ]]; then launcher=(xvfb-run -a -s "-screen 0 1280x720x24"); fi

for run in $(seq 1 "$runs"); do
    rm -rf "$work/data" "$work/events.jsonl"
    start=$(date +%s.%N)
    "${launcher[@]}" /usr/bin/time -f '%M' -o "$work/rss" \
        "$bin" --scene "$scene" --seconds "$seconds" --autopilot \
        --events "$work/events.jsonl" --data-dir "$work/data" >/dev/null 2>&1 &
    pid=$!
    playable=""
    while kill -0 "$pid" 2>/dev/null; do
        if [[ -z "$playable" ]] && grep -q '"event":"level_start"' "$work/events.jsonl" 2>/dev/null; then
            playable=$(echo "$(date +%s.%N) - $start" | bc)
        fi
        sleep 0.02
    done
    wait "$pid" || true
    rss_kb=$(tail -n1 "$work/rss")
    cps=$(grep -c '"event":"checkpoint"' "$work/events.jsonl" || true)
    printf 'run %d: peak RSS %d MB (goal < 300 MB), launch to playable %s s (goal < 2 s), %s checkpoint events\n' \
        "$run" $((rss_kb / 1024)) "${playable:-never}" "$cps"
done
