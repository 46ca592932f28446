// The autopilot playing tiny courses through the real player controller and motor: routes with
// a jump gap, a lower checkpoint, deaths and the lose popup, hint zones, a zipline without its
// handle, getting unstuck, a colour-block board, and the switch scripts use.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/ContentLibrary.h"
#include "engine/automation/AutomationDriver.h"
#include "engine/automation/EventLog.h"
#include "engine/core/AtomicFile.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/autopilot/Autopilot.h"
#include "game/autopilot/AutopilotHint.h"
#include "game/parkour/ai/AITypes.h"
#include "game/parkour/level/Checkpoint.h"
#include "game/parkour/level/GameManager.h"
#include "game/parkour/obstacles/Obj_Zipline.h"
#include "game/ui/popups/LosePopup.h"
#include "game/ui/popups/PopupManager.h"
#include "tests/game/parkour/ai/RunnerFixture.h"
#include "tests/game/parkour/control/ControllerFixture.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

using hopscape_test::StandInBoard;

// Builds small courses from boxes, checkpoints and footprint files, switches the autopilot on and
// steps frames until a checkpoint, a state or a limit is reached. Route writes the footprints into
// a temporary directory that SetUp makes the default content library, and checkpoints refer to
// them by name. Results are read from two sides: the player's motor and position, and the action
// lines the autopilot writes to the events file. The autopilot, script driver, event log, tweens
// and content library are global state, so the fixture resets them around a test, and loops that
// rebuild a course begin with a runtime reset.
struct Step {
    Vector3 pos;
    // Set on the footprint where the character has to take off; GapCourse puts it at z = 8.6, 0.4
    // m before the platform ends at z = 9.
    bool jump = false;
};

// Slides its object to `target` at `speed` once `delay` seconds have passed: a bridge that
// closes a gap late.
class SlidingBridge : public Component {
public:
    Vector3 target;
    float speed = 2;
    // Compared with the absolute game time, not with the time since the component was added; 0
    // lets the slide begin with the first update.
    float delay = 0;
    void Update() override {
        if (Time::GetTime() < delay) return;
        Vector3 at = GetTransform().Position();
        Vector3 to = target - at;
        // The distance for this frame. Once no more than this is left, the object is put exactly
        // on the target, so it can't overshoot and swing back, and a zero vector isn't normalized.
        // At 2.4 m/s and 1/60 s a step is 0.04 m.
        float step = speed * Time::DeltaTime();
        GetTransform().SetPosition(to.Magnitude() <= step ? target : at + to.Normalized() * step);
    }
};

// Adds routes, checkpoints and the events file to the controller fixture. Helpers that create
// objects leave them in the current runtime, so a course must be built after Runtime::Reset, not
// before it.
class AutopilotTest : public hopscape_test::ControllerTest {
protected:
    // The base fixture goes first, then leftovers of an earlier test are cleared before the
    // autopilot is installed. The AI types are registered before a test can load a route, since
    // the route files name their type as AIBehavior. If the events file can't be opened, the fatal
    // assertion makes googletest skip the test body but still run TearDown.
    void SetUp() override {
        ControllerTest::SetUp();
        TweenManager::I().Reset();
        RegisterAITypes();
        ContentLibrary::SetDefault(std::make_shared<ContentLibrary>(dir.Path()));
        AutomationDriver::Reset();
        Autopilot::Reset();
        Autopilot::Install();
        ASSERT_TRUE(EventLog::Open(dir.File("events.jsonl")));
        driver = Driver();
    }
    // Undoes SetUp, with the base fixture last. The events file is closed here while its directory
    // still exists, because dir is destroyed with the fixture, after TearDown.
    void TearDown() override {
        Autopilot::Reset();
        AutomationDriver::Reset();
        EventLog::Close();
        ContentLibrary::SetDefault(nullptr);
        TweenManager::I().Reset();
        ControllerTest::TearDown();
    }

