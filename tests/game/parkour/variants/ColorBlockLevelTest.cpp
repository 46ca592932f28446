// The colour-block level: dealing colours and cutting the board's ring, the start points and the
// nearest safe cube, the fade's curve, and whole levels run to their end with the HUD and the
// runners told of every cycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/parkour/level/Checkpoint.h"
#include "game/parkour/obstacles/ObstacleTypes.h"
#include "game/parkour/variants/ColorBlockLevel.h"
#include "game/parkour/variants/IColorBlockHud.h"
#include "game/services/InstanceColor.h"
#include "tests/game/parkour/level/LevelContentFixture.h"

using namespace engine;

namespace {

// Keeps every HUD call for the tests to read back. Play only creates it on an object of its own
// and hands it to nobody, so the tests rely on the level finding it.
class RecordingColorHud : public Component, public IColorBlockHud {
public:
    std::vector<float> countdowns;
    // Runs parallel to countdowns: entry i is the value of frame when countdown i was announced.
    // Only RunToTheEnd advances frame, so tests that step with Frames directly record 0 here.
    std::vector<int> atFrame;
    std::vector<std::string> symbols;
    int frame = 0;
    void SetCorrectColor(const Color&, float remainTime) override {
        countdowns.push_back(remainTime);
        atFrame.push_back(frame);
    }
    void SetCorrectSymbol(const std::string& sprite) override { symbols.push_back(sprite); }
};

// The colours are all different, so comparing a cube's instanceColor with its dealt colour also
// proves which index it was dealt.
const std::vector<Color> TEN_COLOURS = {{1, 0, 0, 1},    {0, 1, 0, 1},   {0, 0, 1, 1},    {1, 1, 0, 1},
                                        {0, 1, 1, 1},    {1, 0, 1, 1},   {1, 0.5f, 0, 1}, {0.5f, 0, 1, 1},
                                        {0.5f, 1, 0, 1}, {0, 0.5f, 1, 1}};

class ColorBlockLevelTest : public hopscape_test::LevelContentTest {
protected:
    void SetUp() override {
        LevelContentTest::SetUp();
        // A fixed seed makes the shuffles and deals repeat from run to run.
        Random::InitState(5);
    }
    // A side x side board of cubes `width` wide centred on the origin, top at y = 0, not
    // started (its object is inactive until Play).
    ColorBlockLevel* Board(int side, float width = 1, std::vector<Color> colours = TEN_COLOURS) {
        boardObject = GameObject::Create("ColorBlockLevel");
        // Kept inactive while the size, colours and cubes are filled in, so that the level does
        // not start on a half-built board.
        boardObject->SetActive(false);
        auto* board = boardObject->AddComponent<ColorBlockLevel>();
        board->size = side;
        board->colors = std::move(colours);
        for (int i = 0; i < side; ++i) {
            for (int j = 0; j < side; ++j) {
                // Centres the grid on the origin: with side 10 and width 2, i = 0 gives (0 - 4.5)
                // * 2 = -9 and i = 9 gives 9. An even side with width 2 puts every centre on an
                // odd coordinate, which later checks use.
                float x = (static_cast<float>(i) - (side - 1) / 2.0f) * width;
                float z = (static_cast<float>(j) - (side - 1) / 2.0f) * width;
                auto* box = Box("Cube", {x, -0.5f, z}, {width, 1, 1});
                // Moves the width from the collider's size into the transform's scale. The world
                // extent stays width x 1 x width, because the collider is now a unit cube that
                // gets scaled.
                box->GetTransform().SetLocalScale({width, 1, width});
                box->size = {1, 1, 1};
                auto* cube = box->GetGameObject().AddComponent<InstanceColor>();
                board->cubes.emplace_back(cube);
                // The base cube is the corner with the lowest x and z.
                if (i == 0 && j == 0) board->baseCube = cube;
            }
        }
        Physics::SyncTransforms();
        return board;
    }
    // A colour-block level: the board, the level's one checkpoint at its centre with the player
    // standing there (on a pillar of its own unless `onBoard`), `runners` runners on the board's
    // start points, and a HUD.
    GameManager* Play(ColorBlockLevel* board, int runners = 0, bool onBoard = false) {
        // Its top is at y = 0, level with the cubes. On a board with an even side the origin is
        // where four cubes meet, so the pillar keeps the player standing whichever of them vanish.
        if (!onBoard) Box("Pillar", {0, -0.5f, 0}, {1.2f, 1, 1.2f});
        auto* zone = Zone("Checkpoint", {0, 1.5f, 0}, {1, 3, 1});
        zone->GetGameObject().AddComponent<::Checkpoint>();
        player = Player({0, 0, 0});
        colorHud = GameObject::Create("Hud")->AddComponent<RecordingColorHud>();
        auto* driver = GameObject::Create("GameManager")->AddComponent<GameManager>();
        driver->gameType = GameType::ColorBlock;
        driver->maxAINumber = runners;
        driver->colorBlockLevel = board;
        // Activated last, when the HUD, the player and the driver's reference to the board are all
        // in place for the frame that follows.
        boardObject->SetActive(true);
        Frames(1);
        return driver;
    }
    // Frames until the level stops running (at most `limit`), the HUD told the frame count.
    int RunToTheEnd(GameManager* level, int limit) {
        // Counts only the frames stepped here, not the one Play has already run. A result equal to
        // limit may mean that the level never stopped, so callers check IsRunning as well.
        int f = 0;
        while (level->IsRunning() && f < limit) {
            colorHud->frame = f;
            Frames(1);
            ++f;
        }
        return f;
    }
    // Counts cubes that still exist and are switched on. A destroyed cube leaves an empty Ref,
    // which counts as inactive and is not dereferenced.
    static int Active(const std::vector<Ref<InstanceColor>>& cubes) {
        return static_cast<int>(std::count_if(cubes.begin(), cubes.end(), [](const Ref<InstanceColor>& c) {
            return c && c->GetGameObject().ActiveSelf();
        }));
    }

