// Dressing characters from skin ids: the right character, backpack, face and pet for each id
// (out-of-range ids show the nearest skin), the player's worn skins when no ids are given, parts
// left alone when they already show, skins without a model, runners' parts without animation,
// and a detached pet that follows, turns and keeps the character's scale. The last test dresses
// every skin of the game's own content.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/app/EngineTypes.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/assets/ContentValidator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Quaternion.h"
#include "engine/render/MeshRenderer.h"
#include "game/data/RefData.h"
#include "game/data/UserData.h"
#include "game/skins/CharacterSkin.h"
#include "game/skins/SkinTypes.h"
#include "tests/engine/core/RuntimeFixture.h"
#include "tests/support/TempDir.h"

using engine::Vector3;

namespace {

void WriteFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything loads it.
    std::ofstream(path) << text;
}

// Builds the smallest character that can be dressed. partParents is indexed like the ids
// (character, backpack, face, pet), so only entries 1 and 3 name an attachment point. The face has
// none because it is a material put on the renderer named by rend. Paths start at the template's
// own name, as in "Char0/Back".
std::string CharacterTemplate(const std::string& name) {
    return R"({"name": ")" + name + R"(",
      "components": [{"type": "CharacterSkin", "fields": {
        "partParents": {"items": [null, ")" +
           name + R"(/Back", null, ")" + name + R"(/Pet"]},
        "rend": ")" +
           name + R"(/Face", "weaponParent": ")" + name + R"(/Hand"}}],
      "children": [
        {"name": "Back", "transform": {"position": [0, 1.2, -0.3]}},
        {"name": "Pet", "transform": {"position": [1, 0, -1]}},
        {"name": "Face", "components": [{"type": "MeshRenderer", "fields": {"meshKind": "Sphere"}}]},
        {"name": "Hand"}]})";
}

// A part is a box, with an Animator on request, so tests can tell whether animation was stripped
// while the model stayed. The comma belongs to the optional text, which keeps the JSON valid in
// both forms. A scale other than 1 lets the pet tests see whether a part's own size survives.
std::string PartTemplate(const std::string& name, bool animated, float scale = 1) {
    std::string s = std::to_string(scale);
    return R"({"name": ")" + name + R"(", "transform": {"scale": [)" + s + "," + s + "," + s + R"(]},
      "components": [{"type": "MeshRenderer", "fields": {"meshKind": "Box"}})" +
           (animated ? R"(, {"type": "Animator"})" : "") + "]}";
}

std::string FaceMaterial(const std::string& name) {
    return R"({"$type": "Material", "name": ")" + name + R"(", "color": [0.2, 0.8, 0.3, 1]})";
}

SkinInfo Info(const std::string& model) {
    SkinInfo info;
    info.model = model;
    return info;
}

