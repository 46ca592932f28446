#pragma once
// The home scene's 3D preview character: the skin popup dresses it and moves it to the
// showing-off point of the tab on show. It is built when the home scene starts, wearing the
// player's skins, and stays hidden while no skin popup is open.
#include <array>
#include <optional>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"
#include "game/data/SkinType.h"
#include "game/lib/core/Singleton.h"
#include "game/skins/CharacterSkin.h"
#include "game/skins/SkinPartParents.h"

class HomeManager : public Bramble::Singleton<HomeManager> {
public:
    static constexpr float MOVE_TIME = 0.25f;  // seconds to reach a showing-off point

    // Where the preview stands for each skin tab (one object per kind, in kind order).
    SkinPartParents myCharacterShowoffPoints;
    engine::Ref<CharacterSkin> currentChar;
    std::array<engine::TweenPtr, 3> moveCharTweens;  // move, turn, scale
    engine::Vector3 offset;                          // zero until first needed

    // Dresses the preview in `allSkinId` (one id per kind), or in the worn skins without ids.
    // The same character only changes its parts; another one replaces the model in place.
    void CreateCharacter(std::optional<std::vector<int>> allSkinId = std::nullopt);
    // Shows the preview at the showing-off point of `kind`; hides it without a kind.
    void MoveBySkinPopup(std::optional<SkinType> kind);

    void Start() override;
    void OnDestroy() override;

private:
    void StopMoving();
};
