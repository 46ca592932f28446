// The skin shop and the daily gift on the game's own layouts, reference data and skin models:
// what each entry offers, the preview trying skins on, and what each day of the gift gives.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/app/EngineTypes.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/assets/TemplateRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/tween/TweenManager.h"
#include "game/data/Const.h"
#include "game/data/GameDataTypes.h"
#include "game/data/LocalTicks.h"
#include "game/data/RefData.h"
#include "game/data/UserData.h"
#include "game/parkour/level/Item.h"
#include "game/parkour/level/ItemTypes.h"
#include "game/skins/SkinTypes.h"
#include "game/ui/home/HomeManager.h"
#include "game/ui/home/HomeTypes.h"
#include "game/ui/popups/PopupManager.h"
#include "game/ui/popups/PopupTypes.h"
#include "game/ui/popups/UIManager.h"
#include "game/ui/skins/MysteryPopup.h"
#include "game/ui/skins/SkinPopup.h"
#include "game/ui/skins/SkinShopTypes.h"
#include "game/ui/skins/UnlockSkinPopup.h"
#include "tests/game/ui/home/FrontEndFixture.h"

namespace {

// Each test gets a home scene put together in code, while the popups themselves come from the
// game's templates. Open shows the shop, the tests drive it by calling its handlers directly, and
// the results are read from three places: the shop's own widgets, the preview character and the
// cached user data.
class SkinShop : public hopscape_test::FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        RegisterSkinTypes();
        RegisterSkinShopTypes();
        engine::Settings::Override("test_reward", "true");
        // A fixed seed makes the gift draws repeatable, so the test that expects both kinds within
        // 40 draws gives the same result on each run.
        engine::Random::InitState(4);

        // The home scene's pieces the shop works with: the preview, the canvas and its managers.
        engine::GameObject* points = engine::GameObject::Create("Points");
        auto* home = engine::GameObject::Create("HomeManager")->AddComponent<HomeManager>();
        for (SkinType kind : SKIN_TYPES) {
            engine::GameObject* point =
                engine::GameObject::Create(SkinTypeName(kind), &points->GetTransform());
            point->GetTransform().SetPosition({2, 0, kind == SkinType::Face ? -2.0f : 0.0f});
            // The list is filled by position in the order of SKIN_TYPES, so reordering that array
            // also moves each kind's point to another index.
            home->myCharacterShowoffPoints.items.emplace_back(point);
        }
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<UIManager>();
        popups = canvas->AddComponent<PopupManager>();
        // These two are listed because the tests ask for them by type alone; SkinPopup needs no
        // entry, since Open passes its template itself.
        popups->popups.push_back({{}, engine::TemplateRef::Load("UnlockSkinPopup")});
        popups->buttonPopups.push_back({engine::TemplateRef::Load("MysteryPopup"), {}});
        Frames(1);  // the preview is built when the home scene starts
        preview = home;
    }
    void TearDown() override { FrontEndTest::TearDown(); }
    // The pointer is good only while the shop is open. Its copy is destroyed after closing, so a
    // test that looks at it later must hold a Ref.
    SkinPopup* Open() {
        SkinPopup* shop = popups->Show<SkinPopup>(engine::TemplateRef::Load("SkinPopup"));
        Frames(20);
        return shop;
    }
    // An unset button counts as not shown, so the check never dereferences an empty reference.
    static bool Shown(const engine::Ref<engine::Button>& b) { return b && b->GetGameObject().ActiveSelf(); }
    // Reads the live preview character, so it can be used only after the frame in SetUp that
    // builds it.
    int PreviewId(SkinType kind) const { return preview->currentChar->ids.at(kind); }

    PopupManager* popups = nullptr;
    HomeManager* preview = nullptr;
};

}  // namespace

// The worn id is put into the cached user data before Open, so the shop already finds 9 worn when
// it builds its first tab.
TEST_F(SkinShop, OpensOnTheCharacterTabWithTheWornSkinMarkedAndThePreviewShown) {
    UserData::Cache().characterSkin.equipId = 9;  // owned from the first launch
    SkinPopup* shop = Open();
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(shop->currentTab, nullptr);
    EXPECT_EQ(shop->currentTab->type, SkinType::Character);
    ASSERT_EQ(shop->currentTab->units.size(), ref->characterInfos.size());
    AvatarScrollUnit* worn = shop->currentTab->Unit(9);
    // The tick and the frame are single objects moved from unit to unit, so their parent tells
    // which skin is marked.
    EXPECT_EQ(shop->tickIcon->GetTransform().Parent(), &worn->GetTransform());
    EXPECT_EQ(shop->selectedFrame->GetTransform().Parent(), &worn->GetTransform());
    EXPECT_FALSE(worn->Lock());
    EXPECT_TRUE(shop->currentTab->Unit(1)->Lock());
    EXPECT_TRUE(preview->currentChar->GetGameObject().ActiveSelf());
    EXPECT_EQ(PreviewId(SkinType::Character), 9);
    EXPECT_TRUE(Shown(shop->equipBtn));
    EXPECT_FALSE(shop->equipBtn->interactable) << "the worn skin cannot be worn again";
}

