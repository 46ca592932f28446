#pragma once
// Once the remote configuration has fetched, asks the player to update when the remote switch
// "force_update_version" is on (as soon as a scene with popups is open), then goes away.
#include "engine/core/Component.h"

class ForceUpdateChecker : public engine::Component {
public:
    static constexpr const char* FORCE_UPDATE_KEY = "force_update_version";
    static constexpr float POLL_INTERVAL = 1;  // seconds between looks for the popup manager

    void Awake() override;
    void Start() override;

private:
    engine::Sequence Run();
};
