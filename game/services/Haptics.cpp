/*
 * Checks the player's setting at every call, so changes apply at once.
 */
#include "game/services/Haptics.h"

#include "engine/core/Device.h"
#include "game/data/SettingData.h"

void Haptics::Vibrate() {
    if (SettingData::VibrationEnable()) engine::Device::Vibrate();
}
