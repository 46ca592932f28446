#include "game/app/App.h"

#include <exception>

#include "engine/console/Console.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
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
    UserData& profile = UserData::Load();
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
        if (memory <= NO_MEMORY_REPORT_MB) return;
        if (memory < LOW_MEMORY_MB) {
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