TEST_F(SkinShop, ALockedBackpackIsTriedOnAndClosingPutsTheWornOneBack) {
    SkinPopup* shop = Open();
    shop->OnChangeTabClick(SkinType::Backpack);
    // Selecting changes the preview only; the worn backpack stays 0, which is what the preview
    // must return to after Close.
    shop->currentTab->OnUnitSelected(3);
    EXPECT_EQ(PreviewId(SkinType::Backpack), 3) << "locked skins are tried on too";
    EXPECT_TRUE(Shown(shop->unlockBtn));
    EXPECT_FALSE(Shown(shop->equipBtn));
    shop->Close(true);
    Frames(10);
    EXPECT_EQ(PreviewId(SkinType::Backpack), 0);
    EXPECT_FALSE(preview->currentChar->GetGameObject().ActiveSelf()) << "hidden while no shop is open";
}

TEST_F(SkinShop, APetUnlockedByVideoIsOwnedWornAndTicked) {
    SkinPopup* shop = Open();
    shop->OnChangeTabClick(SkinType::Pet);
    shop->currentTab->OnUnitSelected(4);
    // No frame runs between this call and the checks, so the reward, the ownership and the redrawn
    // buttons must all be in place when it returns.
    shop->UnlockByAds();
    const UserData& user = UserData::Cache();
    EXPECT_TRUE(user.IsOwned(SkinType::Pet, 4));
    // An unlock in the shop also puts the skin on, unlike the daily gift, which only makes it
    // owned.
    EXPECT_EQ(user.petSkin.CurrentId(), 4);
    EXPECT_FALSE(shop->currentTab->Unit(4)->Lock());
    EXPECT_EQ(shop->tickIcon->GetTransform().Parent(), &shop->currentTab->Unit(4)->GetTransform());
    EXPECT_TRUE(Shown(shop->equipBtn));
    EXPECT_FALSE(Shown(shop->unlockBtn));
}

TEST_F(SkinShop, CharacterEightIsWonInTheDailyGiftAndItsButtonOpensTheGift) {
    SkinPopup* shop = Open();
    // No tab change is needed first, because the shop opens on the character tab.
    shop->currentTab->OnUnitSelected(Const::MYSTERY_SKIN);
    EXPECT_TRUE(shop->unlockText->GetGameObject().ActiveSelf());
    EXPECT_EQ(shop->unlockText->text, "In MYSTERY GIFT");
    EXPECT_TRUE(Shown(shop->openBtn));
    EXPECT_FALSE(Shown(shop->unlockBtn));
    EXPECT_FALSE(Shown(shop->equipBtn));
    // Taken before the click, since the raw pointer dangles once the copy is destroyed; the Ref
    // turns false instead.
    engine::Ref<SkinPopup> open(shop);
    shop->OpenClick();
    // The shop counts as closed within the click itself, while its object still exists; the object
    // goes during the frames that follow.
    EXPECT_FALSE(shop->IsOpen());
    Frames(20);
    EXPECT_FALSE(open) << "the shop copy goes when it closes";
    bool gift = false;
    for (const auto& p : popups->showing) gift = gift || dynamic_cast<MysteryPopup*>(p.get());
    EXPECT_TRUE(gift);
}

TEST_F(SkinShop, TheGiftGivesAMissingBackpackOrPetThenFaceTwoAndCharacterEightOnTheSeventhDay) {
    UserData& user = UserData::Cache();
    std::set<SkinType> kinds;
    for (int i = 0; i < 40; ++i) {
        // Choosing grants nothing: the pick is still unowned afterwards, so all 40 draws are made
        // from the same set of missing skins.
        auto [kind, id] = MysteryPopup::ChooseGift(user);
        ASSERT_TRUE(kind == SkinType::Backpack || kind == SkinType::Pet);
        EXPECT_FALSE(user.IsOwned(kind, id)) << "never one the player has";
        EXPECT_GT(id, 0);
        kinds.insert(kind);
    }
    EXPECT_EQ(kinds.size(), 2u) << "either kind comes first at random";

    // From here each step uses up one more source: with all backpacks owned only pets are left,
    // and with all pets owned too the choice falls back to face 2.
    user.backSkin.SetOwnedAllSkin();
    EXPECT_EQ(MysteryPopup::ChooseGift(user).first, SkinType::Pet) << "the kind with skins left";
    user.petSkin.SetOwnedAllSkin();
    EXPECT_EQ(MysteryPopup::ChooseGift(user), std::make_pair(SkinType::Face, 2));
    // The index counts from zero, so 6 is the seventh day, and that day's character comes ahead of
    // the face fallback.
    user.dailyIndex = 6;
    EXPECT_EQ(MysteryPopup::ChooseGift(user), std::make_pair(SkinType::Character, Const::MYSTERY_SKIN));
}

