#pragma once
// One entry of a skin list: the skin's picture, a lock while it is not owned, a "new" tag, and
// a click that selects it.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

class AvatarScrollUnit : public engine::Component {
public:
    engine::Ref<engine::Image> avatar;
    engine::Ref<engine::GameObject> lockIcon;
    engine::Ref<engine::GameObject> newTag;
    int ID = 0;
    std::function<void(int id)> onUnitSelected;

    bool Lock() const { return lockIcon && lockIcon->ActiveSelf(); }
    void SetLock(bool locked);
    bool NewTagShown() const { return newTag && newTag->ActiveSelf(); }
    void SetNewTag(bool shown);

    // The skin's id, its picture at its native size, and what a click calls.
    void Init(int id, const std::string& avatarSprite, std::function<void(int id)> onSelected);
    void OnClick();

    // A button on this object clicks through OnClick.
    void Awake() override;
};