    // Writes assets/<name>.json with one object per step, in order: pos as an array of three
    // numbers and isJump as a boolean. Writing the same name again replaces the file, so loops can
    // rebuild their course.
    void Route(const std::string& name, const std::vector<Step>& steps) {
        // Starting from an array rather than a default value keeps the type right even without
        // steps: the file would then hold [] and not null.
        nlohmann::json fps = nlohmann::json::array();
        for (const Step& s : steps) fps.push_back({{"pos", {s.pos.x, s.pos.y, s.pos.z}}, {"isJump", s.jump}});
        std::string path = dir.File("assets");
        AtomicFile::CreateDirectories(path);
        AtomicFile::Write(path + "/" + name + ".json",
                          nlohmann::json{{"$type", "AIBehavior"}, {"footprints", fps}}.dump());
    }
    // A checkpoint zone 2 x 2 x 2 on its object at `feet`, facing `yaw` degrees.
    static ::Checkpoint* Cp(int index, const Vector3& feet, std::vector<std::string> routes, float yaw = 0) {
        auto* go = GameObject::Create("Checkpoint" + std::to_string(index));
        go->SetTag("Checkpoint");
        go->GetTransform().SetPosition(feet);
        go->GetTransform().SetRotation(Quaternion::Euler(0, yaw, 0));
        auto* box = go->AddComponent<BoxCollider>();
        // Raised by half its height, so the zone goes from the feet to 2 m above them and reaches
        // 1 m to each side. A checkpoint at z = 19 therefore covers z = 18 to 20.
        box->center = {0, 1, 0};
        box->size = {2, 2, 2};
        box->isTrigger = true;
        auto* cp = go->AddComponent<::Checkpoint>();
        cp->index = index;
        cp->aiBehaviors = std::move(routes);
        // Hands the placement to physics at once instead of leaving it for a later step.
        Physics::SyncTransforms();
        return cp;
    }
    // Sets just the rotation, which is what matters when a stick direction is turned into a world
    // direction.
    static GameObject* CameraAt(float pitch, float yaw) {
        auto* cam = GameObject::Create("Camera");
        cam->GetTransform().SetRotation(Quaternion::Euler(pitch, yaw, 0));
        return cam;
    }
    // Two platforms along +z with a 3.5 m gap from z = 9 to 12.5 and nothing below: checkpoint 0
    // at the start, checkpoint 1 on the far side at z = 19, the route jumping the gap.
    void GapCourse() {
        Box("PlatformA", {0, -0.5f, 4}, {4, 1, 10});
        Box("PlatformB", {0, -0.5f, 17.5f}, {4, 1, 10});
        // Footprints are offsets from their checkpoint. Gap starts at the origin, so its numbers
        // are also world positions: the take-off at 8.6 and then 14.5, which is 2 m past the far
        // edge at 12.5.
        Route("Gap", {{{0, 0, 4}}, {{0, 0, 8.6f}, true}, {{0, 0, 14.5f}}});
        // Counted from checkpoint 1 at z = 19 this is z = 21, still on the far platform, which
        // ends at 22.5.
        Route("Beyond", {{{0, 0, 2}}});
        Cp(0, {0, 0, 0}, {"", "Missing", "Gap"});  // the first usable one is taken
        Cp(1, {0, 0, 19}, {"Beyond"});
    }
    // Spikes on the far platform, past the landing, that kill once and are then taken away.
    static BoxCollider* Spikes() { return Zone("DeadZone", {0, 0.5f, 16}, {4, 1, 0.5f}); }
    // The player exists before the autopilot is switched on. The default feet position lies inside
    // the first checkpoint of these courses, so a route is on hand from the start. Tests that need
    // a certain camera create the player themselves and set the camera before switching on.
    hopscape_test::BareFigurePlayer* Start(const Vector3& feet = {}) {
        auto* p = Player(feet);
        Autopilot::SetOn(true);
        return p;
    }
    // Frames until the player's current checkpoint is `index` (at most `limit`); -1 if never.
    static int FramesUntilCheckpoint(PlayerController* p, int index, int limit = 900) {
        // Counting starts at 1 and a frame is run before the first look, so success is above 0 and
        // callers can assert on that. The default limit of 900 frames is 15 s at 60 frames a
        // second.
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            ICheckpoint* cp = p->Motor()->CurrCP();
            // A checkpoint held while dead doesn't count: the player has to be alive at it.
            if (cp && cp->Index() == index && !p->Motor()->IsDead()) return i;
        }
        return -1;
    }
    // The autopilot's own lines of the events file, so far.
    std::vector<nlohmann::json> Events() {
        // Reads the file from its beginning on each call while the log is still open, so the
        // result grows during a test and counts are totals since SetUp, including earlier rounds
        // of a loop.
        std::vector<nlohmann::json> out;
        std::ifstream in(dir.File("events.jsonl"));
        for (std::string line; std::getline(in, line);) {
            // With exceptions turned off, a line that doesn't parse gives a discarded value, which
            // isn't an object and so is skipped below.
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_object() && j.value("event", "") == Autopilot::EVENT) out.push_back(j);
        }
        return out;
    }
    std::vector<std::string> Actions() {
        std::vector<std::string> out;
        for (const auto& e : Events()) out.push_back(e.value("action", "?"));
        return out;
    }
    static int Count(const std::vector<std::string>& v, const std::string& what) {
        return static_cast<int>(std::count(v.begin(), v.end(), what));
    }

    // A fresh directory for each test, as googletest builds a new fixture object for each one. It
    // holds both the events file and the route assets.
    hopscape_test::TempDir dir{"hopscape-autopilot"};
    // Not owned here. The loops that reset the runtime fetch it again before they read its
    // counters.
    hopscape_test::StandInDriver* driver = nullptr;
};

