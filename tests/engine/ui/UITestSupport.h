#pragma once
// A clean interface for every UI test: a 1280x720 screen, no input, no pointers, and small
// builders for canvases and elements. Pointers are given in screen pixels (y up).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/core/RuntimeFixture.h"

namespace hopscape_test {

class UITest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        engine::Device::SetScreenSize(1280, 720);
        engine::Input::Reset();
        engine::ScriptedInput::Clear();
        engine::EventSystem::Reset();
        engine::EventSystem::SetPixelDragThreshold(10);
        engine::UISystem::Install();
    }
    void TearDown() override {
        engine::Input::Reset();
        engine::ScriptedInput::Clear();
        engine::EventSystem::Reset();
        engine::Device::SetScreenSize(1280, 720);
        RuntimeTest::TearDown();
    }

    // A root canvas scaled for a reference resolution (1280x720 keeps one unit one pixel).
    static engine::GameObject* MakeCanvas(engine::Vector2 reference = {1280, 720}, float match = 0,
                                          const std::string& name = "Canvas") {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->AddComponent<engine::Canvas>();
        auto* scaler = go->AddComponent<engine::CanvasScaler>();
        scaler->referenceResolution = reference;
        scaler->matchWidthOrHeight = match;
        return go;
    }

    // An element pinned by its centre at `pos` from the parent's centre.
    static engine::RectTransform* MakeRect(const std::string& name, engine::GameObject* parent,
                                           engine::Vector2 pos, engine::Vector2 size) {
        engine::GameObject* go = engine::GameObject::Create(name, &parent->GetTransform());
        auto& rt = engine::RectTransform::Ensure(*go);
        rt.anchoredPosition = pos;
        rt.sizeDelta = size;
        return &rt;
    }

    // The same with an Image on it (a raycast target).
    static engine::Image* MakeImage(const std::string& name, engine::GameObject* parent, engine::Vector2 pos,
                                    engine::Vector2 size) {
        engine::RectTransform* rt = MakeRect(name, parent, pos, size);
        return rt->GetGameObject().AddComponent<engine::Image>();
    }

    // --- pointers: queued now, applied and routed by the next frame ---
    static void Pointer(engine::InputEventType type, int id, engine::Vector2 screen) {
        engine::Vector2 w = engine::Input::ScreenToWindow(screen);
        engine::InputEvent e;
        e.type = type;
        e.pointerId = id;
        e.x = w.x;
        e.y = w.y;
        engine::Input::Inject(e);
    }
    static void Down(engine::Vector2 at, int id = 1) { Pointer(engine::InputEventType::PointerDown, id, at); }
    static void MoveTo(engine::Vector2 at, int id = 1) {
        Pointer(engine::InputEventType::PointerMove, id, at);
    }
    static void Up(engine::Vector2 at, int id = 1) { Pointer(engine::InputEventType::PointerUp, id, at); }
    static void Key(engine::InputEventType type, const std::string& name) {
        engine::InputEvent e;
        e.type = type;
        e.key = name;
        engine::Input::Inject(e);
    }
    // A tap: down and up in one frame.
    static void Tap(engine::Vector2 at, int id = 1) {
        Down(at, id);
        Up(at, id);
        Frames(1);
    }
};

}  // namespace hopscape_test
