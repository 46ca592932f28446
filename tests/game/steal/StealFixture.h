/*
 * Builds and tears down the scene, content, sheets and saved record that the steal tests run on.
 * SetUp redirects content and persistent data to scratch folders, registers the component types,
 * writes the monster templates and installs the sheets. A test then calls Map, runs frames so the
 * map's start sequence happens, and adds characters with Player or Thief. Room fills `rooms`,
 * which Map copies into the map component, so a test that rebuilds the scene has to clear that
 * list first. Restart swaps the storage instance and drops the cached record, so later reads come
 * from the saved data.
 */
#pragma once
// A small steal map built in code: a floor, a catwalk 45 units long, two rooms of two floors
// of 8 slots (gate, lock button, doors, safe zone, room box), monster templates in a scratch
// content folder, sheets with every rarity, a stand-in HUD that records what gameplay asks of
// it, and a clock the tests move. Characters are bare capsules with a model child.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/EngineTypes.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "game/data/LocalTicks.h"
#include "game/lib/store/BaoMatNhanh.h"
#include "game/lib/store/JsonWrapper.h"
#include "game/lib/store/LocalData.h"
#include "game/skins/CharacterSkin.h"
#include "game/steal/Cauldron.h"
#include "game/steal/ISmHud.h"
#include "game/steal/Monster.h"
#include "game/steal/SmCharacterMotor.h"
#include "game/steal/SmData.h"
#include "game/steal/SmMap.h"
#include "game/steal/SmPlayerController.h"
#include "game/steal/SmRoom.h"
#include "game/steal/StealTypes.h"
#include "game/steal/WorldLabels.h"
#include "support/TempDir.h"
#include "tests/engine/core/RuntimeFixture.h"

namespace hopscape_test {

// Gameplay talks to this through ISmHud, and the calls leave their traces in public fields: lists
// and counters grow for the whole test, while the monster, slot and room fields keep the latest
// value.
class StandInSmHud : public engine::Component, public ISmHud {
public:
    std::vector<std::string> toasts;
    std::vector<std::pair<int64_t, int64_t>> money;  // (money, change) of each update
    int addMoneyPopups = 0;
    engine::Ref<Monster> shownMonster;
    engine::Ref<SmMonsterSlot> placeSlot;
    engine::Ref<SmRoom> unlockRoom;
    int returnHome = 0;
    void ShowToast(const std::string& message) override { toasts.push_back(message); }
    void UpdateMoney(int64_t m, int64_t add) override { money.emplace_back(m, add); }
    void ShowAddMoneyPopup() override { ++addMoneyPopups; }
    void ShowMonsterUI(Monster& monster) override { shownMonster = &monster; }
    // One hide call serves both the monster panel and the place panel, so both targets are
    // cleared.
    void HideMonsterUI() override {
        shownMonster = nullptr;
        placeSlot = nullptr;
    }
    void ShowPlaceUI(Monster&, SmMonsterSlot& slot) override { placeSlot = &slot; }
    void SetTargetUnlockRoom(SmRoom* room) override { unlockRoom = room; }
    void SetReturnHomeButton(SmRoom&) override { ++returnHome; }
    // There is no on-screen stick here; a test that steers injects input events instead.
    engine::Joystick* GetJoystick() override { return nullptr; }
    void SetJump(bool) override {}
};

// The player with a bare model (no skin content needed).
class BarePlayer : public SmPlayerController {
protected:
    // The skin sits on a child object, as a real model would, so code that replaces or parents to
    // the model has a transform of its own to work with.
    CharacterSkin* CreateCharacter() override {
        auto* model = engine::GameObject::Create("Model", &GetTransform());
        return model->AddComponent<CharacterSkin>();
    }
};

// A character driven by the test, standing in for a rival: it buys, steals and walks home when
// told to, and records what the rival hooks tell it.
class ScriptedThief : public SmBaseController {
public:
    std::string name = "Rival";
    int roomLockedCalls = 0;
    std::vector<std::string> stolenFromMe;
    std::string DisplayName() const override { return name; }
    void OnTargetRoomLocked(SmRoom&) override { ++roomLockedCalls; }
    // Keeps the name rather than a pointer, so the list can still be read after the monster is
    // destroyed.
    void OnMyMonsterStolen(Monster& mon) override { stolenFromMe.push_back(mon.GetGameObject().Name()); }
    // Assigns the inherited balance directly, so a rival can be given a sum without going through
    // a purchase or a sale.
    void SetMoney(int64_t m) { money = m; }

protected:
    CharacterSkin* CreateCharacter() override {
        auto* model = engine::GameObject::Create("Model", &GetTransform());
        return model->AddComponent<CharacterSkin>();
    }
};

// Shared base of the steal tests. `hud` and `map` are set by Map and `rooms` by Room; they are
// plain pointers into the current scene and are stale once RuntimeTest::TearDown has run.
class StealTest : public RuntimeTest {
protected:
    static constexpr int GROUND = 0;
    // Characters get a layer apart from the ground's, so the motor's ground mask of 1 << 0 leaves
    // them out and one character does not count as floor for another.
    static constexpr int CHARACTERS = 8;
    static constexpr int64_t SECOND = LocalTicks::TICKS_PER_SECOND;

