/*
 * Reads and writes each setting straight through the engine's preference store, so no setting is
 * cached here. The play aids are written through SetAid, which also moves a revision counter that
 * screens can compare; music, sound, vibration and the camera-reset count are written without it.
 * Two callbacks carry values out: the text scale goes out on every SetTextSize and on Apply, the
 * audio switches on Apply alone.
 */
#include "game/data/SettingData.h"

#include <algorithm>

#include "engine/core/Prefs.h"

std::function<void(bool music, bool sound)> SettingData::audioSwitches;
std::function<void(float scale)> SettingData::textScale;

namespace {

bool GetBool(const char* key, bool fallback) {
    return engine::Prefs::GetInt(key, fallback ? 1 : 0) > 0;
}
void SetBool(const char* key, bool value) {
    engine::Prefs::SetInt(key, value ? 1 : 0);
}

// Starts at 0 in each run and is not stored, so only a difference between two readings means
// anything. It moves on every SetAid call, even when the value written equals the stored one.
int revision = 0;
void SetAid(const char* key, int value) {
    engine::Prefs::SetInt(key, value);
    ++revision;
}

}  // namespace

bool SettingData::GhostEnable() {
    return GetBool("GhostEnable", false);
}
void SettingData::SetGhostEnable(bool value) {
    SetAid("GhostEnable", value ? 1 : 0);
}
bool SettingData::DeathReplayEnable() {
    return GetBool("DeathReplayEnable", false);
}
void SettingData::SetDeathReplayEnable(bool value) {
    SetAid("DeathReplayEnable", value ? 1 : 0);
}
int SettingData::ControlSize() {
    // Clamped on reading as well as on writing, so a stored number outside the range cannot reach
    // the layout: 300 reads as 150, and 10 as 75.
    return std::clamp(engine::Prefs::GetInt("ControlSize", 100), CONTROL_SIZE_MIN, CONTROL_SIZE_MAX);
}
void SettingData::SetControlSize(int percent) {
    SetAid("ControlSize", std::clamp(percent, CONTROL_SIZE_MIN, CONTROL_SIZE_MAX));
}
int SettingData::ControlOpacity() {
    // The lower bound keeps the controls visible: a stored 0 reads as 20.
    return std::clamp(engine::Prefs::GetInt("ControlOpacity", 100), CONTROL_OPACITY_MIN, 100);
}
void SettingData::SetControlOpacity(int percent) {
    SetAid("ControlOpacity", std::clamp(percent, CONTROL_OPACITY_MIN, 100));
}
bool SettingData::LeftHanded() {
    return GetBool("LeftHanded", false);
}
void SettingData::SetLeftHanded(bool value) {
    SetAid("LeftHanded", value ? 1 : 0);
}
bool SettingData::FloatingJoystick() {
    // Unlike the other on/off play aids, this one is on when nothing has been stored.
    return GetBool("FloatingJoystick", true);
}
void SettingData::SetFloatingJoystick(bool value) {
    SetAid("FloatingJoystick", value ? 1 : 0);
}
int SettingData::TextSize() {
    return engine::Prefs::GetInt("TextSize", TEXT_SIZE_NORMAL) == TEXT_SIZE_LARGE ? TEXT_SIZE_LARGE
                                                                                  : TEXT_SIZE_NORMAL;
}
void SettingData::SetTextSize(int percent) {
    // Only an exact 125 selects the large size; 110 or 130 is stored as 100.
    SetAid("TextSize", percent == TEXT_SIZE_LARGE ? TEXT_SIZE_LARGE : TEXT_SIZE_NORMAL);
    // Reads the size back instead of using the argument, so the UI gets the normalised value: 1.25
    // for large, 1 for anything else. The store must therefore be written first.
    if (textScale) textScale(static_cast<float>(TextSize()) / 100.0f);
}
bool SettingData::ReducedMotion() {
    return GetBool("ReducedMotion", false);
}
void SettingData::SetReducedMotion(bool value) {
    SetAid("ReducedMotion", value ? 1 : 0);
}
int SettingData::Revision() {
    return revision;
}

namespace {}  // namespace

bool SettingData::MusicEnable() {
    return GetBool("MusicEnable", true);
}
void SettingData::SetMusicEnable(bool value) {
    // Stores the choice only; audioSwitches hears of it at the next Apply.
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

// Each callback is tested on its own, so Apply can run when just one of them, or neither, has been
// set.
void SettingData::Apply() {
    if (audioSwitches) audioSwitches(MusicEnable(), SoundEnable());
    if (textScale) textScale(static_cast<float>(TextSize()) / 100.0f);
}