// The stick is read relative to the camera, so the same world direction needs a different stick
// for each yaw. Running the course at 0, 90 and -135 degrees shows that the autopilot turns its
// aim into the camera's frame.
TEST_F(AutopilotTest, JumpsTheGapToTheNextCheckpointWhereverTheCameraLooks) {
    for (float yaw : {0.0f, 90.0f, -135.0f}) {
        SCOPED_TRACE(testing::Message() << "camera yaw " << yaw);
        Runtime::I().Reset();
        driver = Driver();
        GapCourse();
        auto* player = Player();
        player->cameraTransform = CameraAt(20, yaw);
        Autopilot::SetOn(true);
        ASSERT_GT(FramesUntilCheckpoint(player, 1), 0) << "at z " << player->GetTransform().Position().z;
        EXPECT_EQ(driver->deaths, 0);
        EXPECT_NEAR(player->GetTransform().Position().x, 0, 0.5f) << "straight along the route";
        Frames(1);  // the autopilot looks at the new checkpoint in the next frame's input
        EXPECT_EQ(Autopilot::RouteName(), "Beyond");
        // Off before the next round, so that it is switched on again with the new player and
        // course in place.
        Autopilot::SetOn(false);
    }
    // The log spans all three rounds, as the event file isn't reopened between them. The first two
    // route lines belong to the first round: Gap at checkpoint 0, then Beyond.
    std::vector<nlohmann::json> routes;
    for (const auto& e : Events())
        if (e.value("action", "") == "route") routes.push_back(e);
    ASSERT_GE(routes.size(), 2u);
    EXPECT_EQ(routes[0].value("route", ""), "Gap");
    EXPECT_EQ(routes[0].value("checkpoint", -1), 0);
    EXPECT_EQ(routes[1].value("route", ""), "Beyond");
    EXPECT_EQ(Count(Actions(), "stuck_jump"), 0) << "jumped at the jump point, not to get unstuck";
}

