// Sections: start points | dealing | fading | symbols | the cycle | the level.
#include "game/parkour/variants/ColorBlockLevel.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Instantiate.h"
#include "engine/automation/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/parkour/ai/ColorBlockAIController.h"
#include "game/parkour/level/GameManager.h"
#include "game/parkour/variants/IColorBlockHud.h"
#include "game/services/InstanceColor.h"

using engine::Vector3;

namespace {

// A uniform Fisher-Yates shuffle on the engine's generator, so a seed deals the same boards.
template <class T>
void Shuffle(std::vector<T>& items) {
    // Position i swaps with any position from 0 to i, itself included; leaving i out would rule
    // out some orders. Lists of one or no items skip the loop.
    for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) {
        int j = engine::Random::Range(0, i + 1);
        std::swap(items[static_cast<size_t>(i)], items[static_cast<size_t>(j)]);
    }
}

}  // namespace

// ---- start points --------------------------------------------------------------------------

Vector3 ColorBlockLevel::GetRandomOffset() {
    // The start points are a snapshot of the cubes present at the first call, shuffled once. Later
    // calls walk through that list, so runners get different cubes until the index wraps.
    if (!randomStartPos) {
        randomStartPos.emplace();
        for (const engine::Ref<InstanceColor>& cube : cubes)
            if (cube) randomStartPos->push_back(GetPos(*cube));
        Shuffle(*randomStartPos);
    }
    if (randomStartPos->empty() || cubes.empty()) return {};
    // The index wraps first by the cubes left now, then by the snapshot's length. With 64 cubes
    // left of 100 snapshot points, index 70 gives point 6.
    size_t at = static_cast<size_t>(randomStartPosIndex) % cubes.size() % randomStartPos->size();
    ++randomStartPosIndex;
    return (*randomStartPos)[at];
}

// Compares squared distances, which give the same order without a square root. The result rests on
// correctPos, so it answers for the latest deal only.
std::optional<Vector3> ColorBlockLevel::GetNearestCorrectPos(const Vector3& characterPos) const {
    std::optional<Vector3> best;
    float bestSqr = 0;
    for (const Vector3& p : correctPos) {
        float dx = p.x - characterPos.x, dz = p.z - characterPos.z;
        float sqr = dx * dx + dz * dz;
        if (!best || sqr < bestSqr) {
            best = p;
            bestSqr = sqr;
        }
    }
    return best;
}

// ---- dealing -------------------------------------------------------------------------------

Vector3 ColorBlockLevel::GetPos(const InstanceColor& cube) {
    Vector3 p = cube.GetTransform().Position();
    return {p.x, 0, p.z};
}

// Leaves the cube's decal alone; RandomColor follows each call with ShowSymbol, which replaces or
// removes it.
void ColorBlockLevel::SetColor(InstanceColor& cube, const engine::Color& colour) {
    cube.instanceColor = colour;
    cube.fade = 1;
    cube.ApplyColor();
}

