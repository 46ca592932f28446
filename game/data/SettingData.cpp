#include "game/data/SettingData.h"

#include "engine/core/Prefs.h"

std::function<void(bool music, bool sound)> SettingData::audioSwitches;

namespace {

bool GetBool(const char* key, bool fallback) {
    return engine::Prefs::GetInt(key, fallback ? 1 : 0) > 0;
}
void SetBool(const char* key, bool value) {
    engine::Prefs::SetInt(key, value ? 1 : 0);
}

}  // namespace

bool SettingData::MusicEnable() {
    return GetBool("MusicEnable", true);
}
void SettingData::SetMusicEnable(bool value) {
    SetBool("MusicEnable", value);
}
bool SettingData::SoundEnable() {
    return GetBool("SoundEnable", true);
}
void SettingData::SetSoundEnable(bool value) {
    SetBool("SoundEnable", value);
}
bool SettingData::VibrationEnable() {
    return GetBool("VibrationEnable", true);
}
void SettingData::SetVibrationEnable(bool value) {
    SetBool("VibrationEnable", value);
}
int SettingData::ResetCamClickedNumber() {
    return engine::Prefs::GetInt("ResetCamClickedNumber", 0);
}
void SettingData::SetResetCamClickedNumber(int value) {
    engine::Prefs::SetInt("ResetCamClickedNumber", value);
}

void SettingData::Apply() {
    if (audioSwitches) audioSwitches(MusicEnable(), SoundEnable());
}
