#pragma once
// The start-up scene's driver: it starts the application when its object is created and, two
// frames later, loads the home scene directly (the loading overlay covers that change).
#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"
#include "game/data/RefData.h"

class Startup : public engine::Component {
public:
    static constexpr int FRAMES_BEFORE_HOME = 2;

    engine::AssetRef<RefData> refData;

    void Awake() override;
    void Start() override;

private:
    engine::Sequence GoHome();
};