// Starting in checkpoint 2, the player heads for z = -4 and then -12 and crosses checkpoint 1's
// zone at z = -7 to -5. Side is an offset from there, so it leads to x = 4, z = -6. Checkpoint 3's
// zone begins at x = 9, so the autopilot must also carry on past the last footprint.
TEST_F(AutopilotTest, ALowerCheckpointTouchedOnTheWayGivesItsOwnRouteFromTheStart) {
    Floor();
    // From checkpoint 2 the route runs back through checkpoint 1, whose route turns off along
    // +x to checkpoint 3: only following the lower checkpoint's route gets there.
    Route("Back", {{{0, 0, -4}}, {{0, 0, -12}}});
    Route("Side", {{{4, 0, 0}}});
    Cp(1, {0, 0, -6}, {"Side"});
    Cp(2, {0, 0, 0}, {"Back"});
    Cp(3, {10, 0, -6}, {});
    auto* player = Start();
    ASSERT_GT(FramesUntilCheckpoint(player, 3), 0)
        << "at " << player->GetTransform().Position().x << ", " << player->GetTransform().Position().z;
    EXPECT_GT(player->GetTransform().Position().z, -7.5f) << "never ran on along the first route";
    // Lets the autopilot react to checkpoint 3, so that its no_route line is in the log before it
    // is read.
    Frames(2);
    std::vector<std::string> taken;
    for (const auto& e : Events())
        if (e.value("action", "") == "route") taken.push_back(e.value("route", ""));
    EXPECT_EQ(taken, (std::vector<std::string>{"Back", "Side"}));
    EXPECT_EQ(Count(Actions(), "no_route"), 1) << "checkpoint 3 has none, and the player stands there";
}

TEST_F(AutopilotTest, AfterADeathItRespawnsAndRunsTheRouteAgainFromItsFirstFootprint) {
    GapCourse();
    auto* spikes = Spikes();
    auto* player = Start();
    // Caps the wait at 300 frames, about 5 s, so a run that misses the spikes fails at the
    // assertion below instead of hanging.
    int frames = 0;
    while (!player->Motor()->IsDead() && frames++ < 300) Frames(1);
    ASSERT_TRUE(player->Motor()->IsDead());
    // Taken away after the first death; left in place, they would kill the second run too.
    Destroy(&spikes->GetGameObject());
    ASSERT_GT(FramesUntilCheckpoint(player, 1), 0) << "at z " << player->GetTransform().Position().z;
    // Keeping the old aim past the gap after the respawn would run into it without a jump.
    EXPECT_EQ(driver->deaths, 1);
    // The new start after a death is logged with the same action as a restart from being stuck, so
    // this count covers both.
    EXPECT_EQ(Count(Actions(), "restart"), 1);
}

TEST_F(AutopilotTest, TheLosePopupIsDeclinedWithItsButtonOnceItHasGrownIn) {
    GapCourse();
    auto* canvas = GameObject::Create("Canvas");
    // Show finds the popup through this manager's list, which is filled below; the hook set
    // further down connects the motor's lose popup service to it.
    auto* manager = canvas->AddComponent<PopupManager>();
    // The popup as authored: inactive until shown, the decline button in its content.
    auto* object = GameObject::Create("Lose", &canvas->GetTransform());
    object->SetActive(false);
    object->AddComponent<Image>()->color = Color(0, 0, 0, 0.6f);
    auto* root = GameObject::Create("Root", &object->GetTransform());
    root->SetActive(false);
    root->AddComponent<RectTransform>();
    auto* nope = GameObject::Create("Nope", &root->GetTransform());
    int declines = 0;
    auto* nopeButton = nope->AddComponent<Button>();
    // Counts real clicks, so the test can tell a decline made through the button from an answer
    // set directly on the popup.
    nopeButton->onClick.AddListener([&] { ++declines; });
    auto* popup = object->AddComponent<LosePopup>();
    popup->nopeButton = nope;
    popup->skipButton = GameObject::Create("Skip", &root->GetTransform())->AddComponent<Button>();
    manager->popups.push_back({popup, {}});
    RemoteValues::getLong = [](const std::string&, int64_t) -> int64_t { return 1; };
    ControllerServices::showLosePopup = [&]() -> ILosePopup* { return manager->Show<LosePopup>(); };

    auto* spikes = Spikes();
    auto* player = Start();
    int frames = 0;
    while (!popup->IsOpen() && frames++ < 300) Frames(1);
    ASSERT_TRUE(popup->IsOpen());
    Destroy(&spikes->GetGameObject());
    Frames(60);  // the decline button has not grown in yet: nothing answered
    // The answer has three states: empty while the popup waits, false when declined and true when
    // the offer is taken.
    EXPECT_FALSE(popup->isSkip.has_value());
    // Reaching checkpoint 1 needs the decline, the respawn and a second run over the gap, so this
    // one wait covers the whole chain.
    ASSERT_GT(FramesUntilCheckpoint(player, 1), 0);
    EXPECT_EQ(popup->isSkip, std::optional<bool>(false)) << "declined, never the offer";
    EXPECT_EQ(declines, 1) << "through the button";
    EXPECT_EQ(driver->skips, 0);
    EXPECT_EQ(Count(Actions(), "decline"), 1);
}

