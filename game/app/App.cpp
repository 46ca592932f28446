#include "game/app/App.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/console/Console.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Text.h"
#include "game/data/RefData.h"
#include "game/data/SettingData.h"
#include "game/data/UserData.h"
#include "game/services/AudioManager.h"

void App::Init(const RefData& refData) {
    if (initialized) return;
    initialized = true;
    // The store refuses what it cannot read and says so; anything it still throws (a cipher
    // key it cannot make, a folder it cannot list) must not stop the game from starting.
    UserData* loaded = nullptr;
    try {
        loaded = &UserData::Load();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("The profile could not be loaded, starting with a fresh one: ") +
                           e.what());
        loaded = &UserData::UseDefault();
    }
    UserData& profile = *loaded;
    // The cheat flag is not stored: setting the name again recomputes it.
    profile.SetName(profile.Name());
    if (profile.EnableCheat()) CreateLog();
    SetFrameRateAndQualityLevel();
    refData.Init();
    // The start-up scene has no UI manager to connect the settings to the sound manager.
    AudioManager::Install();
    SettingData::textScale = [](float scale) { engine::Text::SetGlobalScale(scale); };
    SettingData::Apply();
    profile.Init(refData);
    try {
        profile.Save();
    } catch (const std::exception& e) {
        // A disk that cannot take the profile must not stop the game from starting.
        engine::Log::Exception(e);
    }
    if (startServices) startServices();
}

void App::SetFrameRateAndQualityLevel() {
    try {
        engine::Time::SetTargetFrameRate(FRAME_RATE);
        int memory = engine::Device::SystemMemorySize();
        if (memory <= NO_MEMORY_REPORT_MB) {
            // Nothing real reported: the defaults.
        } else if (memory < LOW_MEMORY_MB) {
            engine::Time::SetTargetFrameRate(LOW_MEMORY_FRAME_RATE);
            qualityLevel = 0;
            engine::QualitySettings::SetQualityLevel(qualityLevel, true);
        } else if (memory > HIGH_MEMORY_MB) {
            qualityLevel = 2;
            engine::QualitySettings::SetQualityLevel(qualityLevel, true);
        }
    } catch (const std::exception& e) {
        engine::Log::Exception(e);
    }
    ApplyQualitySetting();
}

void App::ApplyQualitySetting() {
    if (!engine::Settings::Has(QUALITY_SETTING)) return;
    try {
        int wanted = engine::Settings::GetInt(QUALITY_SETTING, qualityLevel);
        int level = std::clamp(wanted, 0, engine::QualitySettings::LEVEL_COUNT - 1);
        if (level != wanted)
            engine::Log::Warning(std::string("Quality level ") + std::to_string(wanted) +
                                 " does not exist; using " + std::to_string(level));
        qualityLevel = level;
        engine::QualitySettings::SetQualityLevel(qualityLevel, true);
    } catch (const std::exception& e) {
        engine::Log::Exception(e);
    }
}

void App::CreateLog() {
    engine::Log::SetEnabled(true);
    engine::Console::Init();
    debugConsole = true;
}

void App::SetActiveDebugConsole() {
    if (debugConsole) engine::Console::Toggle();
}

void App::Reset() {
    initialized = false;
    debugConsole = false;
    qualityLevel = engine::QualitySettings::DEFAULT_LEVEL;
    engine::QualitySettings::Reset();
}
