#pragma once
// A clean runtime for every test of scene components: no scenes, no sequences, a fresh clock
// at normal speed. Frames(n) runs n frames of 1/60 s.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace hopscape_test {

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override { ResetWorld(); }
    void TearDown() override { ResetWorld(); }

    static void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine::Runtime::I().Frame(dt);
    }

private:
    static void ResetWorld() {
        engine::Runtime::I().Reset();
        engine::SceneManager::Reset();
        engine::Time::SetTimeScale(1);
    }
};

}  // namespace hopscape_test
