#!/usr/bin/env bash
# The windowed game in a level with the autopilot: peak resident memory of the process, the time
# from launch to the first frame on the screen ("first_frame_shown", written after the first
# swap) and to the level playable on the screen (its "level_start" and a frame shown), the frames
# per second and the frame-time percentiles (the run's "frame_stats" event: the time between
# one shown frame and the next), with the most draw calls and triangles of any frame. Without a
# display the window opens on a virtual X server (xvfb-run, software GL).
#
#   bench/level_window.sh [HOPSCAPE_BINARY] [SCENE] [SECONDS] [RUNS] [GAME OPTIONS...]
#   e.g. bench/level_window.sh build/game/hopscape CourseWorld 30 3 --set render.quality=0 --gles
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bin="${1:-$here/build/game/hopscape}"
scene="${2:-CourseWorld}"
seconds="${3:-30}"
runs="${4:-3}"
shift $(($# < 4 ? $# : 4))
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

launcher=()
if [[ -z "${DISPLAY:-}" ]]; then launcher=(xvfb-run -a -s "-screen 0 1280x720x24"); fi

since() { echo "$(date +%s.%N) - $1" | bc; }

: >"$work/summary"
for run in $(seq 1 "$runs"); do
    rm -rf "$work/data" "$work/events.jsonl"
    start=$(date +%s.%N)
    "${launcher[@]}" /usr/bin/time -f '%M' -o "$work/rss" \
        "$bin" --scene "$scene" --seconds "$seconds" --autopilot \
        --events "$work/events.jsonl" --data-dir "$work/data" "$@" >/dev/null 2>&1 &
    pid=$!
    shown=""
    playable=""
    while kill -0 "$pid" 2>/dev/null; do
        if [[ -z "$shown" ]] && grep -q '"event":"first_frame_shown"' "$work/events.jsonl" 2>/dev/null; then
            shown=$(since "$start")
        fi
        # Frames are shown every frame from the first on: once both lines are out, the
        # playable level has reached the screen.
        if [[ -n "$shown" && -z "$playable" ]] && grep -q '"event":"level_start"' "$work/events.jsonl"; then
            playable=$(since "$start")
        fi
        sleep 0.02
    done
    wait "$pid" || true
    rss_kb=$(tail -n1 "$work/rss")
    cps=$(grep -c '"event":"checkpoint"' "$work/events.jsonl" || true)
    printf 'run %d: peak RSS %d MB (goal < 300 MB), launch to first frame shown %s s, to playable %s s (goal < 2 s), %s checkpoint events\n' \
        "$run" $((rss_kb / 1024)) "${shown:-never}" "${playable:-never}" "$cps"
    python3 - "$work/events.jsonl" "$run" >>"$work/summary" <<'EOF'
import json, sys
stats = None
for line in open(sys.argv[1]):
    event = json.loads(line)
    if event.get("event") == "frame_stats":
        stats = event
if stats is None:
    print("run %s: no frame_stats event (no frame was shown)" % sys.argv[2], file=sys.stderr)
    sys.exit(0)
print("run %s: %.1f fps over %d frames; frame median %.1f ms, p90 %.1f ms, p99 %.1f ms, max %.1f ms; "
      "at most %d draw calls and %d triangles in a frame (goals: 150, 250000)"
      % (sys.argv[2], stats["fps"], stats["frames"], stats["median_ms"], stats["p90_ms"], stats["p99_ms"],
         stats["max_ms"], stats["max_draw_calls"], stats["max_triangles"]), file=sys.stderr)
print(stats["fps"])
EOF
done
python3 - "$work/summary" <<'EOF'
import sys
fps = sorted(float(v) for v in open(sys.argv[1]).read().split())
if fps:
    print("%d runs: %.1f fps median, %.1f..%.1f" % (len(fps), fps[len(fps) // 2], fps[0], fps[-1]))
EOF
