#!/bin/sh
# The game driven by scripts from the command line: a malformed script stops the run with exit
# code 2 and names its line; a command that fails ends the run with exit code 3; a good one runs
# to its end, writes its dump and the events file. Bad launch options get exit code 2 with a
# message, and the console shows warnings and errors unless --verbose asks for more.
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
# A command that cannot do what it says (no object at the tap path) ends the run at once: exit 3.
printf 'frames 5\ntap Nowhere/Button\nwait 30\n' > "$dir/failing.txt"
"$game" --headless --data-dir "$dir/data" --script "$dir/failing.txt" --events "$dir/failing.jsonl" 2> "$dir/failing.err"
code=$?
[ "$code" -eq 3 ] || fail "a failing tap gave exit $code, not 3"
grep -q "Script line 2: tap: no interface object at Nowhere/Button" "$dir/failing.err" || fail "the failure is not logged"
grep -q '"event":"script_error","line":2' "$dir/failing.jsonl" || fail "no script_error event"
last=$(tail -1 "$dir/failing.jsonl" | grep -o '"t":[0-9.]*' | cut -d: -f2)
awk -v t="$last" 'BEGIN { exit !(t < 5) }' || fail "the run went on after the failure (last event at $t s)"

# Launch options: an unknown scene lists the scenes; impossible values are refused.
"$game" --headless --scene Nowhere 2> "$dir/scene.err"
code=$?
[ "$code" -eq 2 ] || fail "an unknown scene gave exit $code, not 2"
grep -q "unknown scene Nowhere; the scenes are: Startup, Home, CourseWorld" "$dir/scene.err" \
    || fail "the scenes are not listed: $(cat "$dir/scene.err")"
"$game" --width 0 2> "$dir/width.err"
[ $? -eq 2 ] || fail "--width 0 was taken"
grep -q -- "--width must be 1 to 8192, got 0" "$dir/width.err" || fail "--width 0 not explained"
"$game" --help > "$dir/help.txt" || fail "--help failed"
grep -q -- "--fixed-dt S" "$dir/help.txt" && grep -q "1:Home" "$dir/help.txt" && grep -q "Examples:" "$dir/help.txt" \
    || fail "the help is incomplete"

# Quiet by default, the running commentary with --verbose; an endless headless run says so once.
"$game" --headless --frames 5 --data-dir "$dir/data" 2> "$dir/quiet.err" || fail "a short run failed"
if grep -q "^\[info\]" "$dir/quiet.err"; then fail "info lines without --verbose"; fi
"$game" --headless --frames 5 --verbose --data-dir "$dir/data" 2> "$dir/verbose.err" || fail "a verbose run failed"
grep -q "^\[info\] Headless run ended after 5 frames" "$dir/verbose.err" || fail "no info lines with --verbose"
timeout 2 "$game" --headless --data-dir "$dir/data" 2> "$dir/endless.err"
[ "$(grep -c "running until quit" "$dir/endless.err")" -eq 1 ] || fail "an endless headless run did not say so once"

# A headless run whose scene does not load ends with exit 3, not 0 over an empty world.
mkdir -p "$dir/broken/scenes"
printf '{"scenes": ["Broken"]}' > "$dir/broken/build_list.json"
printf '{"objects": [{"name": "a", "components": [{"type": "Nope"}]}]}' > "$dir/broken/scenes/Broken.json"
HOPSCAPE_CONTENT_DIR="$dir/broken" "$game" --headless --frames 5 --data-dir "$dir/data" 2> "$dir/broken.err"
code=$?
[ "$code" -eq 3 ] || fail "a scene that failed to load gave exit $code, not 3"
grep -q "Scene 'Broken' failed to load" "$dir/broken.err" || fail "the failed load is not said: $(cat "$dir/broken.err")"

# Numbers are read whole and within range: anything else is refused with exit 2 at once.
for bad in "--frames -1" "--seconds -5" "--seconds nan" "--seconds inf" "--fixed-dt nan" "--frames 4294967297" \
    "--set device.memory_mb=12abc" "--set application_id=" "--width 100000"; do
    # shellcheck disable=SC2086
    timeout 10 "$game" --headless --data-dir "$dir/data" $bad > /dev/null 2>&1
    code=$?
    [ "$code" -eq 2 ] || fail "$bad gave exit $code, not 2"
done
# A script line of a megabyte of binary is quoted short in the error, not echoed whole.
head -c 1048576 /dev/urandom | tr -d '\n#' | sed 's/^/fly /' > "$dir/binary.txt"
"$game" --headless --data-dir "$dir/data" --script "$dir/binary.txt" 2> "$dir/binary.err"
[ $? -eq 2 ] || fail "a binary script was not refused with exit 2"
[ "$(wc -c < "$dir/binary.err")" -lt 1000 ] || fail "the bad line was echoed at length"
# A launch under another application id costs the usual one nothing: its profile comes back.
printf 'frames 3\ndump %s\n' "$dir/appid-first.json" > "$dir/appid-first.txt"
printf 'frames 3\ndump %s\n' "$dir/appid-again.json" > "$dir/appid-again.txt"
"$game" --headless --data-dir "$dir/appid" --script "$dir/appid-first.txt" 2> /dev/null || fail "first launch failed"
"$game" --headless --frames 5 --data-dir "$dir/appid" --set application_id=com.example.other 2> /dev/null \
    || fail "the launch under another id failed"
"$game" --headless --data-dir "$dir/appid" --script "$dir/appid-again.txt" 2> "$dir/appid.err" || fail "third launch failed"
first=$(grep -o '"name": "Player [0-9]*"' "$dir/appid-first.json")
again=$(grep -o '"name": "Player [0-9]*"' "$dir/appid-again.json")
[ -n "$first" ] && [ "$first" = "$again" ] || fail "the profile changed: $first, then $again"
grep -q '"open_app": 2' "$dir/appid-again.json" || fail "the usual id's launches were not counted on"
grep -q "Data for UserData restored from" "$dir/appid.err" || fail "the player is not told: $(cat "$dir/appid.err")"
echo "script_run: ok"
