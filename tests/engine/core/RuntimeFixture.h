#pragma once
// A clean runtime for every test: no scenes, no sequences, a fresh clock.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace hopscape_test {

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::I().Reset();
        engine::SceneManager::Reset();
        engine::Time::SetTimeScale(1);
    }
    void TearDown() override {
        engine::Runtime::I().Reset();
        engine::SceneManager::Reset();
        engine::Time::SetTimeScale(1);
    }
    // Runs n frames of 1/60 s.
    static void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine::Runtime::I().Frame(dt);
    }
};

}  // namespace hopscape_test