TEST_F(SkinShop, AClaimTicksTheDayOwnsTheGiftAndWaitsTwentyThreeHoursForTheNext) {
    UserData& user = UserData::Cache();
    user.Save();
    auto* gift = popups->ShowBP<MysteryPopup>();
    ASSERT_NE(gift, nullptr);
    Frames(20);
    EXPECT_TRUE(gift->claimButton->GetGameObject().ActiveSelf()) << "a new profile can claim at once";
    EXPECT_FALSE(gift->nextDayText->ActiveSelf());
    // Read before the claim as a lower bound, because the exact moment Claim stores cannot be
    // known here.
    int64_t before = LocalTicks::Now();
    gift->Claim();
    EXPECT_EQ(UserData::Cache().dailyIndex, 1);
    EXPECT_GE(UserData::Cache().claimDaily, before);
    // The first claim moves dailyIndex from 0 to 1 and ticks the unit at the old index, 0.
    EXPECT_TRUE(gift->mysteryGiftUnits[0]->claimedTick->ActiveSelf());
    EXPECT_FALSE(gift->claimButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(gift->nextDayText->ActiveSelf());
    EXPECT_FALSE(UserData::Cache().CanClaimDaily());

    // What was won is shown, with only an OK button, and is owned but not worn.
    UnlockSkinPopup* won = nullptr;
    for (const auto& p : popups->showing)
        if (auto* u = dynamic_cast<UnlockSkinPopup*>(p.get())) won = u;
    ASSERT_NE(won, nullptr);
    EXPECT_TRUE(UserData::Cache().IsOwned(won->type, won->id));
    EXPECT_NE(UserData::Cache().GetSkinSelectionData(won->type).CurrentId(), won->id);
    EXPECT_TRUE(won->okGroup->ActiveSelf());
    EXPECT_FALSE(won->watchAdsGroup->ActiveSelf());

    // The button is hidden by now, but the call goes straight to Claim, so Claim itself has to
    // refuse a second gift on the same day.
    gift->Claim();  // a second tap: nothing more
    EXPECT_EQ(UserData::Cache().dailyIndex, 1);
}

TEST_F(SkinShop, TheKeptOfferPopupForgetsTheLastPickUpBeforeItShowsAgain) {
    // Keeping the popup makes later Show calls reuse one copy, so whatever an earlier offer left
    // in it could reach the next one.
    popups->Keep<UnlockSkinPopup>();
    auto* pick = engine::GameObject::Create("Pick")->AddComponent<Item>();
    pick->type = SkinType::Pet;
    pick->id = 4;
    engine::Ref<Item> pickRef(pick);
    UserData::Cache().GetSkinSelectionData(SkinType::Pet).ownedId = {0};  // pets as on a first launch
    ASSERT_FALSE(UserData::Cache().IsOwned(SkinType::Pet, 4));
    auto* offer = popups->Show<UnlockSkinPopup>();
    ASSERT_NE(offer, nullptr);
    offer->Set(*pick);
    EXPECT_TRUE(offer->watchAdsGroup->ActiveSelf());
    offer->Close();
    Frames(30);
    // The pick-up must have outlived the first offer, or the check at the end would say nothing
    // about the second.
    ASSERT_TRUE(pickRef);

    // The daily gift's popup, as the gift shows it: the same kept copy, without a pick-up.
    auto* won = popups->Show<UnlockSkinPopup>();
    // The same pointer proves the copy was reused, which gives the empty item below its meaning:
    // Show cleared it, not a fresh object.
    ASSERT_EQ(won, offer);
    EXPECT_FALSE(won->item);
    won->Set(SkinType::Character, Const::MYSTERY_SKIN, false);
    EXPECT_TRUE(won->okGroup->ActiveSelf());
    EXPECT_FALSE(won->watchAdsGroup->ActiveSelf());
    // With the old pick-up still attached this could act on pet 4; it must grant only the
    // character passed to Set.
    won->UnlockSkin();
    Frames(1);
    EXPECT_TRUE(pickRef) << "the earlier offer's pick-up is not touched";
    EXPECT_TRUE(UserData::Cache().IsOwned(SkinType::Character, Const::MYSTERY_SKIN));
    EXPECT_FALSE(UserData::Cache().IsOwned(SkinType::Pet, 4));
}
