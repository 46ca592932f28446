#include "game/app/TypeRegistration.h"

#include "game/data/GameDataTypes.h"

void RegisterAllTypes() {
    // One line per library that registers types; each call is idempotent.
    RegisterGameDataTypes();
}
