#!/bin/sh
# The game driven by scripts from the command line: a malformed script stops the run with exit
# code 2 and names its line; a good one runs to its end, writes its dump and the events file.
set -u
game="$1"
dir="$2"
rm -rf "$dir" && mkdir -p "$dir"
fail() { echo "script_run: $*" >&2; exit 1; }

printf 'frames 5\nfly away\n' > "$dir/bad.txt"
"$game" --headless --data-dir "$dir/data" --script "$dir/bad.txt" 2> "$dir/bad.err"
code=$?
[ "$code" -eq 2 ] || fail "malformed script gave exit $code, not 2"
grep -q "line 2" "$dir/bad.err" || fail "the error does not name line 2: $(cat "$dir/bad.err")"

printf '# a short tour\nframes 10\nscene Home\nwait 0.5\ndump %s\n' "$dir/state.json" > "$dir/good.txt"
"$game" --headless --data-dir "$dir/data" --seed 7 --script "$dir/good.txt" --events "$dir/events.jsonl" \
    || fail "good script failed"
grep -q '"event":"scene_loaded","scene":"Home","index":1' "$dir/events.jsonl" || fail "no Home load event"
grep -q '"scene": "Home"' "$dir/state.json" || fail "the dump does not show the Home scene"
[ -s "$dir/data/hopscape.log" ] || fail "no log file in the state folder"
echo "script_run: ok"
