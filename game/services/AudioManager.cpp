#include "game/services/AudioManager.h"

#include <string>
#include <vector>

#include "engine/audio/SoundManager.h"
#include "game/data/RefData.h"
#include "game/data/SettingData.h"

namespace {

float OnOff(bool enabled) {
    return enabled ? 1.0f : 0.0f;
}

}  // namespace

void AudioManager::SetMusic(bool enabled) {
    engine::SoundManager::SetCategoryVolume(engine::AudioCategory::Music, OnOff(enabled));
}

void AudioManager::SetSound(bool enabled) {
    engine::SoundManager::SetCategoryVolume(engine::AudioCategory::Sound, OnOff(enabled));
    engine::SoundManager::SetCategoryVolume(engine::AudioCategory::UISound, OnOff(enabled));
}

void AudioManager::Play(const std::string& audioClip, bool isUISound) {
    // Controllers pass clips that content may leave unset; that is silence, not an error.
    if (audioClip.empty()) return;
    if (isUISound)
        engine::SoundManager::PlayUISound(audioClip);
    else
        engine::SoundManager::PlaySound(audioClip);
}

void AudioManager::PlayAsMusic(const std::string& audioClip) {
    if (audioClip.empty()) return;
    engine::MusicOptions options;
    options.volume = 1;
    options.loop = true;
    options.stopOnSceneChange = true;
    engine::SoundManager::PlayMusic(audioClip, options);
}

void AudioManager::StopMusic() {
    engine::SoundManager::StopAllMusic();
}

void AudioManager::Install() {
    SettingData::audioSwitches = [](bool music, bool sound) {
        SetMusic(music);
        SetSound(sound);
    };
    // Every clip the game plays is named by the reference data: the mixer loads them all with
    // each scene, so none is read from disk in the middle of play.
    if (const RefData* ref = RefData::I()) {
        std::vector<std::string> clips;
        ref->audio.VisitFields([&clips](const char*, const std::string& clip) { clips.push_back(clip); });
        engine::SoundManager::SetSceneClips(std::move(clips));
    }
}