    // Set by Board and read by Play, so Board has to be called first in each test.
    GameObject* boardObject = nullptr;
    hopscape_test::BareFigurePlayer* player = nullptr;
    RecordingColorHud* colorHud = nullptr;
};

TEST_F(ColorBlockLevelTest, TheFirstDealCutsTheOuterRingAndDealsEachColourSixOrSevenTimes) {
    auto* board = Board(10);
    // This board is never activated, so scale is set by hand to match cubes one unit wide.
    board->scale = 1;
    board->RandomColor();
    // A cut takes one cube off each side: 10 becomes 8, and 100 - 64 leaves 36 cubes in the ring.
    EXPECT_EQ(board->size, 8);
    EXPECT_EQ(board->borderCubes.size(), 36u);
    ASSERT_EQ(board->cubes.size(), 64u);
    for (auto& cube : board->cubes) {
        // The inner centres reach 3.5 and those of the cut ring lie at 4.5, so a limit of 4
        // separates the two.
        Vector3 p = cube->GetTransform().Position();
        EXPECT_LT(std::max(std::fabs(p.x), std::fabs(p.z)), 4) << "the inner 8 x 8 stay";
    }
    for (auto& cube : board->borderCubes) EXPECT_TRUE(cube->instanceColor == Color::White());
    // Counts cubes per colour index. An even deal of 64 cubes over ten colours makes four colours
    // appear 7 times and six appear 6 times: 28 + 36 = 64.
    std::map<int, int> dealt;
    for (int c : board->randomColorsIdx) ++dealt[c];
    ASSERT_EQ(dealt.size(), 10u);
    for (auto [colour, count] : dealt) EXPECT_TRUE(count == 6 || count == 7) << colour << ": " << count;
    int safe = dealt[board->correctColorIdx];
    // Safe and other cubes must split the board without overlap or remainder, so the two list
    // sizes add up to 64.
    EXPECT_EQ(board->correctPos.size(), static_cast<size_t>(safe));
    EXPECT_EQ(board->incorrectCubes.size(), static_cast<size_t>(64 - safe));
    for (size_t i = 0; i < board->cubes.size(); ++i) {
        // randomColorsIdx runs parallel to cubes: entry i is the index into colors dealt to cube
        // i.
        const Color& want = board->colors[static_cast<size_t>(board->randomColorsIdx[i])];
        EXPECT_TRUE(board->cubes[i]->instanceColor == want);
        EXPECT_EQ(board->cubes[i]->fade, 1);
    }
}

TEST_F(ColorBlockLevelTest, ABoardOfTwentyOrFewerCubesNoLongerShrinksThoughItsSizeKeepsDropping) {
    auto* board = Board(4);
    board->scale = 1;
    for (int deal = 0; deal < 3; ++deal) {
        board->RandomColor();
        EXPECT_EQ(board->cubes.size(), 16u);
        EXPECT_TRUE(board->borderCubes.empty());
    }
    // Three deals take size from 4 through 2 and 0 to -2 while 16 cubes remain, so once the
    // cutting stops size no longer tells how many cubes there are.
    EXPECT_EQ(board->size, -2);
}

TEST_F(ColorBlockLevelTest, StartPointsAreTheCubesInAShuffledOrderAndTheNearestSafeCubeWinsItsTies) {
    auto* board = Board(6, 2);
    // Exact float keys work here because the centres are the whole numbers -5, -3, -1, 1, 3 and 5.
    std::set<std::pair<float, float>> handed;
    std::vector<Vector3> first;
    for (int i = 0; i < 36; ++i) {
        Vector3 p = board->GetRandomOffset();
        EXPECT_EQ(p.y, 0);
        handed.insert({p.x, p.z});
        first.push_back(p);
    }
    EXPECT_EQ(handed.size(), 36u) << "every cube once before any twice";
    // The 37th draw wraps round to the start of the same shuffled order.
    EXPECT_TRUE(board->GetRandomOffset() == first[0]);
    // Board adds cubes with z changing fastest, so an unshuffled order would begin with exactly
    // these two points.
    EXPECT_FALSE(first[0] == Vector3(-5, 0, -5) && first[1] == Vector3(-5, 0, -3)) << "shuffled";

    EXPECT_FALSE(board->GetNearestCorrectPos({0, 0, 0})) << "no safe cube yet";
    board->correctPos = {{4, 0, 0}, {-4, 0, 0}, {1, 0, 3}};
    // Both cubes at x = 4 and x = -4 are 5 away on the ground (4 across, 3 along), and the third
    // is about 6.1 away. The list order then decides, and the height of 5 changes nothing in that
    // ranking.
    EXPECT_TRUE(*board->GetNearestCorrectPos({0, 5, -3}) == Vector3(4, 0, 0)) << "a tie goes to the first";
    EXPECT_TRUE(*board->GetNearestCorrectPos({0, 0, 2}) == Vector3(1, 0, 3));
}

TEST_F(ColorBlockLevelTest, TheFadeEasesInExponentiallyFromExactlyOneToNothing) {
    // The two middle values checked below lie on 1 - 2^(10(t - 1)), which at t = 0 gives only
    // about 0.999. The exact comparison therefore demands a true 1 at the start, not just a close
    // value.
    EXPECT_EQ(ColorBlockLevel::FadeAt(0), 1);
    EXPECT_NEAR(ColorBlockLevel::FadeAt(0.5f), 1 - std::pow(2.0f, -5.0f), 1e-6f);
    EXPECT_NEAR(ColorBlockLevel::FadeAt(0.9f), 0.5f, 1e-6f);
    EXPECT_EQ(ColorBlockLevel::FadeAt(1), 0);
    float previous = 1;
    for (int i = 1; i <= 100; ++i) {
        float f = ColorBlockLevel::FadeAt(i / 100.0f);
        // Equal neighbours are allowed; the fade must only never rise again.
        EXPECT_LE(f, previous);
        previous = f;
    }
}

TEST_F(ColorBlockLevelTest, TheDefaultLevelRunsEightCyclesOfTenToThreeSecondsAndEndsWithEveryoneWinning) {
    auto* board = Board(10, 2);
    auto* level = Play(board, 3);
    ASSERT_EQ(level->AIs().size(), 3u);
    for (auto& ai : level->AIs()) {
        Vector3 p = ai->GetTransform().Position();
        // The cube centres are the odd coordinates from -9 to 9, so the remainder by 2 is 1 for a
        // runner standing on a centre.
        EXPECT_NEAR(std::fmod(std::fabs(p.x), 2.0f), 1, 1e-3f) << "on a cube of the board";
        EXPECT_NEAR(std::fmod(std::fabs(p.z), 2.0f), 1, 1e-3f);
    }
    int frames = RunToTheEnd(level, 90 * 60);
    EXPECT_FALSE(level->IsRunning());
    // Each cycle is a second shorter than the one before, and the 3 s countdown is the last one
    // played.
    EXPECT_EQ(colorHud->countdowns, (std::vector<float>{10, 9, 8, 7, 6, 5, 4, 3}));
    EXPECT_EQ(board->cyclesPlayed, 8);
    // Each countdown lasts its whole seconds, then the 3 s gap.
    for (size_t i = 0; i + 1 < colorHud->atFrame.size(); ++i)
        EXPECT_NEAR(colorHud->atFrame[i + 1] - colorHud->atFrame[i], (colorHud->countdowns[i] + 3) * 60, 2);
    // The countdowns add up to 10 + 9 + ... + 3 = 52 s and the eight gaps to 24 s, which makes 76
    // s or 4560 frames at 60 a second.
    EXPECT_NEAR(frames, (52 + 24) * 60, 20);
    EXPECT_TRUE(player->Motor()->LockUpdate()) << "the player standing at the end celebrates";
    // The board goes from 100 to 64, 36 and then 16 cubes, where the limit of twenty stops further
    // cuts.
    EXPECT_EQ(board->cubes.size(), 16u) << "three rings cut, then no more";
}

TEST_F(ColorBlockLevelTest, AShortFirstCountdownPlaysOneCycleOrNone) {
    struct Case {
        int fadeTime;
        size_t cycles;
    };
    // A countdown below 3 s is not played: 3 gives one cycle, while 2 and 1 give none.
    for (Case c : {Case{3, 1}, Case{2, 0}, Case{1, 0}}) {
        SCOPED_TRACE(c.fadeTime);
        auto* board = Board(6, 2);
        board->fadeTime = c.fadeTime;
        auto* level = Play(board);
        int frames = RunToTheEnd(level, 30 * 60);
        EXPECT_FALSE(level->IsRunning());
        EXPECT_EQ(colorHud->countdowns.size(), c.cycles);
        if (c.cycles == 0) {
            EXPECT_LE(frames, 2) << "over at once, everyone winning";
            EXPECT_TRUE(player->Motor()->LockUpdate());
        }
        // Rebuilds the fixture by hand so that each case starts in a fresh world. The SetUp after
        // the last case is matched by the TearDown that the test framework itself runs.
        TearDown();
        SetUp();
    }
}

TEST_F(ColorBlockLevelTest, ABoardWithoutColoursIsReportedAndEndsTheLevelAtOnce) {
    LogCapture log;
    auto* board = Board(4, 2, {});
    board->RandomColor();  // nothing to deal: nothing happens
    // With colours to deal, this call would have lowered size to 2 even though the 16 cubes stay.
    EXPECT_EQ(board->size, 4);
    EXPECT_EQ(board->cubes.size(), 16u);
    auto* level = Play(board);
    Frames(3);
    EXPECT_FALSE(level->IsRunning());
    EXPECT_TRUE(colorHud->countdowns.empty());
    EXPECT_TRUE(std::any_of(log->entries.begin(), log->entries.end(),
                            [](const LogEntry& e) { return e.text == ColorBlockLevel::NO_COLOURS; }));
}

TEST_F(ColorBlockLevelTest, DuringACountdownOnlyTheOtherColoursFadeAndTheyVanishForThreeSeconds) {
    auto* board = Board(10, 2);
    auto* level = Play(board);
    Frames(2);
    ASSERT_EQ(colorHud->countdowns.size(), 1u);
    // Copies, because the next deal refills the board's own lists while the test still needs the
    // cubes of this cycle.
    std::vector<Ref<InstanceColor>> other = board->incorrectCubes;
    std::vector<Ref<InstanceColor>> cut = board->borderCubes;
    ASSERT_EQ(cut.size(), 36u);
    Frames(300);  // halfway through the 10 s countdown
    for (auto& cube : other) EXPECT_NEAR(cube->fade, ColorBlockLevel::FadeAt(0.5f), 0.01f);
    for (auto& cube : cut) EXPECT_NEAR(cube->fade, ColorBlockLevel::FadeAt(0.5f), 0.01f);
    size_t safe = board->cubes.size() - other.size();
    for (auto& cube : board->cubes)
        if (std::find(other.begin(), other.end(), cube) == other.end()) {
            EXPECT_EQ(cube->fade, 1);
        }
    // With the frame in Play this makes 605 frames, just past the 600 of the 10 s countdown.
    Frames(302);
    EXPECT_EQ(Active(other), 0) << "gone at the end of the countdown";
    EXPECT_EQ(std::count_if(cut.begin(), cut.end(), [](const Ref<InstanceColor>& c) { return bool(c); }), 0)
        << "the cut ring is destroyed";
    // The vanished cubes are only switched off: they stay in the board's list, ready to come back,
    // unlike the destroyed ring.
    EXPECT_EQ(board->cubes.size() - other.size(), safe);
    // Reaches frame 775, still short of the 780 at which countdown and gap are over; the 15 frames
    // after that cross it.
    Frames(170);
    EXPECT_EQ(Active(other), 0);
    Frames(15);
    EXPECT_TRUE(level->IsRunning());
    EXPECT_EQ(colorHud->countdowns.size(), 2u) << "back after 3 s, dealt again";
    EXPECT_EQ(Active(board->cubes), static_cast<int>(board->cubes.size()));
}

TEST_F(ColorBlockLevelTest, EveryCycleSendsTheRunnersToASafeCubeAndAFallTakesThemOut) {
    auto* board = Board(10, 2);
    auto* level = Play(board, 4);
    ASSERT_EQ(level->AIs().size(), 4u);
    // Together with the frame in Play this is frame 593, shortly before the other colours vanish
    // at 600.
    Frames(2 + 590);  // to the end of the first 10 s countdown
    ASSERT_EQ(colorHud->countdowns.size(), 1u);
    for (auto& ai : level->AIs()) {
        Vector3 p = ai->GetTransform().Position();
        bool onSafe = std::any_of(board->correctPos.begin(), board->correctPos.end(), [&](const Vector3& c) {
            // Half the cube's width of 2 on each axis, so the runner has to be above the cube
            // itself.
            return std::fabs(c.x - p.x) < 1 && std::fabs(c.z - p.z) < 1;
        });
        EXPECT_TRUE(onSafe) << "a runner waits on a safe cube at " << p.x << ", " << p.z;
    }
    // One is pushed onto a cube of another colour just before they vanish: it falls and leaves.
    Ref<BaseAIController> pushed = level->AIs().front();
    Vector3 other = ColorBlockLevel::GetPos(*board->incorrectCubes.front());
    pushed->GetTransform().SetPosition(other);
    // Without a target the runner does not walk back to its safe cube before the floor goes.
    dynamic_cast<ColorBlockAIController*>(pushed.get())->target.reset();
    Physics::SyncTransforms();
    // Ends at frame 773, inside the gap, so the next deal has not yet moved the remaining runners'
    // goal.
    Frames(3 * 60);
    EXPECT_FALSE(pushed) << "a fall in a level without revival takes the runner out";
    EXPECT_EQ(level->AIs().size(), 3u);
    for (auto& ai : level->AIs()) EXPECT_GT(ai->GetTransform().Position().y, -1) << "the others still stand";
    EXPECT_TRUE(level->IsRunning());
}

TEST_F(ColorBlockLevelTest, EachCubeWearsItsColoursSymbolAndTheHudShowsTheSafeOne) {
    Write("templates/Sym0.json",
          R"({"name": "Sym0", "children": [{"name": "Ink", "components": [{"type": "InstanceColor"}]}]})");
    Write("templates/Sym1.json",
          R"({"name": "Sym1", "children": [{"name": "Ink", "components": [{"type": "InstanceColor"}]}]})");
    // The templates name their component by a type string, so the types are registered before the
    // templates are loaded.
    RegisterObstacleTypes();
    auto* board = Board(6, 2, {{1, 0, 0, 1}, {0, 0, 1, 1}});
    // Symbols and sprites share the colours' indices: entry 0 belongs to the first colour, entry 1
    // to the second.
    board->symbols = {TemplateRef::Load("Sym0"), TemplateRef::Load("Sym1")};
    board->symbolSprites = {"symbols/Sym0", "symbols/Sym1"};
    Play(board);
    Frames(2);
    ASSERT_EQ(colorHud->symbols.size(), 1u);
    EXPECT_EQ(colorHud->symbols[0], board->symbolSprites[static_cast<size_t>(board->correctColorIdx)]);
    for (size_t i = 0; i < board->cubes.size(); ++i) {
        Transform& cube = board->cubes[i]->GetTransform();
        ASSERT_EQ(cube.ChildCount(), 1) << "one decal";
        // rfind with position 0 tests for a prefix, so anything appended to the instance's name
        // does not matter.
        EXPECT_EQ(cube.GetChild(0)->GetGameObject().Name().rfind(
                      "Sym" + std::to_string(board->randomColorsIdx[i]), 0),
                  0u);
    }
    for (auto& cube : board->borderCubes)
        EXPECT_EQ(cube->GetTransform().ChildCount(), 0) << "the cut ring shows none";
    Frames(300);
    for (auto& cube : board->incorrectCubes) {
        // The cube's child is the decal's root, and that root's child is Ink, which carries the
        // colour component.
        auto* ink =
            cube->GetTransform().GetChild(0)->GetChild(0)->GetGameObject().GetComponent<InstanceColor>();
        EXPECT_NEAR(ink->fade, cube->fade, 1e-6f) << "the decal fades with its cube";
    }
}

}  // namespace