class CharacterSkinTest : public hopscape_test::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        engine::RegisterEngineTypes();
        RegisterSkinTypes();
        // The files are written before the library is created over the folder, and the component
        // types they name are registered before that.
        WriteFile(content.File("templates/Char0.json"), CharacterTemplate("Char0"));
        WriteFile(content.File("templates/Char1.json"), CharacterTemplate("Char1"));
        WriteFile(content.File("templates/Bag1.json"), PartTemplate("Bag1", true));
        WriteFile(content.File("templates/Bag2.json"), PartTemplate("Bag2", false));
        WriteFile(content.File("templates/Pet1.json"), PartTemplate("Pet1", true, 0.5f));
        WriteFile(content.File("templates/Pet2.json"), PartTemplate("Pet2", false));
        WriteFile(content.File("assets/Face0.json"), FaceMaterial("Face0"));
        WriteFile(content.File("assets/Face1.json"), FaceMaterial("Face1"));
        engine::ContentLibrary::SetDefault(std::make_shared<engine::ContentLibrary>(content.Path()));

        // The tests keep this pointer and change the lists in place, and CharacterSkin::Create
        // sees the change. Backs and pets have three entries and characters and faces two, so an
        // id clamped with the wrong kind's count gives a visibly wrong result.
        ref = std::make_shared<RefData>();
        ref->characterInfos = {Info("Char0"), Info("Char1")};
        ref->backInfos = {Info(""), Info("Bag1"), Info("Bag2")};
        ref->faceInfos = {Info("Face0"), Info("Face1")};
        ref->petInfos = {Info(""), Info("Pet1"), Info("Pet2")};
        ref->Init();
        UserData& user = UserData::Cache();
        // Sizes each kind's selection to its own list, which must be filled by then.
        for (SkinType type : SKIN_TYPES)
            user.GetSkinSelectionData(type).Init(static_cast<int>(ref->GetSkinInfos(type).size()));
    }
    void TearDown() override {
        UserData::Cache() = UserData();  // the next test starts from a fresh profile
        // Drops the library before the temporary folder behind it is deleted along with the
        // fixture.
        engine::ContentLibrary::SetDefault(nullptr);
        RuntimeTest::TearDown();
    }

    static engine::Transform& Attach(CharacterSkin& skin, const char* name) {
        // Dereferences the result directly, so the name must be a child the template really has.
        return *skin.GetTransform().Find(name);
    }
    // The name of the one part at an attachment point, "" when it is empty.
    static std::string PartAt(CharacterSkin& skin, const char* name) {
        engine::Transform& at = Attach(skin, name);
        if (at.ChildCount() == 0) return "";
        // A second child means an old part was left beside its replacement, which the name alone
        // would not reveal.
        EXPECT_EQ(at.ChildCount(), 1) << name;
        return at.GetChild(0)->GetGameObject().Name();
    }
    static std::string FaceOf(CharacterSkin& skin) {
        auto* face = skin.GetTransform().Find("Face")->GetGameObject().GetComponent<engine::MeshRenderer>();
        return face->materialAsset ? face->materialAsset.Name() : "";
    }

    hopscape_test::TempDir content{"skins"};
    std::shared_ptr<RefData> ref;
};

// ---- dressing --------------------------------------------------------------------------------

TEST_F(CharacterSkinTest, CreateDressesEachKindByIdAndClampsIdsOutOfRange) {
    // shown holds the ids the character should report after clamping. For {99, 99, 99, 99} that is
    // {1, 2, 1, 2}, the last index of each list, and negative ids become 0.
    struct Case {
        std::vector<int> ids;
        const char* character;
        const char* back;
        const char* face;
        const char* pet;
        std::vector<int> shown;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0, 0}, "Char0(Clone)", "", "Face0", "", {0, 0, 0, 0}},
        {{1, 1, 1, 2}, "Char1(Clone)", "Bag1(Clone)", "Face1", "Pet2(Clone)", {1, 1, 1, 2}},
        {{0, 2, 0, 1}, "Char0(Clone)", "Bag2(Clone)", "Face0", "Pet1(Clone)", {0, 2, 0, 1}},
        {{99, 99, 99, 99}, "Char1(Clone)", "Bag2(Clone)", "Face1", "Pet2(Clone)", {1, 2, 1, 2}},
        {{-4, -1, -7, -2}, "Char0(Clone)", "", "Face0", "", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.ids));
        CharacterSkin* skin = CharacterSkin::Create(c.ids);
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->GetGameObject().Name(), c.character);
        EXPECT_EQ(skin->GetTransform().Parent(), nullptr) << "at the scene root without a parent";
        EXPECT_EQ(PartAt(*skin, "Back"), c.back);
        EXPECT_EQ(FaceOf(*skin), c.face);
        EXPECT_EQ(PartAt(*skin, "Pet"), c.pet);
        // The component stores the clamped ids and not the requested ones, so later comparisons
        // with what is shown use real skins.
        for (SkinType type : SKIN_TYPES) EXPECT_EQ(skin->ids.at(type), c.shown[static_cast<int>(type)]);
        // Removed at once, so the next case starts with an empty scene.
        engine::DestroyImmediate(&skin->GetGameObject());
    }
}

