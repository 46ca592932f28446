// The reference-data types that content files name, registered for the asset loader.
#include "engine/assets/ComponentRegistry.h"
#include "game/data/RefData.h"

REGISTER_ASSET_LOADER(RefData, &RefData::LoadAsset);

REGISTRATION_MODULE(RegisterGameDataTypes, RefData);
