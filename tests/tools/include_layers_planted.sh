#!/bin/sh
# The include check refuses what a newcomer might write: gameplay reaching the interface, the
# engine reaching the game, a third-party header in gameplay. Each is planted in a scratch tree
# and must be reported with its rule; a clean tree must pass.
set -u
checker="$1"
dir="$2"
rm -rf "$dir" && mkdir -p "$dir/game/parkour/motor" "$dir/game/ui/popups" "$dir/engine/physics" "$dir/game/steal"
fail() { echo "include_layers_planted: $*" >&2; exit 1; }

echo '#include "game/ui/popups/PopupManager.h"' > "$dir/game/ui/popups/PopupManager.h"
echo '#include "game/parkour/motor/CharacterMotor.h"' > "$dir/game/ui/popups/UsesMotor.cpp"
python3 "$checker" --root "$dir" > "$dir/clean.txt" || fail "a clean tree was refused: $(cat "$dir/clean.txt")"

echo '#include "game/ui/popups/PopupManager.h"' > "$dir/game/parkour/motor/CharacterMotor.cpp"
echo '#include "game/data/RefData.h"' > "$dir/engine/physics/World.cpp"
echo '#include <nlohmann/json.hpp>' > "$dir/game/parkour/motor/Tuning.cpp"
echo '#include "game/parkour/motor/CharacterMotor.h"' > "$dir/game/steal/SmMotor.cpp"
if python3 "$checker" --root "$dir" > "$dir/planted.txt"; then
    fail "planted includes passed: $(cat "$dir/planted.txt")"
fi
for rule in "CharacterMotor.cpp:1: includes game/ui/popups/PopupManager.h: gameplay never includes the interface" \
            "World.cpp:1: includes game/data/RefData.h: the engine never includes the game" \
            "Tuning.cpp:1: includes <nlohmann/json.hpp>: third-party libraries" \
            "SmMotor.cpp:1: includes game/parkour/motor/CharacterMotor.h: the parkour and steal modes never include each other"; do
    grep -qF "$rule" "$dir/planted.txt" || fail "not reported: $rule (got: $(cat "$dir/planted.txt"))"
done
echo "include_layers_planted: every planted include was refused with its rule"