TEST_F(CharacterSkinTest, WithoutIdsTheCharacterWearsThePlayersSkinsUnderTheGivenParent) {
    UserData& user = UserData::Cache();
    user.characterSkin.equipId = 1;
    user.backSkin.equipId = 2;
    user.faceSkin.equipId = 1;
    // Written straight into the field, so the value is stored unchecked and the limit is applied
    // on reading: with three pets, 7 reads as 2.
    user.petSkin.equipId = 7;  // beyond the list: reads as the last pet
    EXPECT_EQ(CharacterSkin::LoadMyId(), (std::vector<int>{1, 2, 1, 2}));

    auto* holder = engine::GameObject::Create("Preview");
    // With nullopt the ids come from the player's profile, so the result has to match LoadMyId
    // above.
    CharacterSkin* skin = CharacterSkin::Create(std::nullopt, &holder->GetTransform());
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->GetTransform().Parent(), &holder->GetTransform());
    EXPECT_EQ(skin->GetGameObject().Name(), "Char1(Clone)");
    EXPECT_EQ(PartAt(*skin, "Back"), "Bag2(Clone)");
    EXPECT_EQ(FaceOf(*skin), "Face1");
    EXPECT_EQ(PartAt(*skin, "Pet"), "Pet2(Clone)");
}

TEST_F(CharacterSkinTest, PartsAlreadyShownAreLeftAloneAndAShortListChangesOnlyWhatItReaches) {
    CharacterSkin* skin = CharacterSkin::Create(std::vector<int>{0, 1, 1, 1});
    ASSERT_NE(skin, nullptr);
    // A Ref turns false when its object is destroyed, so these two tell a part that was kept from
    // one that was rebuilt under the same name.
    engine::Ref<engine::GameObject> bag = &Attach(*skin, "Back").GetChild(0)->GetGameObject();
    engine::Ref<engine::GameObject> pet = &Attach(*skin, "Pet").GetChild(0)->GetGameObject();

    skin->ChangeSubParts(std::vector<int>{0, 1, 1, 1});
    // The 9 is clamped to 2 and differs from the pet on show, so only the pet is replaced. The
    // backpack must be the same object, not an equal copy.
    skin->ChangeSubParts(std::vector<int>{0, 1, 1, 9});  // 9 shows the last pet
    EXPECT_TRUE(bag) << "the same backpack stays";
    EXPECT_EQ(&Attach(*skin, "Back").GetChild(0)->GetGameObject(), bag.get());
    EXPECT_FALSE(pet) << "the pet changed, so the old one went at once";
    EXPECT_EQ(PartAt(*skin, "Pet"), "Pet2(Clone)");

    // Two entries reach the backpack only.
    skin->ChangeSubParts(std::vector<int>{0, 2});
    // Entry 0 is the character and entry 1 the backpack; with no entries for face and pet, both
    // stay as they were.
    EXPECT_EQ(PartAt(*skin, "Back"), "Bag2(Clone)");
    EXPECT_EQ(FaceOf(*skin), "Face1");
    EXPECT_EQ(PartAt(*skin, "Pet"), "Pet2(Clone)");

    // A skin without a model empties its place.
    skin->ChangeSubParts(std::vector<int>{0, 0, 1, 0});
    EXPECT_EQ(PartAt(*skin, "Back"), "");
    EXPECT_EQ(PartAt(*skin, "Pet"), "");
}

TEST_F(CharacterSkinTest, RunnersPartsLoseTheirAnimatorsAndThePlayersKeepThem) {
    for (bool removeAnim : {false, true}) {
        SCOPED_TRACE(removeAnim ? "runner" : "player");
        // Bag1 and Pet1 are the two part templates that have an Animator. With Bag2 or Pet2 the
        // runner's check would pass without anything having been removed.
        CharacterSkin* skin = CharacterSkin::Create(std::vector<int>{0, 1, 0, 1}, nullptr, removeAnim);
        ASSERT_NE(skin, nullptr);
        for (const char* at : {"Back", "Pet"}) {
            auto* part = Attach(*skin, at).GetChild(0);
            EXPECT_EQ(part->GetGameObject().GetComponent<engine::Animator>() != nullptr, !removeAnim) << at;
            EXPECT_NE(part->GetGameObject().GetComponent<engine::MeshRenderer>(), nullptr)
                << "the model stays";
        }
        engine::DestroyImmediate(&skin->GetGameObject());
    }
}