// Splits the board into safe, incorrect and border cubes for one cycle. The colour check comes
// first because the dealing below takes a remainder by the number of colours.
void ColorBlockLevel::RandomColor() {
    if (colors.empty()) {
        engine::Log::Error(NO_COLOURS);
        return;
    }
    size -= SHRINK_STEP;
    // Destroyed cubes go first, since the loops below dereference each entry without a check.
    std::erase_if(cubes, [](const engine::Ref<InstanceColor>& c) { return !c; });
    if (cubes.size() > SHRINK_ABOVE) {
        // The board is centred on the origin, so this is exactly its outer ring.
        float limit = scale * static_cast<float>(size) / 2;
        // Runs backwards so that an erase moves only entries already visited. With cubes 1 wide
        // and size going from 10 to 8, the limit is 4: centres at 4.5 are cut and those at 3.5
        // stay, so 100 cubes become 64.
        for (size_t i = cubes.size(); i-- > 0;) {
            InstanceColor& cube = *cubes[i];
            Vector3 p = cube.GetTransform().Position();
            if (std::fabs(p.x) > limit || std::fabs(p.z) > limit) {
                // A cut cube turns white and loses its symbol, so it matches no dealt colour while
                // it fades out with the incorrect ones.
                SetColor(cube, engine::Color::White());
                ShowSymbol(cube, -1);
                borderCubes.emplace_back(&cube);
                cubes.erase(cubes.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
    const int colorCount = static_cast<int>(colors.size());
    randomColorsIdx.resize(cubes.size());
    // Colours are handed out in turn and then shuffled, which keeps the shares even: 64 cubes and
    // 5 colours give four colours 13 cubes and the last one 12.
    for (size_t i = 0; i < cubes.size(); ++i) randomColorsIdx[i] = static_cast<int>(i) % colorCount;
    Shuffle(randomColorsIdx);
    // The safe colour is drawn from all colours, so with fewer cubes than colours it may be one
    // that no cube carries, and correctPos stays empty.
    correctColorIdx = engine::Random::Range(0, colorCount);
    incorrectCubes.clear();
    correctPos.clear();
    for (size_t i = 0; i < cubes.size(); ++i) {
        InstanceColor& cube = *cubes[i];
        int dealt = randomColorsIdx[i];
        SetColor(cube, colors[static_cast<size_t>(dealt)]);
        ShowSymbol(cube, dealt);
        if (dealt == correctColorIdx) {
            correctPos.push_back(GetPos(cube));
        } else {
            incorrectCubes.emplace_back(&cube);
        }
    }
}

// ---- fading --------------------------------------------------------------------------------

float ColorBlockLevel::FadeAt(float t) {
    // The curve itself gives about 0.999 at 0, so the start is set to exactly 1. It stays high for
    // long and then drops: about 0.97 at half time, 0.5 at 0.9 and 0 at 1. Later times count as 1.
    if (t <= 0) return 1;
    return 1 - std::pow(2.0f, FADE_STEEPNESS * (std::min(t, 1.0f) - 1));
}

void ColorBlockLevel::FadeIncorrectCubes(float fade) {
    for (auto* list : {&incorrectCubes, &borderCubes})
        for (engine::Ref<InstanceColor>& cube : *list)
            if (cube) SetFade(*cube, fade);
}

// Fades the cube and then the decal parts ShowSymbol stored for it. A cube without a symbol has no
// entry and is done after its own fade.
void ColorBlockLevel::SetFade(InstanceColor& cube, float fade) {
    cube.fade = fade;
    cube.ApplyColor();
    auto parts = symbolParts.find(&cube);
    if (parts == symbolParts.end()) return;
    for (engine::Ref<InstanceColor>& part : parts->second) {
        if (!part) continue;
        part->fade = fade;
        part->ApplyColor();
    }
}

// ---- symbols -------------------------------------------------------------------------------

void ColorBlockLevel::ShowSymbol(InstanceColor& cube, int colorIdx) {
    // Clears the old symbol before choosing the new one, so an index of -1 serves as plain
    // removal.
    auto old = symbolOf.find(&cube);
    if (old != symbolOf.end()) {
        // Hidden now, gone at the end of the frame: the new decal shows in its place at once.
        if (old->second) {
            old->second->SetActive(false);
            engine::Destroy(old->second.get());
        }
        symbolOf.erase(old);
    }
    symbolParts.erase(&cube);
    // A list of symbols shorter than the colours leaves the cubes of the remaining colours without
    // a decal.
    if (colorIdx < 0 || colorIdx >= static_cast<int>(symbols.size())) return;
    const engine::TemplateRef& decal = symbols[static_cast<size_t>(colorIdx)];
    if (!decal) return;
    engine::GameObject* made = engine::Instantiate(decal, &cube.GetTransform());
    if (!made) return;
    symbolOf[&cube] = made;
    std::vector<engine::Ref<InstanceColor>>& parts = symbolParts[&cube];
    // The parts are collected once here, so the fade, which runs every frame of the countdown,
    // need not search the decal's children.
    for (InstanceColor* part : made->GetComponentsInChildren<InstanceColor>(true)) parts.emplace_back(part);
}

std::string ColorBlockLevel::CorrectSymbolSprite() const {
    if (correctColorIdx < 0 || correctColorIdx >= static_cast<int>(symbolSprites.size())) return {};
    return symbolSprites[static_cast<size_t>(correctColorIdx)];
}

// ---- the cycle -----------------------------------------------------------------------------

void ColorBlockLevel::Start() {
    StartSequence(Cycle());
}

// Adds up frame times and refreshes the fade after each frame. The last frame may overshoot the
// end, but FadeAt caps the fraction at 1, so the fade ends at 0.
engine::Sequence ColorBlockLevel::Countdown(float seconds) {
    float elapsed = 0;
    FadeIncorrectCubes(FadeAt(0));
    while (elapsed < seconds) {
        co_await engine::NextFrame();
        elapsed += engine::Time::DeltaTime();
        FadeIncorrectCubes(FadeAt(elapsed / seconds));
    }
}

engine::Sequence ColorBlockLevel::Cycle() {
    // The cube width is taken in world scale, because RandomColor compares its limit with world
    // positions.
    scale = baseCube ? baseCube->GetTransform().LossyScale().x : 1;
    currFadeTime = fadeTime;
    // The level driver starts in the same frame, perhaps after this object: its finish and its
    // runners are there from the next frame on.
    co_await engine::NextFrame();
    // Checked once before the loop, so each cycle below can index the colours by the safe colour.
    if (colors.empty()) {
        engine::Log::Error(NO_COLOURS);
        Finish();
        co_return;
    }
    while (true) {
        // With a first countdown of 10 the cycles last 10, 9 and so on down to 3 seconds, which
        // makes eight; at 2 the level finishes without another deal.
        if (currFadeTime <= LAST_FADE_TIME) {
            Finish();
            co_return;
        }
        RandomColor();
        co_await engine::NextFrame();
        if (!LevelRunning()) {
            Finish();
            co_return;
        }
        // The HUD is looked up anew each cycle, and the cycle plays on without one.
        if (auto* hud = engine::FindObjectOfType<IColorBlockHud>()) {
            hud->SetCorrectSymbol(CorrectSymbolSprite());
            hud->SetCorrectColor(colors[static_cast<size_t>(correctColorIdx)],
                                 static_cast<float>(currFadeTime));
        }
        ++cyclesPlayed;
        engine::EventLog::Write(CYCLE_EVENT, {{"countdown", currFadeTime},
                                              {"safe", correctColorIdx},
                                              {"safe_cubes", static_cast<int>(correctPos.size())},
                                              {"cubes", static_cast<int>(cubes.size())}});
        // Runners are told only after the deal is complete, so a query for the nearest safe cube
        // already answers for the new colour.
        TellRunners();
        co_await Countdown(static_cast<float>(currFadeTime));

        // Incorrect cubes are only hidden, since they return for the next deal; border cubes have
        // left the board and are destroyed.
        for (engine::Ref<InstanceColor>& cube : incorrectCubes)
            if (cube) cube->GetGameObject().SetActive(false);
        for (size_t i = borderCubes.size(); i-- > 0;) {
            if (!borderCubes[i]) continue;
            // Both maps are keyed by the cube's address, so its entries must go before the cube
            // does; a later cube at the same address could otherwise find them.
            symbolOf.erase(borderCubes[i].get());
            symbolParts.erase(borderCubes[i].get());
            engine::Destroy(&borderCubes[i]->GetGameObject());
        }
        borderCubes.clear();
        if (!LevelRunning()) {
            Finish();
            co_return;
        }
        co_await engine::WaitSeconds(GAP_TIME);
        // Cubes must be active again before the next deal, because RandomColor recolours them but
        // does not activate them.
        for (engine::Ref<InstanceColor>& cube : incorrectCubes) {
            if (!cube) continue;
            cube->GetGameObject().SetActive(true);
            // Back as it was dealt: a board that ends here must not leave invisible floor.
            SetFade(*cube, 1);
        }
        --currFadeTime;
    }
}

// ---- the level -----------------------------------------------------------------------------

void ColorBlockLevel::TellRunners() {
    GameManager* level = GameManager::I();
    if (!level) return;
    // The cast gives null for an empty reference and for runners of another kind, so both are
    // skipped.
    for (engine::Ref<BaseAIController>& ai : level->AIs())
        if (auto* runner = dynamic_cast<ColorBlockAIController*>(ai.get())) runner->OnColorChange();
}

bool ColorBlockLevel::LevelRunning() const {
    GameManager* level = GameManager::I();
    // Without a GameManager the level counts as running, so the board cycles on its own.
    return !level || level->IsRunning();
}

void ColorBlockLevel::Finish() {
    if (GameManager* level = GameManager::I()) level->OnFinished(true);
}
