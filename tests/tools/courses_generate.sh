#!/bin/sh
# The course generator: two runs give the same files and they are the committed ones (so the
# levels never drift from their recipes), and every route's jumps stay within the character's
# reach, a check that must bite.
# Arguments: the Python interpreter, the repository root, a scratch folder.
set -u
python="$1"
source_dir="$2"
dir="$3"
tool="$source_dir/tools/content/make_courses.py"
content="$source_dir/content"
rm -rf "$dir" && mkdir -p "$dir"
fail() { echo "courses_generate: $*" >&2; exit 1; }

"$python" "$source_dir/tests/tools/generator_matches.py" --source "$source_dir" \
    --generator tools/content/make_courses.py --scratch "$dir/runs" \
    --owns "assets/AIBehavior_*" --owns "assets/Mat_Course*" --owns "textures/symbols/*" || exit 1

# A copy of the committed content, to break, whose level list keeps only LEVEL (the check
# measures the levels RefData lists).
copy_content() {
    rm -rf "$1" && mkdir -p "$1" && cp -r "$content/scenes" "$content/assets" "$content/templates" "$1/" &&
        "$python" - "$1" "$2" <<'PY'
import json, sys
path = sys.argv[1] + "/assets/RefData.json"
with open(path) as f:
    ref = json.load(f)
ref["levels"] = [level for level in ref["levels"] if level["sceneName"] == sys.argv[2]]
with open(path, "w") as f:
    json.dump(ref, f)
PY
}
# Sets COMPONENT.FIELD of the copy's player template to a JSON value ("null": leaves it out).
set_player_field() {
    "$python" - "$1/templates/Player.json" "$2" "$3" "$4" <<'PY'
import json, sys
path, kind, name, value = sys.argv[1:]
with open(path) as f:
    template = json.load(f)
fields = next(c for c in template["components"] if c["type"] == kind).setdefault("fields", {})
fields.pop(name, None) if value == "null" else fields.__setitem__(name, json.loads(value))
with open(path, "w") as f:
    json.dump(template, f)
PY
}

# A route that asks for too long a jump is refused.
copy_content "$dir/bad" CourseWorld || fail "could not copy the content"
"$python" - "$dir/bad" <<'PY' || fail "could not prepare the broken route"
import json, sys
path = sys.argv[1] + "/assets/AIBehavior_CourseWorld_1_1.json"
with open(path) as f:
    route = json.load(f)
jumps = [fp for fp in route["footprints"] if fp.get("isJump")]
jumps[0]["pos"][2] -= 4.0  # take off 4 m earlier: 4.7 m before the edge
with open(path, "w") as f:
    json.dump(route, f)
PY
"$python" "$tool" --check "$dir/bad" 2> "$dir/bad.err" && fail "a take-off 4.7 m before the edge passed the check"
grep -q "AIBehavior_CourseWorld_1_1: footprint 0: take-off" "$dir/bad.err" || fail "unexpected check output: $(cat "$dir/bad.err")"

# The reach is the player template's tuning, the numbers the game spawns the player with: a
# weaker jump there leaves SizeWorks' jumps out of reach, and a template without the tuning is
# refused rather than measured against numbers of the generator's own.
while read -r kind name value expect; do
    copy_content "$dir/tuning" SizeWorks || fail "could not copy the content"
    set_player_field "$dir/tuning" "$kind" "$name" "$value" || fail "could not set $kind.$name"
    "$python" "$tool" --check "$dir/tuning" 2> "$dir/tuning.err" && fail "$kind.$name $value passed the check"
    grep -q "$expect" "$dir/tuning.err" || fail "$kind.$name $value: unexpected check output: $(head -3 "$dir/tuning.err")"
done <<'CASES'
CharacterMotor jumpHeight 0.8 the player's jump (moveSpeed 7, jumpHeight 0.8, gravity -30, size 1) comes down
CharacterMotor moveSpeed 4 the player's jump (moveSpeed 4, jumpHeight 2, gravity -30, size 2.5) comes down
CharacterMotor gravity -100 the player's jump (moveSpeed 7, jumpHeight 2, gravity -100, size 2.5) comes down
CharacterMotor jumpHeight null templates/Player.json: CharacterMotor.jumpHeight is not set
CharacterMotor groundLayers 1 CharacterMotor.groundLayers leaves out layer 9
CharacterController radius 0 CharacterController.radius must be above 0
CASES

"$python" "$tool" --check "$content" || fail "the committed routes fail the reach check"
echo "courses_generate: ok"