TEST_F(CharacterSkinTest, MissingDataLogsAndGivesNoCharacter) {
    engine::LogCapture log;
    // Two failures are told apart: here the template cannot be found at all, and below it is found
    // and instantiated but lacks the component.
    ref->characterInfos = {Info("NoSuchTemplate")};
    EXPECT_EQ(CharacterSkin::Create(std::vector<int>{0, 0, 0, 0}), nullptr);
    EXPECT_FALSE(log->entries.empty());

    // A template without the component is not a character: nothing is left behind.
    ref->characterInfos = {Info("Bag2")};
    EXPECT_EQ(CharacterSkin::Create(std::vector<int>{0, 0, 0, 0}), nullptr);
    EXPECT_TRUE(
        log->Contains(engine::LogLevel::Error, "CharacterSkin: template 'Bag2' has no CharacterSkin"));
    // Bag2 carries a MeshRenderer and this test creates no other object, so finding none proves
    // the useless instance was removed again.
    EXPECT_EQ(engine::FindObjectOfType<engine::MeshRenderer>(), nullptr);
}

// ---- pet -------------------------------------------------------------------------------------

TEST_F(CharacterSkinTest, ADetachedPetFollowsTurnsTowardItsPlaceAndKeepsTheCharactersScale) {
    CharacterSkin* skin = CharacterSkin::Create(std::vector<int>{0, 0, 0, 1});
    ASSERT_NE(skin, nullptr);
    // The argument is the follow speed: each frame the pet covers speed times frame time of the
    // remaining way.
    skin->StartGame(6);
    ASSERT_TRUE(skin->petFollowing);
    ASSERT_TRUE(skin->petModel);
    engine::Transform& pet = skin->petModel->GetTransform();
    EXPECT_EQ(pet.Parent(), nullptr) << "detached to the scene root";
    // The pet leaves its attachment point, so from here on it moves only by following and not with
    // the character's transform.
    EXPECT_EQ(Attach(*skin, "Pet").ChildCount(), 0);
    EXPECT_FLOAT_EQ(skin->startScale, 0.5f) << "the pet's own scale";

    // The character runs 10 m along +x and grows to twice its size.
    skin->GetTransform().SetPosition({10, 0, 0});
    skin->GetTransform().SetLocalScale(Vector3::One() * 2);
    // Scaling the character also moves the attachment point: its offset (1, 0, -1) doubles, which
    // puts the place at (12, 0, -2).
    Vector3 place = Attach(*skin, "Pet").Position();
    Vector3 before = pet.Position();
    Frames(1);
    // One frame of 1/60 s at speed 6 gives a blend of 0.1. A pet at (1, 0, -1) heading for (12, 0,
    // -2) therefore lands at x = 1 + 11 * 0.1 = 2.1 and z = -1.1.
    float t = 6.0f / 60.0f;
    Vector3 expected = before + (place - before) * t;
    EXPECT_NEAR(pet.Position().x, expected.x, 1e-3f);
    EXPECT_NEAR(pet.Position().z, expected.z, 1e-3f);
    Vector3 facing = pet.Forward();
    EXPECT_NEAR(facing.y, 0, 1e-4f) << "turns about the vertical only";
    Vector3 toPlace = place - pet.Position();
    // Height is removed from the direction because the pet turns only about the vertical axis. A
    // dot product above 0.999 allows an error of about 2.5 degrees.
    toPlace.y = 0;
    EXPECT_GT(Vector3::Dot(facing, toPlace.Normalized()), 0.999f);
    EXPECT_NEAR(pet.LocalScale().x, 1.0f, 1e-4f) << "2 x its own 0.5";

    // Each frame leaves 0.9 of the gap, so after 120 frames about three millionths of it remain,
    // far below the 1 cm allowed.
    Frames(120);
    EXPECT_LT((pet.Position() - place).Magnitude(), 0.01f) << "it catches up";

    // A huge speed or a long frame never overshoots: the blend stops at the place.
    skin->petSpeed = 1000;
    skin->GetTransform().SetPosition({-5, 0, 0});
    Frames(1);
    EXPECT_LT((pet.Position() - Attach(*skin, "Pet").Position()).Magnitude(), 1e-3f);

    // Kept separately because DestroyPet works on the component's own reference; this one shows
    // whether the object itself is gone after the frame.
    engine::Ref<engine::GameObject> petObject = skin->petModel.get();
    skin->DestroyPet();
    Frames(1);
    EXPECT_FALSE(petObject);
    EXPECT_FALSE(skin->petFollowing);
}

