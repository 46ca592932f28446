#!/bin/sh
# The front-end generator: two runs give the same files, and every file it writes is committed
# as written, so the start-up and home scenes and the front-end popups never drift from it.
set -u
source_dir="$1"
dir="$2"
tool="$source_dir/tools/content/make_front_ui.py"
content="$source_dir/content"
rm -rf "$dir" && mkdir -p "$dir/a" "$dir/b"
fail() { echo "front_ui_generate: $*" >&2; exit 1; }

python3 "$tool" --out "$dir/a" || fail "the generator failed"
python3 "$tool" --out "$dir/b" || fail "the second run failed"
diff -r "$dir/a" "$dir/b" > "$dir/runs.diff" || fail "two runs differ: $(head -5 "$dir/runs.diff")"
count=0
for file in "$dir"/a/*/*.json; do
    relative=${file#"$dir/a/"}
    cmp -s "$file" "$content/$relative" || fail "content/$relative differs from the generator's output"
    count=$((count + 1))
done
[ "$count" -ge 14 ] || fail "only $count files written"
echo "front_ui_generate: ok ($count files)"
