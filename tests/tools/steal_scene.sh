#!/bin/sh
# The steal mode from a fresh install, headless, as a player meets it: the first start writes
# 500 money and an empty room, the catwalk starts with four monsters, the tutorial starts at its
# first step and passes it once the player walks, a second start resumes at the saved step, and
# the state dump shows the mode. A save tampered with from outside starts over with 500. A rebirth
# through the buttons trades the cash and monsters for the next level and reloads the scene.
set -u
game="$1"
save="$2"
dir="$3"
rm -rf "$dir" && mkdir -p "$dir"
fail() { echo "steal_scene: $*" >&2; exit 1; }

printf 'wait 1\nstick 0 1\nwait 0.8\nstick 0 0\nwait 0.5\ndump %s\nquit\n' "$dir/first.json" > "$dir/walk.txt"
"$game" --headless --scene StealWorld --seed 3 --data-dir "$dir/data" --script "$dir/walk.txt" \
    --events "$dir/first.jsonl" || fail "the first run failed"
[ "$(grep -c '"event":"monster_spawn"' "$dir/first.jsonl")" -ge 4 ] || fail "the catwalk did not start with 4 monsters"
grep -q '"event":"tutorial_step","step":1' "$dir/first.jsonl" || fail "walking did not pass the first tutorial step"
grep -q '"money": 500' "$dir/first.json" || fail "the dump does not show the 500 starting money"
"$save" dump --data-dir "$dir/data" SmData > "$dir/record.json" || fail "no saved steal record"
grep -q '"money": 500' "$dir/record.json" || fail "the record does not hold 500: $(cat "$dir/record.json")"
grep -q '"tutorialStep": 1' "$dir/record.json" || fail "the record does not hold tutorial step 1"

printf 'wait 1\ndump %s\nquit\n' "$dir/second.json" > "$dir/look.txt"
"$game" --headless --scene StealWorld --seed 4 --data-dir "$dir/data" --script "$dir/look.txt" \
    --events "$dir/second.jsonl" || fail "the second run failed"
grep -q '"tutorialStep": 1' "$dir/second.json" || fail "the second start did not resume at step 1"
if grep -q '"event":"tutorial_step","step":1' "$dir/second.jsonl"; then fail "step 1 was done again"; fi

# A record file replaced from outside reads as a fresh record: 500 money again, nothing lost
# that the player could have kept.
key=$("$save" key SmData)
printf 'garbage' > "$dir/data/$key"
printf 'wait 1\ndump %s\nquit\n' "$dir/third.json" > "$dir/third.txt"
"$game" --headless --scene StealWorld --seed 5 --data-dir "$dir/data" --script "$dir/third.txt" \
    --events "$dir/third.jsonl" || fail "the run on a tampered record failed"
grep -q '"money": 500' "$dir/third.json" || fail "a tampered record did not start over with 500"
grep -q '"tutorialStep": 0' "$dir/third.json" || fail "a tampered record did not start the tutorial over"
# Rebirth through the real buttons: with the cash and the two monsters level 1 asks for, the
# rebirth trades them for 2,500 and level 1, and the scene loads again with the new multiplier.
# Ten minutes ago on the record's clock (100 ns ticks since year 1), so the start always shows
# the offline earnings first.
earlier=$(( ($(date +%s) - 600) * 10000000 + 621355968000000000 ))
printf '{"money": 200000, "rebirthLevel": 0, "weaponId": 0, "tutorialStep": 4, "fuseStartTime": 0, "monsters": [%s, %s]}\n' \
    "{\"id\": 8, \"slotId\": 0, \"inFuse\": false, \"lastTimeCollectMoney\": $earlier}" \
    "{\"id\": 9, \"slotId\": 1, \"inFuse\": false, \"lastTimeCollectMoney\": $earlier}" |
    "$save" write --data-dir "$dir/data" SmData > /dev/null || fail "cannot write the rebirth record"
printf 'wait 1\ntap SmUI/OfflineEarningsPopup/Root/Ok\nwait 0.8\ntap SmUI/SafeArea/Hud/ButtonGroup/Rebirth\nwait 0.8\ntap SmUI/RebirthPopup/Root/Go\nwait 3\ndump %s\nquit\n' \
    "$dir/reborn.json" > "$dir/rebirth.txt"
"$game" --headless --scene StealWorld --seed 6 --data-dir "$dir/data" --script "$dir/rebirth.txt" \
    --events "$dir/rebirth.jsonl" || fail "the rebirth run failed"
grep -q '"event":"rebirth","level":1,"money":2500,"multiplier":1.5' "$dir/rebirth.jsonl" || fail "no rebirth to level 1"
[ "$(grep -c '"event":"scene_loaded","scene":"StealWorld"' "$dir/rebirth.jsonl")" -eq 2 ] ||
    fail "the scene did not load again after the rebirth"
"$save" dump --data-dir "$dir/data" SmData > "$dir/reborn-record.json" || fail "no record after the rebirth"
grep -q '"rebirthLevel": 1' "$dir/reborn-record.json" || fail "the record is not at rebirth level 1"
grep -q '"monsters": \[\]' "$dir/reborn-record.json" || fail "the monsters were not traded in"
grep -q '"money": 2500' "$dir/reborn.json" || fail "the reloaded scene does not start with 2500"
echo "steal_scene: ok"