TEST_F(AutopilotTest, AScaleHintTakesItsSizeThroughTheHookOrTheMotor) {
    struct Case {
        bool hook;
        // The scale expected on the motor at the end: 2 when the autopilot sets it itself, 1 when
        // the request goes to the hook.
        float motorScale;
    };
    for (Case c : {Case{false, 2.0f}, Case{true, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << (c.hook ? "size slider" : "motor"));
        Runtime::I().Reset();
        Autopilot::Reset();
        Input::Reset();
        driver = Driver();
        std::vector<float> asked;
        // Records the request and changes nothing, which is why the motor stays at 1 in this case.
        if (c.hook) Autopilot::setSize = [&](float s) { asked.push_back(s); };
        Floor();
        Route("Walk", {{{0, 0, 10}}});
        Cp(0, {0, 0, 0}, {"Walk"});
        Cp(1, {0, 0, 14}, {});
        // Covers z = 4 to 6 across the straight walk from 0 to 10, so the player can't miss it.
        auto* hint = Zone("Untagged", {0, 1, 5}, {4, 2, 2})->GetGameObject().AddComponent<AutopilotHint>();
        hint->scale = 2;
        auto* player = Start();
        ASSERT_GT(FramesUntilCheckpoint(player, 1), 0);
        EXPECT_FLOAT_EQ(player->Motor()->Scale(), c.motorScale);
        if (c.hook) {
            // The hook may be asked more than once while the player is in the zone; only the first
            // request is checked.
            ASSERT_FALSE(asked.empty());
            EXPECT_FLOAT_EQ(asked.front(), 2.0f);
        }
    }
}

TEST_F(AutopilotTest, AWaitHintHoldsAtTheGapUntilTheBridgeArrives) {
    Box("Near", {0, -0.5f, 2}, {4, 1, 6});   // z -1 .. 5
    Box("Far", {0, -0.5f, 14}, {4, 1, 10});  // z 9 .. 19; nothing below the gap
    // Starts 12 m to the side, so the gap is open at first. At its target it fills z = 5 to 9 with
    // its top at y = 0, level with both platforms.
    auto* bridge = Box("Bridge", {-12, -0.5f, 7}, {4, 1, 4})->GetGameObject().AddComponent<SlidingBridge>();
    bridge->target = {0, -0.5f, 7};
    bridge->speed = 2.4f;  // arrives after 5 s: longer than the stuck timer would allow
    Route("Cross", {{{0, 0, 4.5f}}, {{0, 0, 12}}});
    Cp(0, {0, 0, 0}, {"Cross"});
    Cp(1, {0, 0, 14}, {});
    // The zone covers z = 3 to 5 and so ends right at the edge: the player enters it before there
    // is any danger of falling.
    auto* hint = Zone("Untagged", {0, 1, 4}, {4, 2, 2})->GetGameObject().AddComponent<AutopilotHint>();
    hint->waitFor = &bridge->GetGameObject();
    hint->waitPosition = bridge->target;
    // The hint counts as met once the bridge is within 5 cm of the wait position. The loop below
    // uses the same distance, so it measures just the time the player should be holding.
    hint->waitRadius = 0.05f;
    auto* player = Start();
    float furthest = 0;
    while ((bridge->GetTransform().Position() - bridge->target).Magnitude() > 0.05f) {
        Frames(1);
        furthest = std::max(furthest, player->GetTransform().Position().z);
        // Ends the loop if the bridge never arrives; it is due after 12 / 2.4 = 5 s.
        ASSERT_LT(Time::GetTime(), 10.0f);
    }
    // The zone begins at z = 3, which leaves 0.6 m for coming to a halt.
    EXPECT_LT(furthest, 3.6f) << "held at the zone's edge";
    EXPECT_GT(furthest, 2.0f) << "walked up to it";
    ASSERT_GT(FramesUntilCheckpoint(player, 1), 0) << "at z " << player->GetTransform().Position().z;
    EXPECT_EQ(driver->deaths, 0);
    EXPECT_EQ(Count(Actions(), "restart"), 0) << "waiting is not being stuck";
}

TEST_F(AutopilotTest, AtAZiplineWhoseHandleIsTakenItWaitsAndGoesOnOnceItIsFree) {
    Floor();
    Route("Line", {{{0, 0, 10}}});
    Cp(0, {0, 0, 0}, {"Line"});
    // A zipline with no free handle: someone else has just left on it.
    auto* zipline = GameObject::Create("Zipline")->AddComponent<Obj_Zipline>();
    // On the straight line between the start and the footprint at z = 10, so the route leads right
    // up to it.
    zipline->GetTransform().SetPosition({0, 0, 6});
    auto* player = Start();
    Frames(4 * 60);
    float z = player->GetTransform().Position().z;
    EXPECT_GT(z, 2.5f) << "walked up to it";
    EXPECT_LT(z, 4.5f) << "stops short of it (from a run, within a metre of the 3 m mark)";
    EXPECT_EQ(Count(Actions(), "restart"), 0) << "waiting is not being stuck";
    Destroy(&zipline->GetGameObject());
    // 1.5 s to get from between 2.5 and 4.5 to beyond 9, which takes a prompt start once the
    // zipline is gone.
    Frames(90);
    EXPECT_GT(player->GetTransform().Position().z, 9) << "on along the route";
}

TEST_F(AutopilotTest, OnAColourBlockBoardItTakesOneSafeCubeAndKeepsItUntilTheNextDeal) {
    Runtime::I().Reset();
    Floor();
    auto* board = GameObject::Create("Board")->AddComponent<StandInBoard>();
    // Both are about 3.6 m from the origin (the root of 9 + 4). A choice made anew on each frame
    // could waver and leave the player near x = 0.
    board->safe = {{3, 0, 2}, {-3, 0, 2}};  // as far as each other from the start
    Cp(0, {0, 0, 0}, {});
    auto* level = GameObject::Create("GameManager")->AddComponent<GameManager>();
    level->gameType = GameType::ColorBlock;
    level->maxAINumber = 0;
    level->colorBlockLevel = board;
    auto* player = Start();
    Frames(3 * 60);
    Vector3 p = player->GetTransform().Position();
    float toRight = std::hypot(p.x - 3, p.z - 2), toLeft = std::hypot(p.x + 3, p.z - 2);
    EXPECT_LT(std::min(toRight, toLeft), 0.35f)
        << "on one of them, not between them at " << p.x << ", " << p.z;
    // One line after 180 frames: the cube is chosen once and kept, not picked again as the player
    // moves.
    EXPECT_EQ(Count(Actions(), "safe_cube"), 1);
    // The cube held so far is no longer in the list, which is what makes the autopilot choose
    // again.
    board->safe = {{0, 0, -4}};  // the next deal
    Frames(3 * 60);
    p = player->GetTransform().Position();
    EXPECT_LT(std::hypot(p.x, p.z + 4), 0.35f);
    // A total over both deals, so the second one added exactly one choice.
    EXPECT_EQ(Count(Actions(), "safe_cube"), 2);
}

TEST_F(AutopilotTest, AgainstAWallItJumpsOnceThenRestartsFromTheCheckpoint) {
    Floor();
    // Its face is at z = 5.5 and it stands 10 m high and 10 m wide, so a jump can't clear it and
    // the footprint at z = 10 can't be reached.
    Box("Wall", {0, 5, 6}, {10, 10, 1});
    Route("Blocked", {{{0, 0, 10}}});
    Cp(0, {0, 0, 0}, {"Blocked"});
    auto* player = Start();
    Frames(60 * 3);
    std::vector<std::string> actions = Actions();
    EXPECT_EQ(Count(actions, "stuck_jump"), 1);
    EXPECT_EQ(Count(actions, "restart"), 0);
    EXPECT_GT(player->GetTransform().Position().z, 4.0f) << "still at the wall";
    // The lowest z over the next 3 s is kept, because after the restart the player runs forward
    // again and its final position wouldn't show that it had been back.
    float nearest = 100;
    for (int i = 0; i < 60 * 3; ++i) {
        Frames(1);
        nearest = std::min(nearest, player->GetTransform().Position().z);
    }
    EXPECT_EQ(Count(Actions(), "restart"), 1);
    EXPECT_LT(nearest, 1.0f) << "put back on checkpoint 0";
}

// The jump from about z = 2 to 14 leaves the footprint at 4 some 10 m behind, while 16 is 2 m
// ahead. An autopilot that kept its old aim would turn round.
TEST_F(AutopilotTest, CarriedAlongTheRouteItAimsAtTheNearestFootprintLeftNotBack) {
    Floor();
    Route("Portal", {{{0, 0, 4}}, {{0, 0, 16}}, {{0, 0, 24}}});
    Cp(0, {0, 0, 0}, {"Portal"});
    Cp(1, {0, 0, 28}, {});
    auto* exit = GameObject::Create("PortalExit");
    exit->GetTransform().SetPosition({0, 0, 14});
    auto* player = Start();
    while (player->GetTransform().Position().z < 2) Frames(1);
    player->Motor()->Teleport(exit->GetTransform());  // short of the first footprint
    float nearest = 100;
    int frames = 0;
    while (!(player->Motor()->CurrCP() && player->Motor()->CurrCP()->Index() == 1) && frames++ < 600) {
        Frames(1);
        // Tracked from the frame after the teleport on, so the walk before it doesn't count.
        nearest = std::min(nearest, player->GetTransform().Position().z);
    }
    // When time runs out the post-increment leaves the counter at 601, so this tells a timeout
    // from an arrival.
    ASSERT_LT(frames, 600);
    EXPECT_GT(nearest, 13.5f) << "never ran back toward the footprints it was carried past";
    EXPECT_EQ(Count(Actions(), "skip"), 1);
}

TEST_F(AutopilotTest, OnALadderItPushesForwardWhateverTheCameraSays) {
    Floor();
    Box("Ladder", {0, 1.5f, 5}, {2, 3, 4}, "Ladder");  // face at z = 3, top 3 m up
    Route("Up", {{{0, 0, 2}}, {{0, 3, 5}}});
    Cp(0, {0, 0, 0}, {"Up"});
    // Its zone begins at the ladder's top, y = 3, and 1.5 m behind the face, so it is reached by
    // climbing up and over.
    Cp(1, {0, 3, 5.5f}, {});
    auto* player = Player();
    player->cameraTransform = CameraAt(20, 120);  // looking away from the ladder: +z is back on the stick
    Autopilot::SetOn(true);
    bool climbed = false;
    int frames = 0;
    while (!(player->Motor()->CurrCP() && player->Motor()->CurrCP()->Index() == 1) && frames++ < 900) {
        Frames(1);
        // Remembered, because the climb is over by the time the checkpoint is reached.
        climbed = climbed || player->Motor()->IsClimbing();
    }
    EXPECT_TRUE(climbed);
    ASSERT_LT(frames, 900) << "at y " << player->GetTransform().Position().y;
    EXPECT_GT(player->GetTransform().Position().y, 2.5f);
}

// Its steering is decided in the simulation's steps, so a slow frame rate neither delays a turn
// nor carries the character past a footprint: the gap and the ladder take the same steps.
TEST_F(AutopilotTest, TheGapAndTheLadderTakeTheSameTimeAtEveryFrameRate) {
    struct Course {
        const char* name;
        int target;
    };
    for (Course course : {Course{"gap", 1}, Course{"ladder", 1}}) {
        // The first entry, from 60 frames a second, is the reference for the other rates. The
        // allowance of 0.1 s is one frame at 10 a second, plus a little for rounding.
        std::vector<float> times;
        for (float fps : {60.0f, 10.0f, 15.0f, 144.0f}) {
            SCOPED_TRACE(testing::Message() << course.name << " at " << fps << " fps");
            Runtime::I().Reset();
            Autopilot::Reset();
            Input::Reset();
            driver = Driver();
            if (std::string(course.name) == "gap") {
                GapCourse();
            } else {
                Floor();
                // Reached from the side, as a course's turn brings it: the rungs' foot is off the line.
                Box("Ladder", {0, 1.5f, 5}, {2, 3, 4}, "Ladder");
                Route("Turn", {{{3, 0, 0}}, {{0, 0, 2}}, {{0, 3, 5}}});
                Cp(0, {0, 0, 0}, {"Turn"});
                Cp(1, {0, 3, 5.5f}, {});
            }
            auto* player = Start();
            float time = -1;
            // 15 simulated seconds at any rate: 150 frames at 10 a second, 2160 at 144. The
            // negative time means not there yet.
            for (int i = 0; i < static_cast<int>(15 * fps) && time < 0; ++i) {
                Frames(1, 1.0f / fps);
                ICheckpoint* cp = player->Motor()->CurrCP();
                if (cp && cp->Index() == course.target && !player->Motor()->IsDead()) time = Time::GetTime();
            }
            ASSERT_GT(time, 0) << "at " << player->GetTransform().Position().y << " m up, z "
                               << player->GetTransform().Position().z;
            EXPECT_EQ(driver->deaths, 0);
            times.push_back(time);
        }
        // Within a frame at the slowest rate: the checkpoint is only seen at a frame's end.
        for (float t : times) EXPECT_NEAR(t, times[0], 0.1f + 1e-3f) << course.name;
    }
}

TEST_F(AutopilotTest, ScriptsSwitchItAndOffLetsGoOfTheStick) {
    Floor();
    Route("Walk", {{{0, 0, 20}}});
    Cp(0, {0, 0, 0}, {"Walk"});
    auto* player = Player();
    std::string error;
    ASSERT_TRUE(AutomationDriver::LoadScriptText("autopilot on\nframes 30\nautopilot off\n", error)) << error;
    AutomationDriver::Install();
    // The script switches off after 30 frames, so at 20 the autopilot is still on; the 40 frames
    // that follow pass that point and give the player time to slow down.
    Frames(20);
    EXPECT_TRUE(Autopilot::IsOn());
    EXPECT_GT(player->GetTransform().Position().z, 0.5f);
    Frames(40);
    EXPECT_FALSE(Autopilot::IsOn());
    float stopped = player->GetTransform().Position().z;
    Frames(30);
    EXPECT_NEAR(player->GetTransform().Position().z, stopped, 0.3f) << "the stick was let go";
    EXPECT_TRUE(Input::Stick().IsZero());

    // A run started with --autopilot is on from the start.
    Autopilot::Reset();
    // Must come before Install, which is where the wish is picked up.
    AutomationDriver::SetAutopilotWanted(true);
    Autopilot::Install();
    EXPECT_TRUE(Autopilot::IsOn());
}

// Both rounds start from the same resets. The end is taken after 150 frames, in the middle of the
// course, where a difference in timing would still show in the position.
TEST_F(AutopilotTest, TheSameCourseAndFrameTimePlayTheSameWay) {
    std::vector<Vector3> ends;
    for (int run = 0; run < 2; ++run) {
        Runtime::I().Reset();
        Autopilot::Reset();
        Input::Reset();
        driver = Driver();
        GapCourse();
        auto* player = Start();
        Frames(150);
        ends.push_back(player->GetTransform().Position());
    }
    EXPECT_EQ(ends[0], ends[1]);
}

}  // namespace
