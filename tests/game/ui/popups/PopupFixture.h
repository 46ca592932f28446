#pragma once
// A canvas with a popup manager, an empty content folder for popup templates, and a probe
// popup that counts its animation callbacks.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "game/ui/popups/PopupManager.h"
#include "game/ui/popups/ScalePopup.h"
#include "support/TempDir.h"
#include "tests/engine/core/RuntimeFixture.h"

namespace popup_test {

class ProbePopup : public ScalePopup {
public:
    int shownCount = 0;
    int closedCount = 0;
    int recycledCount = 0;
    void Recycle() override { ++recycledCount; }
    void OnShowAnimComplete() override {
        ScalePopup::OnShowAnimComplete();
        ++shownCount;
    }
    void OnCloseAnimComplete() override {
        ++closedCount;
        ScalePopup::OnCloseAnimComplete();
    }
};

void RegisterPopupTestTypes();

class PopupTest : public hopscape_test::RuntimeTest {
protected:
    static constexpr float BG_ALPHA = 0.6f;

    void SetUp() override;
    void TearDown() override;

    void Write(const std::string& relative, const std::string& text);
    // A popup object as authored: the dimming image on it, an inactive content root under it.
    template <class T>
    T* Place(const std::string& name) {
        engine::GameObject* object = engine::GameObject::Create(name, &canvas->GetTransform());
        object->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, BG_ALPHA);
        engine::GameObject::Create("Root", &object->GetTransform())->SetActive(false);
        return object->AddComponent<T>();
    }
    // Runs whole seconds of game time at 60 frames a second.
    static void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    hopscape_test::TempDir dir{"hopscape-popups"};
    std::shared_ptr<engine::ContentLibrary> library;
    engine::GameObject* canvas = nullptr;
    PopupManager* manager = nullptr;
};

}  // namespace popup_test
