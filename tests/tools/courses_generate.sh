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
    --owns "assets/AIBehavior_*" --owns "assets/Mat_Course*" || exit 1

# A copy of the committed levels, to break.
copy_content() {
    rm -rf "$1" && mkdir -p "$1" && cp -r "$content/scenes" "$content/assets" "$content/templates" "$1/"
}

# A route that asks for too long a jump is refused.
copy_content "$dir/bad"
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

"$python" "$tool" --check "$content" || fail "the committed routes fail the reach check"
echo "courses_generate: ok"
