#!/bin/sh
# The front end as a player meets it, headless and driven by scripts: the first and second
# launch with the player's name and the daily gift, a finished level's button, one scene change
# at a time, the frame rate and quality by memory, the connectivity check, the name filter, the
# hidden entry's ten taps, a skin unlocked by video, the seventh gift, and a skin pick-up in a
# level. Arguments: hopscape, hopscape-save, a scratch folder.
set -u
game="$1"
save="$2"
dir="$3"
rm -rf "$dir" && mkdir -p "$dir"
status=0
fail() {
    echo "front_end: $*" >&2
    status=1
}

# run NAME [OPTIONS...] < script: a headless run with its own events file; the data folder is
# $data (set before the call). Output goes to $dir/NAME.out.
run() {
    name="$1"
    shift
    cat > "$dir/$name.txt"
    "$game" --headless --data-dir "$data" --script "$dir/$name.txt" --events "$dir/$name.jsonl" "$@" \
        > "$dir/$name.out" 2>&1
    code=$?
    [ "$code" -eq 0 ] || fail "$name: exit $code: $(tail -3 "$dir/$name.out")"
}

# check NAME PYTHON: runs a Python expression over the dump $dir/NAME.json (as `d`) and the
# events $dir/NAME.jsonl (as `ev`, a list of dicts); fails with NAME when it is false.
check() {
    python3 - "$dir/$1.json" "$dir/$1.jsonl" "$2" <<'EOF' || fail "$1: $2"
import json, sys
d = json.load(open(sys.argv[1])) if sys.argv[1] and __import__("os").path.exists(sys.argv[1]) else {}
ev = [json.loads(line) for line in open(sys.argv[2])]
def events(name, **match):
    return [e for e in ev if e.get("event") == name and all(e.get(k) == v for k, v in match.items())]
def skin(kind):
    return next(s for s in d["profile"]["skins"] if s["kind"] == kind)
ok = eval(sys.argv[3])
if not ok:
    print("  dump:", json.dumps({k: d.get(k) for k in ("profile", "popups", "home", "app")})[:1500], file=sys.stderr)
sys.exit(0 if ok else 1)
EOF
}

HOME_UI=HomeCanvas/SafeArea/HomeUI
MAIN=$HOME_UI/LevelList/MainMenu

# 1. First launch: the player is named "Player NNNNN"; the gift waits for the second home visit
#    and opens 0.75 s after it starts.
data="$dir/data-first"
run first <<EOF
wait 12.5
dump $dir/first.json
tap $MAIN/LavaCard
wait 0.5
tap $HOME_UI/LevelList/LavaMenu/Level0
wait 2
tap LevelUI/SafeArea/InGameUI/SettingsButton
wait 0.5
tap LevelUI/SettingPopup/Root/Body/HomeButton
wait 3
EOF
check first "__import__('re').fullmatch(r'Player [0-9]{5}', d['profile']['name']) and d['profile']['open_app'] == 1"
check first "d['popups'] == [] and d['scene'] == 'Home' and d['index'] == 1"
check first "len(events('home_start')) == 2"
check first "[e['frame'] for e in events('popup_open', type='MysteryPopup')] == [events('home_start', count=2)[0]['frame'] + 45]"

# 2. Second launch: the gift opens 0.75 s after the first home start.
run second <<EOF
wait 2
dump $dir/second.json
EOF
check second "d['profile']['open_app'] == 2"
check second "[e['frame'] for e in events('popup_open', type='MysteryPopup')] == [events('home_start', count=1)[0]['frame'] + 45]"
check second "[p['type'] for p in d['popups']] == ['MysteryPopup']"

# 3. A finished level shows total/total on its button back home.
data="$dir/data-finish"
run finish <<EOF
wait 12.5
tap $MAIN/Level1
wait 1.6
autopilot on
wait 80
tap LevelUI/EndGamePopup/Root/HomeButton
wait 3
dump $dir/finish.json
EOF
check finish "events('level_end', scene='EscapeRooftops', victory=True)"
check finish "[b['progress'] for b in d['home']['level_buttons'] if b['scene'] == 'EscapeRooftops' and 'MainMenu' in b['path']] == ['16/16']"

# 4. Two quick scene-change requests load one scene.
data="$dir/data-twice"
run twice <<EOF
wait 12.5
tap $MAIN/Level0
tap $MAIN/Level1
wait 3
dump $dir/twice.json
EOF
check twice "len(events('level_selected')) == 2 and len(events('scene_transition')) == 1"
check twice "[e['scene'] for e in events('scene_loaded')] == ['Startup', 'Home', 'CourseWorld'] and d['scene'] == 'CourseWorld'"

# 5. Frame rate and quality from the device's memory.
for row in "10 60 1" "2199 30 0" "2200 60 1" "8800 60 1" "8801 60 2"; do
    set -- $row
    data="$dir/data-memory"
    run "memory$1" --set device.memory_mb="$1" <<EOF
frames 5
dump $dir/memory$1.json
EOF
    check "memory$1" "d['app']['target_frame_rate'] == $2 and d['app']['quality'] == $3"
done