TEST_F(CharacterSkinTest, WithoutAPetStartGameFollowsNothingAndADestroyedCharacterTakesItsPet) {
    CharacterSkin* plain = CharacterSkin::Create(std::vector<int>{0, 0, 0, 0});
    plain->StartGame(5);
    EXPECT_FALSE(plain->petFollowing);
    EXPECT_FALSE(plain->petModel);
    // A frame with no pet must pass without trouble, since the character keeps updating after
    // StartGame.
    Frames(1);

    CharacterSkin* skin = CharacterSkin::Create(std::vector<int>{0, 0, 0, 2});
    skin->StartGame(5);
    // Taken before the character goes, because petModel cannot be read afterwards. The pet stands
    // at the scene root, so destroying the character's hierarchy would not reach it and the
    // component has to remove it itself.
    engine::Ref<engine::GameObject> pet = skin->petModel.get();
    ASSERT_TRUE(pet);
    engine::Destroy(&skin->GetGameObject());
    Frames(2);
    EXPECT_FALSE(pet) << "no pet is left standing where its character was";
}

// ---- the game's content ----------------------------------------------------------------------

TEST(CharacterSkinContentTest, EverySkinOfTheGamesContentDressesAPrimitiveCharacter) {
    // This test has no fixture, so it clears the runtime, registers the types and drops any
    // library set earlier by itself; the game's own content folder is used from here on.
    engine::Runtime::I().Reset();
    engine::SceneManager::Reset();
    engine::RegisterEngineTypes();
    RegisterSkinTypes();
    engine::ContentLibrary::SetDefault(nullptr);
    for (const std::string& problem : engine::ValidateContent(engine::Paths::ContentPath()))
        EXPECT_EQ(problem.find("Skin_"), std::string::npos) << problem;
    std::shared_ptr<RefData> ref = RefData::LoadAsset(RefData::AssetPath());
    ref->Init();
    // Minimum counts, so that a list that loads empty or short cannot let the loops below pass by
    // doing nothing.
    ASSERT_GE(ref->characterInfos.size(), 14u);
    ASSERT_GE(ref->backInfos.size(), 6u);
    ASSERT_GE(ref->faceInfos.size(), 3u);
    ASSERT_GE(ref->petInfos.size(), 14u);

    // Opened before the first character is made and read after the last, so one warning from any
    // combination fails the test.
    engine::LogCapture log;
    for (int c = 0; c < static_cast<int>(ref->characterInfos.size()); ++c) {
        SCOPED_TRACE("character " + std::to_string(c));
        CharacterSkin* skin = CharacterSkin::Create(std::vector<int>{c, 0, 0, 0});
        ASSERT_NE(skin, nullptr);
        ASSERT_NE(skin->rend.get(), nullptr) << "the figure's face was found";
        // The character kind is missing here because the outer loop already covers it.
        for (SkinType type : {SkinType::Backpack, SkinType::Face, SkinType::Pet}) {
            for (int id = 0; id < static_cast<int>(ref->GetSkinInfos(type).size()); ++id) {
                // One kind varies at a time while the others return to 0, so at the minimum sizes
                // each character goes through 6 + 3 + 14 = 23 changes and not every combination.
                std::vector<int> ids = {c, 0, 0, 0};
                ids[static_cast<int>(type)] = id;
                skin->ChangeSubParts(ids);
                EXPECT_EQ(skin->ids.at(type), id);
            }
        }
        // The inner loops end with the last pet on show, and that is the one StartGame detaches.
        // It must have a model, or nothing would follow.
        skin->StartGame(5);
        EXPECT_TRUE(skin->petFollowing) << "the last pet has a model";
        engine::DestroyImmediate(&skin->GetGameObject());
    }
    for (const auto& entry : log->entries) EXPECT_LT(entry.level, engine::LogLevel::Warning) << entry.text;
    engine::Runtime::I().Reset();
    engine::SceneManager::Reset();
}

}  // namespace
