#include "game/parkour/obstacles/Obj_Breakable.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TweenAnimation.h"
#include "game/lib/core/ExtensionMethods.h"
#include "game/parkour/obstacles/RendererLookup.h"

using engine::Vector3;

int Obj_Breakable::PieceCount(float xScale, float zScale) {
    if (!(xScale > 0) || !std::isfinite(zScale / xScale)) return 0;
    // Halves go to the even neighbour (the default rounding mode), as the plank's designers expect.
    double n = std::nearbyint(static_cast<double>(zScale) / xScale);
    if (n < 0) return 0;
    return n > MAX_PIECES ? MAX_PIECES : static_cast<int>(n);
}

void Obj_Breakable::Awake() {
    rend = FindMeshRenderer(GetGameObject());
    col = GetComponent<engine::Collider>();
}

void Obj_Breakable::Start() {
    if (!breakPiece || broken) return;
    Vector3 scale = GetTransform().LocalScale();
    int n = PieceCount(scale.x, scale.z);
    kept.reserve(static_cast<size_t>(n));
    pieces.reserve(static_cast<size_t>(n));
    const float ratio = scale.x / scale.z;
    for (int i = 0; i < n; ++i) {
        engine::GameObject* piece = engine::Instantiate(breakPiece, &GetTransform());
        if (!piece) break;
        // The piece's animation is built here, where the break puts the piece, and stopped at
        // once: each break then rebuilds it in the room the last one left, so the first break
        // in play asks for none (the pose it starts from is the same either way).
        Place(*piece, i, n, ratio);
        if (auto* anim = piece->GetComponent<engine::TweenAnimation>()) {
            anim->Rebuild();
            if (anim->Tween()) anim->Tween()->Kill();
        }
        piece->SetActive(false);
        kept.emplace_back(piece);
    }
}

void Obj_Breakable::OnHit(CharacterMotor&, const engine::ControllerHit&) {
    if (broken) return;
    Break();
}

void Obj_Breakable::Place(engine::GameObject& piece, int i, int n, float ratio) {
    piece.GetTransform().SetLocalPosition(Vector3(0, 0, ratio * (i - (n - 1) / 2.0f)));
    piece.GetTransform().SetLocalRotation(engine::Quaternion::Identity());
    piece.GetTransform().SetLocalScale(Vector3(1, 1, ratio));
}

void Obj_Breakable::Break() {
    broken = true;
    if (rend) rend->SetEnabled(false);
    if (col) col->SetEnabled(false);

    Vector3 scale = GetTransform().LocalScale();
    int n = PieceCount(scale.x, scale.z);
    if (n > 0 && !breakPiece) engine::Log::Warning("Obj_Breakable: no break piece on " + Name());
    bool keptFit = static_cast<int>(kept.size()) == n &&
                   std::all_of(kept.begin(), kept.end(), [](const auto& piece) { return bool(piece); });
    if (breakPiece && keptFit) {
        float ratio = scale.x / scale.z;  // one piece's length in the plank's space
        for (int i = 0; i < n; ++i) {
            engine::GameObject& piece = *kept[static_cast<size_t>(i)];
            Place(piece, i, n, ratio);
            piece.SetActive(true);
            // The piece's own animation (it shrinks away) plays from its start, as on a new piece.
            if (auto* anim = piece.GetComponent<engine::TweenAnimation>()) anim->Rebuild();
            pieces.push_back(kept[static_cast<size_t>(i)]);
        }
    } else if (breakPiece) {
        float ratio = scale.x / scale.z;
        for (int i = 0; i < n; ++i) {
            engine::GameObject* piece = engine::Instantiate(breakPiece, &GetTransform());
            if (!piece) break;
            Place(*piece, i, n, ratio);
            pieces.emplace_back(piece);
        }
    }
    Bramble::ExtensionMethods::Delay(this, recoveryTime, [this] { Recover(); });
}

void Obj_Breakable::Recover() {
    for (auto& piece : pieces) {
        if (!piece) continue;
        bool isKept = std::any_of(kept.begin(), kept.end(), [&](const auto& k) { return k == piece; });
        if (isKept) {
            piece->SetActive(false);
        } else {
            engine::Destroy(piece.get());
        }
    }
    pieces.clear();
    if (rend) rend->SetEnabled(true);
    if (col) col->SetEnabled(true);
    broken = false;
}
