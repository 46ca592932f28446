#pragma once
// The colour-block level: a square board of cubes centred on the world origin. Each cycle deals
// every cube a colour (each colour to equally many cubes, give or take one) and names one the
// safe colour; while the countdown runs the other cubes fade out, then they vanish for 3 s and
// drop whoever stands on them. The countdown is one second shorter every cycle, and while the
// board holds more than 20 cubes it loses its outer ring each deal. When the countdown would
// come down to 2 s everyone still standing wins.
//
// Every cube of a colour also carries that colour's symbol (a decal on its top face), and the
// HUD shows the safe colour's symbol next to the swatch, so players who cannot tell the colours
// apart play by shape.
//
// Cycle: deal -> countdown (fade) -> gap (cubes hidden, 3 s) -> deal ...; it ends in a finish
// with everyone, at once when the level has stopped running.
//
// Sections: constants | settings | state | operations | engine hooks | internals.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/TemplateRef.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/seq/Sequence.h"
#include "game/parkour/ai/IColorBlockBoard.h"

class GameManager;
class InstanceColor;

class ColorBlockLevel : public engine::Component, public IColorBlockBoard {
public:
    // --- constants ---
    static constexpr int LAST_FADE_TIME = 2;     // a countdown this short is not played: the level ends
    static constexpr int SHRINK_STEP = 2;        // cubes off the side length each deal
    static constexpr size_t SHRINK_ABOVE = 20;   // boards of more cubes lose their outer ring
    static constexpr float GAP_TIME = 3;         // s the faded cubes stay away
    static constexpr float FADE_STEEPNESS = 10;  // the fade's exponential ease-in
    static constexpr const char* CYCLE_EVENT = "color_cycle";  // the events file, at each countdown
    static constexpr const char* NO_COLOURS = "ColorBlockLevel has no colours to deal";

    // --- settings (set in the level) ---
    int fadeTime = 10;                              // countdown of the first cycle, s
    int size = 10;                                  // side length in cubes; two less each deal
    engine::Ref<InstanceColor> baseCube;            // its X scale is the cube width
    std::vector<engine::Color> colors;              // dealt to the cubes
    std::vector<engine::Ref<InstanceColor>> cubes;  // the cubes still in the board
    // The decal on a cube of each colour and the HUD's picture of it, parallel to `colors`.
    std::vector<engine::TemplateRef> symbols;
    std::vector<std::string> symbolSprites;

    // --- state ---
    std::optional<std::vector<engine::Vector3>> randomStartPos;  // shuffled start points, made on first use
    float scale = 1;                                             // cube width, read at start
    int currFadeTime = 0;                                        // this cycle's countdown, s
    int correctColorIdx = 0;                                     // this cycle's safe colour in `colors`
    std::vector<engine::Ref<InstanceColor>> incorrectCubes;      // this cycle's cubes of other colours
    std::vector<engine::Vector3> correctPos;                     // (x, 0, z) of this cycle's safe cubes
    std::vector<engine::Ref<InstanceColor>> borderCubes;         // cubes cut off the board this deal
    std::vector<int> randomColorsIdx;  // colour dealt to each cube, parallel to `cubes`
    int randomStartPosIndex = 0;       // next start point to hand out
    int cyclesPlayed = 0;              // countdowns started

    // --- operations ---
    // The next start point for a runner: (x, 0, z) of a board cube, in a shuffled order.
    engine::Vector3 GetRandomOffset() override;
    // The safe cube nearest to `characterPos` on the ground plane (the first on a tie); none
    // when the safe colour has no cube this cycle.
    std::optional<engine::Vector3> GetNearestCorrectPos(const engine::Vector3& characterPos) const override;
    // Deals a new cycle's colours and cuts the outer ring off a board of more than 20 cubes.
    void RandomColor();
    // Sets `fade` on this cycle's cubes of other colours, then on the cut-off ones.
    void FadeIncorrectCubes(float fade);
    // Tints the cube, shows it fully again and applies it.
    void SetColor(InstanceColor& cube, const engine::Color& colour);
    // The cube's world position with y = 0.
    static engine::Vector3 GetPos(const InstanceColor& cube);
    // The fade at time fraction `t` of a countdown: 1 - 2^(10 (t - 1)), exactly 1 at 0.
    static float FadeAt(float t);
    // The safe colour's symbol picture; empty without one.
    std::string CorrectSymbolSprite() const;

    // --- engine hooks ---
    void Start() override;

private:
    engine::Sequence Cycle();
    engine::Sequence Countdown(float seconds);
    void ShowSymbol(InstanceColor& cube, int colorIdx);
    // The cube and its decal at `fade`.
    void SetFade(InstanceColor& cube, float fade);
    void TellRunners();
    bool LevelRunning() const;
    void Finish();

    // The decal's colour parts on each cube, faded with it.
    std::unordered_map<const InstanceColor*, std::vector<engine::Ref<InstanceColor>>> symbolParts;
    std::unordered_map<const InstanceColor*, engine::Ref<engine::GameObject>> symbolOf;
};
