#pragma once
// The icon group of the transition screen: a picture drawn at random from a list, and glow
// objects that shine while the screen covers the game.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

class LoadGroup : public engine::Component {
public:
    engine::Ref<engine::Image> icon;
    std::vector<std::string> sprites;                    // picture names; at least one
    std::vector<engine::Ref<engine::GameObject>> glows;  // on while the screen covers the game

    // Active: a new random picture first, then the glows on; inactive: the glows off.
    void SetGlow(bool active);

    void Awake() override;

private:
    void PickPicture();
};
