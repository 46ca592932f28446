#!/bin/sh
# Two headless runs of the demo with the same seed and script write the same events.
set -u
game="$1"
script="$2"
dir="$3"
rm -rf "$dir" && mkdir -p "$dir"
for run in a b; do
    "$game" --headless --scene EngineDemo --seed 11 --script "$script" --data-dir "$dir/data-$run" \
        --events "$dir/events-$run.jsonl" > "$dir/out-$run.txt" 2>&1 || { cat "$dir/out-$run.txt"; exit 1; }
done
# The data folder's path appears in one log line; everything else must match to the byte.
sed "s#$dir/data-a#DATA#g" "$dir/events-a.jsonl" > "$dir/a.jsonl"
sed "s#$dir/data-b#DATA#g" "$dir/events-b.jsonl" > "$dir/b.jsonl"
cmp "$dir/a.jsonl" "$dir/b.jsonl" || { diff "$dir/a.jsonl" "$dir/b.jsonl" | head -20; exit 1; }
grep -q '"event":"popup_open"' "$dir/a.jsonl" || { echo "the demo script did not open the popup"; exit 1; }
echo "same_seed_same_events: ok ($(wc -l < "$dir/a.jsonl") events)"
