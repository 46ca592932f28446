#pragma once
// One level button: the level's saved progress as a bar and "cp/total", a made-up count of
// players online, and a click that starts the level through the scene transition. A remote key
// lets the remote configuration send the button to another scene.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class LevelSelectorUnit : public engine::Component {
public:
    std::string sceneName;
    engine::Ref<engine::Image> progress;  // a filled image
    engine::Ref<engine::Text> progressText;
    engine::Ref<engine::Text> onlineNumber;  // may be none
    std::string remoteValueKey;              // may be empty

    // The scene the button starts: the remote string under remoteValueKey, sceneName by default.
    std::string SceneName() const;
    void SetProgress(int curr, int total);
    // A whole number from min to max - 1 into the online label, when there is one.
    void RandomOnline(int min, int max);
    void OnClick();

    // A button on this object clicks through OnClick.
    void Awake() override;
};
