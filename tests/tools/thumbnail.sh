#!/bin/sh
# hopscape-thumbnail as a person uses it: bad arguments are refused, a run writes one picture
# per skin (the set committed in content/textures/avatars/), two runs write the same bytes, and
# every skin's avatar names a committed picture.
# Arguments: the hopscape-thumbnail program, the content folder, a scratch folder.
# Exit 77 (skipped) when this machine cannot render offscreen.
set -eu

tool="$1"
content="$2"
dir="$3"
rm -rf "$dir"
mkdir -p "$dir"

fail() {
    echo "thumbnail: $*" >&2
    exit 1
}

# Bad input: exit 2, a message, and nothing written.
expect_refused() {
    set +e
    "$tool" "$@" > /dev/null 2> "$dir/err"
    rc=$?
    set -e
    [ "$rc" -eq 2 ] || fail "'$*': exit $rc, expected 2"
    [ -s "$dir/err" ] || fail "'$*': refused without a message"
}
expect_refused --content "$content"
expect_refused --out "$dir/bad" --size 8
expect_refused --out "$dir/bad" --size 64px
expect_refused --out "$dir/bad" --content "$dir/no-such-folder"
expect_refused --out "$dir/bad" --content "$content" --only NoSuchSkin
expect_refused --out "$dir/bad" --frobnicate
[ ! -e "$dir/bad" ] || fail "a refused run wrote pictures"

run() {
    set +e
    "$tool" --content "$content" --out "$1" > "$dir/out" 2> "$dir/err"
    rc=$?
    set -e
    if [ "$rc" -ne 0 ] && grep -q "cannot render on this machine" "$dir/err"; then
        echo "thumbnail: skipped: $(cat "$dir/err")"
        exit 77
    fi
    [ "$rc" -eq 0 ] || fail "run into $1: exit $rc: $(cat "$dir/err")"
}
run "$dir/a"
run "$dir/b"

committed="$content/textures/avatars"
(cd "$committed" && ls) > "$dir/committed.list"
(cd "$dir/a" && ls) > "$dir/written.list"
cmp -s "$dir/committed.list" "$dir/written.list" ||
    fail "written pictures differ from the committed set: $(diff "$dir/committed.list" "$dir/written.list" | tr '\n' ' ')
Regenerate from the repository root with: build/tools/thumbnail/hopscape-thumbnail --out content/textures/avatars"

for file in $(cat "$dir/written.list"); do
    cmp -s "$dir/a/$file" "$dir/b/$file" || fail "$file: two runs wrote different bytes"
    # PNG signature, then IHDR: 256 x 256, 8-bit RGBA.
    head=$(od -An -tx1 -N26 "$dir/a/$file" | tr -d ' \n')
    [ "$head" = "89504e470d0a1a0a0000000d4948445200000100000001000806" ] ||
        fail "$file: not a 256x256 RGBA PNG ($head)"
done

# Every avatar of the four skin lists is a committed picture.
grep -o '"avatar": *"[^"]*"' "$content/assets/RefData.json" | sed 's/.*"\([^"]*\)"$/\1/' > "$dir/avatars"
[ -s "$dir/avatars" ] || fail "no avatar found in RefData.json"
while read -r name; do
    [ -f "$content/textures/$name.png" ] || fail "avatar '$name' has no picture"
done < "$dir/avatars"

# The steal mode's monster icons: one committed picture per monster template SmRefData names.
set +e
"$tool" --content "$content" --monsters --size 128 --out "$dir/monsters" > "$dir/out" 2> "$dir/err"
rc=$?
set -e
[ "$rc" -eq 0 ] || fail "--monsters: exit $rc: $(cat "$dir/err")"
(cd "$dir/monsters" && ls) > "$dir/monsters.list"
(cd "$content/textures/monsters" && ls) > "$dir/monsters.committed"
cmp -s "$dir/monsters.list" "$dir/monsters.committed" ||
    fail "the monster icons differ from content/textures/monsters; from the repository root:" \
         "build/tools/thumbnail/hopscape-thumbnail --monsters --size 128 --out content/textures/monsters"
[ "$(wc -l < "$dir/monsters.list")" -eq 75 ] || fail "expected 75 monster icons (25 species in 3 looks)"

echo "thumbnail: $(wc -l < "$dir/written.list") pictures, deterministic; $(wc -l < "$dir/monsters.list") monster icons"
