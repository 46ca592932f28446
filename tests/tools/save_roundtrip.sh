#!/bin/sh
# hopscape-save as a person uses it: write a profile, read it back, and see a tampered file
# refused. Arguments: the hopscape-save program, a scratch data folder.
set -eu

tool="$1"
dir="$2"
rm -rf "$dir"
mkdir -p "$dir"
# A pinned device id keeps the run independent of this machine's identity.
printf '{"device.unique_id": "roundtrip-device"}\n' > "$dir/settings.json"

fail() {
    echo "save_roundtrip: $*" >&2
    exit 1
}

# No record yet: said so, exit 1.
if "$tool" dump --data-dir "$dir" UserData > "$dir/out" 2> "$dir/err"; then fail "dump of a missing record succeeded"; fi
grep -q "no stored UserData record" "$dir/err" || fail "missing record not reported: $(cat "$dir/err")"

# Bad input is refused with exit 2 and writes nothing.
set +e
echo '{"openApp": "many"}' | "$tool" write --data-dir "$dir" UserData > /dev/null 2> "$dir/err"
rc=$?
set -e
[ "$rc" -eq 2 ] || fail "mistyped record: exit $rc, expected 2"
grep -q "Member 'openApp'" "$dir/err" || fail "mistyped member not named: $(cat "$dir/err")"
set +e
echo '{"openApp": 3' | "$tool" write --data-dir "$dir" UserData > /dev/null 2>&1
rc=$?
"$tool" write --data-dir "$dir" NoSuchRecord < /dev/null > /dev/null 2>&1
rc_type=$?
set -e
[ "$rc" -eq 2 ] || fail "malformed JSON: exit $rc, expected 2"
[ "$rc_type" -eq 2 ] || fail "unknown type: exit $rc_type, expected 2"
key=$("$tool" key UserData)
[ ! -e "$dir/$key" ] || fail "a refused write left a record file"

# Write, keep a copy, write again, read back.
echo '{"openApp": 4, "name": "Roundtrip", "levels": [{"name": "Meadow", "cp": 2}]}' |
    "$tool" write --data-dir "$dir" UserData > /dev/null
cp "$dir/$key" "$dir/older-copy"
echo '{"openApp": 5, "name": "Roundtrip", "levels": [{"name": "Meadow", "cp": 3}]}' |
    "$tool" write --data-dir "$dir" UserData > /dev/null
"$tool" dump --data-dir "$dir" UserData > "$dir/out"
grep -q '"openApp": 5' "$dir/out" || fail "dump lost openApp: $(cat "$dir/out")"
grep -q '"cp": 3' "$dir/out" || fail "dump lost the checkpoint: $(cat "$dir/out")"

# An older copy put back is refused with the store's warning.
cp "$dir/older-copy" "$dir/$key"
warning="Data for UserData has been modified externally or is corrupted. Resetting to default."
set +e
"$tool" dump --data-dir "$dir" UserData > "$dir/out" 2> "$dir/err"
rc=$?
set -e
[ "$rc" -eq 1 ] || fail "older copy: exit $rc, expected 1"
grep -qxF "$warning" "$dir/err" || fail "older copy: no warning, got: $(cat "$dir/err")"

grep -q "was kept as $dir/$key.rejected-" "$dir/err" || fail "older copy: not said where it went: $(cat "$dir/err")"

# The refused file was set aside, and the tool lists it and brings it back.
"$tool" rejected --data-dir "$dir" UserData > "$dir/out"
grep -q "^$dir/$key.rejected-.*: reads on this device" "$dir/out" || fail "rejected: $(cat "$dir/out")"
echo '{"openApp": 9, "name": "Newer"}' | "$tool" write --data-dir "$dir" UserData > /dev/null
"$tool" restore --data-dir "$dir" UserData > "$dir/out" || fail "restore failed: $(cat "$dir/out")"
grep -q "^Restored UserData from $dir/$key.rejected-" "$dir/out" || fail "restore: $(cat "$dir/out")"
grep -q "^The record it replaced was kept as $dir/$key.rejected-" "$dir/out" || fail "restore: $(cat "$dir/out")"
"$tool" dump --data-dir "$dir" UserData > "$dir/out"
grep -q '"openApp": 4' "$dir/out" || fail "restore did not bring the older record back: $(cat "$dir/out")"
# A copy that is not there, or not ours, is refused with exit 1.
set +e
"$tool" restore --data-dir "$dir" UserData no-such-copy > /dev/null 2>&1
rc=$?
set -e
[ "$rc" -eq 1 ] || fail "restore of a missing copy: exit $rc, expected 1"

echo "save_roundtrip: ok"