    // Templates and saved data live in separate scratch folders: this one backs the content
    // library, the next one the persistent data path.
    TempDir dir{"hopscape-steal"};
    TempDir data{"hopscape-steal-data"};
    std::string previousData;
    std::shared_ptr<engine::ContentLibrary> library;
    int64_t now = 638'000'000'000'000'000;  // a fixed local time, ticks
    StandInSmHud* hud = nullptr;
    SmMap* map = nullptr;
    std::vector<SmRoom*> rooms;

    // Order matters: the types are registered before any template is loaded, and the persistent
    // path is redirected before Restart opens the record, so no test touches the previous data
    // folder.
    void SetUp() override {
        RuntimeTest::SetUp();
        engine::Input::Reset();
        // A fixed seed makes the random draws repeat from run to run, which the statistical tests
        // rely on for a stable result.
        engine::Random::InitState(7);
        // The registry outlives a single test, so it is emptied before the engine and steal types
        // are registered anew.
        engine::ComponentRegistry::I().Clear();
        engine::RegisterEngineTypes();
        RegisterStealTypes();
        library = std::make_shared<engine::ContentLibrary>(dir.Path());
        engine::ContentLibrary::SetDefault(library);
        for (int i = 0; i < 5; ++i) WriteMonsterTemplate(i);
        // Kept so that TearDown can put the process-wide path back.
        previousData = engine::Paths::PersistentDataPath();
        engine::Paths::Configure(data.Path());
        Restart();
        // The lambda holds `this` and reads `now` at the time of the call, so changing `now` moves
        // the game's clock at once. TearDown has to clear it before the fixture object is gone.
        SmData::clock = [this] { return now; };
        InstallSheets();
    }
    void TearDown() override {
        SmData::clock = nullptr;
        SmData::ResetCache();
        SmData::SetPlayerRoom(nullptr);
        engine::Input::Reset();
        // The scene goes down while storage and the data path still point at the scratch folder,
        // so a write made on the way out cannot land in the previous one. Those are reset after
        // it.
        RuntimeTest::TearDown();
        Bramble::LocalData::ResetInstance();
        engine::Paths::Configure(previousData);
        engine::ContentLibrary::SetDefault(nullptr);
        Excel::MonsterSheet::Init(nullptr);
    }
    // As a new process: the record is read again from disk.
    static void Restart() {
        // The same key bytes are used at each call, because a record written through one instance
        // must be readable through the next.
        Bramble::LocalData::Init(std::make_shared<Bramble::BaoMatNhanh>(Bramble::Bytes{0x42, 0x17}),
                                 std::make_shared<Bramble::JsonWrapper>());
        SmData::ResetCache();
    }
    // `relative` may name folders that do not exist yet; they are created first, since an ofstream
    // does not make them. An existing file is replaced.
    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories(std::filesystem::path(dir.File(relative)).parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before the next line runs.
        std::ofstream(dir.File(relative)) << text;
    }
    // Writes three files per species, one per variant. Species 2 with variant 1 becomes
    // templates/M2_1.json, which RefData later loads as "M2_1". The box is 2 high and centred at
    // 1, so it stands on the object's origin.
    void WriteMonsterTemplate(int species) const {
        for (int v = 0; v < 3; ++v) {
            const std::string name = "M" + std::to_string(species) + "_" + std::to_string(v);
            Write("templates/" + name + ".json",
                  R"({"name": ")" + name + R"(", "tag": "Monster", "components": [
                {"type": "Monster", "fields": {"index": )" +
                      std::to_string(species) + R"(, "variant": )" + std::to_string(v) + R"(}},
                {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [1, 2, 1], "center": [0, 1, 0]}}]})");
        }
    }
    // Species 0..4, one per rarity: Common 100/1, Rare 1000/10, Epic 5000/40, Legendary
    // 40000/200, Mythic 200000/900; three rebirth levels.
    static void InstallSheets() {
        // The literal arrays and the loop index line up with the rarity enum: entry 3 is Crown,
        // Legendary, 40000 to buy and 200 a second. Tests compute their expected sums from these
        // numbers.
        auto set = std::make_shared<SerializableSet>();
        const char* names[] = {"Blob", "Spike", "Horn", "Crown", "Nova"};
        const int64_t buy[] = {100, 1000, 5000, 40000, 200000};
        const int64_t revenue[] = {1, 10, 40, 200, 900};
        for (int i = 0; i < 5; ++i) {
            Excel::MonsterSheet row;
            row.index = i;
            row.name = names[i];
            row.rarity = static_cast<MonsterRarity>(i);
            row.buy = buy[i];
            row.revenue = revenue[i];
            set->Monsters.push_back(row);
        }
        for (int level = 0; level < 3; ++level) {
            Excel::RebirthSheet row;
            row.level = level;
            // 8000 for level 1 and 16000 for level 2; level 0 is the starting state and costs
            // nothing.
            row.requiredCash = level == 0 ? 0 : 8000 * level;
            // Ids, not species: a Normal of species 1 and a Gold of species 2. Levels 0 and 2 ask
            // for no monsters.
            if (level == 1) row.requiredMonsters = {1, 1002};
            // Gives 1, 1.5 and 2. At level 1 the lines after it add 1000 cash, 10 seconds of lock
            // and 3 slots.
            row.multiplier = 1 + 0.5f * static_cast<float>(level);
            row.cashBonus = level * 1000;
            row.lockBaseBonus = level * 10;
            row.slotBonus = level * 3;
            set->Rebirths.push_back(row);
        }
        // The weights add up to 100, so they read as percentages. Legendary and Mythic have no
        // row.
        const float weights[] = {60, 30, 10};
        for (int i = 0; i < 3; ++i) {
            Excel::CatwalkRateSheet row;
            row.rarity = static_cast<MonsterRarity>(i);
            row.rate = weights[i];
            set->CatwalkRates.push_back(row);
        }
        // Called once the rows are complete; the tests then reach them through the sheet classes.
        set->Init();
    }
    // Builds a new object at each call, so a test can change its weapon list without touching
    // another's. The position in a list is the species, and the list itself stands for the
    // variant.
    std::shared_ptr<SmRefData> RefData() const {
        auto ref = std::make_shared<SmRefData>();
        for (int i = 0; i < 5; ++i) {
            ref->normalMonsters.push_back(engine::TemplateRef::Load("M" + std::to_string(i) + "_0"));
            ref->goldMonsters.push_back(engine::TemplateRef::Load("M" + std::to_string(i) + "_1"));
            ref->diamondMonsters.push_back(engine::TemplateRef::Load("M" + std::to_string(i) + "_2"));
        }
        return ref;
    }

    // `at` is a world position even when there is a parent, which is why callers add the room's
    // centre for children too.
    static engine::GameObject* Node(const std::string& name, engine::Transform* parent,
                                    const engine::Vector3& at) {
        auto* go = engine::GameObject::Create(name, parent);
        go->GetTransform().SetPosition(at);
        return go;
    }
    // The tag is assigned even when none is passed, so calling this on a tagged object without a
    // tag resets it to "Untagged".
    static engine::BoxCollider* Box(engine::GameObject* go, const engine::Vector3& size, bool trigger,
                                    const std::string& tag = "Untagged") {
        go->SetTag(tag);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return box;
    }
    // A room 10 wide (x) and 12 deep (z) centred on `centre`, its gate at the front (-z side).
    SmRoom* Room(const std::string& name, const engine::Vector3& centre) {
        auto* go = Node(name, nullptr, centre);
        auto* room = go->AddComponent<SmRoom>();
        room->roomBoxBounds = Box(Node("Box", &go->GetTransform(), centre), {10, 4, 12}, true);
        // The start point lies 5 in front of the centre, 1 inside the front edge at -6; characters
        // are created here.
        auto* start = Node("Start", &go->GetTransform(), centre + engine::Vector3(0, 0, -5));
        Box(start, {2, 1, 2}, true);
        room->startPointAndSafeRange = start;
        // Centred on the front edge, the gate covers half a unit on either side of it and reaches
        // from the floor to a height of 2.
        room->roomGateTrigger = &Box(Node("Gate", &go->GetTransform(), centre + engine::Vector3(0, 1, -6)),
                                     {3, 2, 1}, true, SmConst::Tags::RoomGate)
                                     ->GetGameObject();
        auto* button = Node("LockButton", &go->GetTransform(), centre + engine::Vector3(4, 0.5f, -5));
        auto* lock = button->AddComponent<SmLockButton>();
        lock->col = Box(button, {1, 1, 1}, true, SmConst::Tags::RoomLockButton);
        lock->red = Node("Red", &button->GetTransform(), button->GetTransform().Position());
        lock->green = Node("Green", &button->GetTransform(), button->GetTransform().Position());
        lock->red->SetActive(false);
        room->lockButton = lock;
        for (int f = 0; f < 2; ++f) {
            auto* floorGo = Node("Floor" + std::to_string(f), &go->GetTransform(),
                                 centre + engine::Vector3(0, 4.0f * f, 0));
            auto* floor = floorGo->AddComponent<SmFloor>();
            for (int s = 0; s < 8; ++s) {
                // Even slots stand on the left and odd ones on the right, and the integer division
                // s / 2 gives the row. Slot 5 has x = 3.5 and row 2, so z = -3 + 4 = 1.
                const float x = (s % 2 == 0 ? -3.5f : 3.5f), z = -3 + 2.0f * (s / 2);
                auto* slotGo = Node("Slot" + std::to_string(s), &floorGo->GetTransform(),
                                    centre + engine::Vector3(x, 4.0f * f, z));
                Box(slotGo, {1.5f, 2, 1.5f}, true, SmConst::Tags::Interactable);
                // Slots are appended in order, so the place in the list matches the number in the
                // name.
                floor->slots.emplace_back(slotGo->AddComponent<SmMonsterSlot>());
            }
            auto* door =
                Node("Door", &floorGo->GetTransform(), centre + engine::Vector3(0, 4.0f * f + 1, -6.5f));
            // Solid, unlike the other boxes of the room, so it bars the way while active. It
            // starts inactive, which is how an unlocked room looks.
            Box(door, {3, 2, 0.3f}, false);
            door->SetActive(false);
            floor->lockDoor = door->AddComponent<SmAuthDoor>();
            room->floors.emplace_back(floor);
        }
        rooms.push_back(room);
        return room;
    }
    // The map with two rooms, the catwalk from (0,0,-22.5) to (0,0,22.5), and the stand-in HUD.
    // Not started: call Frames to run its sequence.
    SmMap* Map(int rebirthLevel = 0) {
        // One unit thick and centred at -0.5, so the walking surface is at height 0.
        auto* floor = Node("Floor", nullptr, {0, -0.5f, 0});
        Box(floor, {80, 1, 80}, false);
        hud = engine::GameObject::Create("Hud")->AddComponent<StandInSmHud>();
        SmData& record = SmData::Cache();
        // Saved before the map exists, because the room's slots and lock time depend on the level.
        record.rebirthLevel = rebirthLevel;
        SmData::Write();
        Room("RoomA", {-15, 0, 0});
        Room("RoomB", {15, 0, 0});
        auto* go = engine::GameObject::Create("Map");
        // The map component is added to an inactive object and its fields are filled before
        // activation, so it does not wake with empty rooms and end points.
        go->SetActive(false);
        map = go->AddComponent<SmMap>();
        map->smRefData = engine::AssetRef<SmRefData>("SmRefData", RefData());
        // Takes the rooms present now; a room built later with Room joins `rooms` but not the map.
        for (SmRoom* r : rooms) map->rooms.emplace_back(r);
        map->inPos = Node("In", nullptr, {0, 0, -22.5f});
        map->outPos = Node("Out", nullptr, {0, 0, 22.5f});
        map->monsterContainer = Node("Monsters", nullptr, {});
        // One colour per rarity, in enum order from Common to Mythic.
        map->rarityColors.items = {engine::Color(0.6f, 0.6f, 0.6f, 1), engine::Color(0.2f, 0.5f, 1, 1),
                                   engine::Color(0.7f, 0.2f, 1, 1), engine::Color(1, 0.8f, 0, 1),
                                   engine::Color(1, 0.1f, 0.3f, 1)};
        go->SetActive(true);
        // Pushes the new positions to physics, so queries made before the first step find the
        // colliders where they were placed.
        engine::Physics::SyncTransforms();
        return map;
    }
    static engine::GameObject* CharacterObject(const std::string& name, const engine::Vector3& at) {
        auto* go = engine::GameObject::Create(name);
        go->SetLayer(CHARACTERS);
        go->GetTransform().SetPosition(at);
        // The capsule's centre is one unit above the origin, so positions passed in are those of
        // the feet.
        go->AddComponent<engine::CharacterController>()->center = engine::Vector3(0, 1, 0);
        auto* motor = go->AddComponent<SmCharacterMotor>();
        motor->stealCharacterAC.clear();
        motor->groundLayers = 1 << GROUND;
        return go;
    }
    // The player in `room` (the map's own choice of room is not used), set up as the map does.
    BarePlayer* Player(SmRoom* room) {
        auto* go = CharacterObject("Player", room->StartPoint().Position());
        go->SetTag("Player");
        auto* player = go->AddComponent<BarePlayer>();
        // The hold point is set before the setup below, so the controller has it when Init runs.
        player->holdPoint =
            Node("Hold", &go->GetTransform(), room->StartPoint().Position() + engine::Vector3(0, 2.5f, 0));
        // With a map, its SetPlayer does the setup; without one, the two steps here register the
        // room with the record and attach the player to it.
        if (map) {
            map->SetPlayer(player, room);
        } else {
            SmData::SetPlayerRoom(room);
            player->Init(room);
        }
        return player;
    }
    ScriptedThief* Thief(SmRoom* room, int64_t money = 100000) {
        auto* go = CharacterObject("Thief", room->StartPoint().Position());
        auto* thief = go->AddComponent<ScriptedThief>();
        thief->holdPoint =
            Node("Hold", &go->GetTransform(), room->StartPoint().Position() + engine::Vector3(0, 2.5f, 0));
        thief->Init(room);
        // The highest floor index is 1, which opens both floors and all 16 slots to the rival.
        room->SetMaxFloor(1);
        // Set after Init so that the requested sum is the one that stands.
        thief->SetMoney(money);
        return thief;
    }
    // Puts a character at a point at once (the next physics step reports the triggers there).
    static void Put(SmBaseController& who, const engine::Vector3& at) {
        who.Motor()->Teleport(at, engine::Quaternion::Identity());
    }
    // Runs at 60 frames a second. The half rounds to the nearest frame, so a product just under a
    // whole number does not lose one: 9.9 seconds are 594 frames.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
};

}  // namespace hopscape_test
