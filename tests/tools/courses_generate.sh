#!/bin/sh
# The course generator: two runs give the same files, the files match content/ (so the levels
# never drift from their recipes), and every route's jumps stay within the character's reach.
set -u
source_dir="$1"
dir="$2"
tool="$source_dir/tools/content/make_courses.py"
content="$source_dir/content"
rm -rf "$dir" && mkdir -p "$dir/a" "$dir/b"
fail() { echo "courses_generate: $*" >&2; exit 1; }

python3 "$tool" --out "$dir/a" || fail "the generator failed"
python3 "$tool" --out "$dir/b" || fail "the second run failed"
diff -r "$dir/a" "$dir/b" > "$dir/runs.diff" || fail "two runs differ: $(head -5 "$dir/runs.diff")"

# Every file the generator writes is committed as written. RefData and the build list carry
# other keys too: only the level list and the level scenes' place in the build list are ours.
for sub in scenes assets templates textures/symbols; do
    for file in "$dir/a/$sub"/*.json "$dir/a/$sub"/*.png; do
        [ -e "$file" ] || continue
        name=$(basename "$file")
        [ "$sub/$name" = "assets/RefData.json" ] && continue
        cmp -s "$file" "$content/$sub/$name" || fail "content/$sub/$name differs from the generator's output"
    done
done
python3 - "$dir/a" "$content" <<'EOF' || fail "the level list or the build list differs from the generator's output"
import json, sys
made, content = sys.argv[1], sys.argv[2]
def read(root, path):
    with open(root + "/" + path) as f:
        return json.load(f)
if read(made, "assets/RefData.json")["levels"] != read(content, "assets/RefData.json")["levels"]:
    sys.exit("RefData.json: levels")
if read(made, "build_list.json") != read(content, "build_list.json"):
    sys.exit("build_list.json")
EOF

# A route that asks for too long a jump is refused: the check itself must bite.
cp -r "$dir/a" "$dir/bad"
python3 - "$dir/bad" <<'EOF' || fail "could not prepare the broken route"
import json, sys
path = sys.argv[1] + "/assets/AIBehavior_CourseWorld_1_1.json"
with open(path) as f:
    route = json.load(f)
jumps = [fp for fp in route["footprints"] if fp.get("isJump")]
jumps[0]["pos"][2] -= 4.0  # take off 4 m earlier: 4.7 m before the edge
with open(path, "w") as f:
    json.dump(route, f)
EOF
python3 "$tool" --check "$dir/bad" 2> "$dir/bad.err" && fail "a take-off 4.7 m before the edge passed the check"
grep -q "AIBehavior_CourseWorld_1_1: footprint 0: take-off" "$dir/bad.err" || fail "unexpected check output: $(cat "$dir/bad.err")"

python3 "$tool" --check "$content" || fail "the committed routes fail the reach check"
echo "courses_generate: ok"