# 6. Connectivity: the game's own loopback endpoint answers 204; a server answering 500, or no
#    reachability, opens the no-connection popup, and closing it checks again.
data="$dir/data-net-ok"
run net_ok <<EOF
wait 12.5
dump $dir/net_ok.json
EOF
check net_ok "events('internet_ok') and not events('no_internet') and d['popups'] == []"
python3 - "$dir/port" <<'EOF' &
import http.server, sys
class Broken(http.server.BaseHTTPRequestHandler):
    def do_HEAD(self):
        self.send_response(500)
        self.end_headers()
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(("127.0.0.1", 0), Broken)
open(sys.argv[1], "w").write(str(server.server_port))
server.serve_forever()
EOF
server=$!
for i in 1 2 3 4 5 6 7 8 9 10; do [ -s "$dir/port" ] && break; sleep 0.2; done
data="$dir/data-net-500"
run net_500 --set connectivity_url="http://127.0.0.1:$(cat "$dir/port")/generate_204" <<EOF
wait 12.5
dump $dir/net_500.json
tap HomeCanvas/NoInternetPopup/Root/RetryButton
await no_internet 2 20
wait 1
EOF
kill "$server" 2>/dev/null
check net_500 "[p['type'] for p in d['popups']] == ['NoInternetPopup'] and events('no_internet')[0]['reason'].startswith('ProtocolError')"
check net_500 "len(events('no_internet')) == 2 and len(events('popup_open', type='NoInternetPopup')) == 2"
data="$dir/data-net-none"
run net_none --set device.reachability=none <<EOF
wait 12.5
dump $dir/net_none.json
EOF
check net_none "events('no_internet', reason='not reachable') and [p['type'] for p in d['popups']] == ['NoInternetPopup']"

# 7. The name filter: typing Ab-c d_9! keeps Ab-c d_9, and Save stores it.
data="$dir/data-name"
{
    echo "wait 12.5"
    echo "tap $HOME_UI/ProfileButton"
    echo "wait 0.5"
    echo "tap HomeCanvas/ProfilePopup/Root/Card/Me/NameInput"
    for i in 1 2 3 4 5 6 7 8 9 10 11 12; do echo "key Backspace"; done
    echo "text Ab-c d_9!"
    echo "tap HomeCanvas/ProfilePopup/Root/Card/SaveButton"
    echo "wait 0.5"
    echo "dump $dir/name.json"
} > "$dir/name.src"
run name < "$dir/name.src"
check name "d['profile']['name'] == 'Ab-c d_9' and d['popups'] == []"

# 8. The hidden entry: nine quick taps and a pause do not reveal it (the next tap counts as the
#    first); ten quick taps do.
data="$dir/data-taps"
{
    echo "wait 12.5"
    echo "tap $HOME_UI/SettingsButton"
    echo "wait 0.5"
    for i in 1 2 3 4 5 6 7 8 9; do echo "tap HomeCanvas/SettingPopup/Root/Body/Ribbon/Title"; done
    echo "wait 0.3"
    echo "dump $dir/taps.json"
    for i in 1 2 3 4 5 6 7 8 9 10; do echo "tap HomeCanvas/SettingPopup/Root/Body/Ribbon/Title"; done
    echo "wait 0.2"
} > "$dir/taps.src"
run taps < "$dir/taps.src"
check taps "len(events('cheat_input_shown')) == 0 or events('cheat_input_shown')[0]['frame'] > events('dump')[0]['frame']"
check taps "len(events('cheat_input_shown')) == 1"

# 9. A skin unlocked by video is owned and worn; the shop reopened starts on the Character tab.
data="$dir/data-skin"
run skin --set test_reward=true <<EOF
wait 12.5
tap $HOME_UI/SkinButton
wait 0.5
tap HomeCanvas/SkinPopup/Root/Shop/ScrollCharacter/Content/Skin3
wait 0.3
tap HomeCanvas/SkinPopup/Root/Actions/UnlockButton
wait 0.3
tap HomeCanvas/SkinPopup/Root/Shop/Tabs/TabBackpack
wait 0.3
tap HomeCanvas/SkinPopup/Root/CloseButton
wait 0.5
tap $HOME_UI/SkinButton
wait 0.5
dump $dir/skin.json
EOF
check skin "skin('Character')['worn'] == 3 and 3 in skin('Character')['owned']"
check skin "[e['kind'] for e in events('skin_tab')] == ['Character', 'Backpack', 'Character']"

# 10. The seventh claim gives character 8, and the gift button is gone for good.
"$save" dump --data-dir "$data" UserData > "$dir/profile.json" || fail "no profile to edit"
python3 - "$dir/profile.json" <<'EOF'
import json, sys
p = json.load(open(sys.argv[1]))
p["dailyIndex"] = 6
p["claimDaily"] = 0
json.dump(p, open(sys.argv[1], "w"))
EOF
"$save" write --data-dir "$data" UserData < "$dir/profile.json" > /dev/null || fail "profile not written"
# A later launch offers the gift 0.75 s into home, under the loading overlay until it goes.
run seventh <<EOF
wait 12.5
tap HomeCanvas/MysteryPopup/Root/Board/ClaimButton
wait 0.5
dump $dir/seventh.json
EOF
check seventh "events('daily_gift', day=7, kind='Character', id=8) and 8 in skin('Character')['owned']"
check seventh "d['profile']['daily_index'] == 7 and not d['home']['gift_button']"
check seventh "[p['type'] for p in d['popups']] == ['MysteryPopup', 'UnlockSkinPopup']"

# 11. A skin pick-up in a level opens the single-skin popup; taken with a video, it is worn.
data="$dir/data-pickup"
run pickup --scene CourseWorld --autopilot --set autopilot.offers=accept --set test_reward=true <<EOF
wait 40
dump $dir/pickup.json
EOF
check pickup "events('popup_open', type='UnlockSkinPopup') and events('skin_unlocked')"
check pickup "skin(events('skin_unlocked')[0]['kind'])['worn'] == events('skin_unlocked')[0]['id']"

[ "$status" -eq 0 ] && echo "front_end: ok"
exit $status
