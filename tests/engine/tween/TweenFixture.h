#pragma once
// A clean runtime and an empty tween manager for every tween test.
#include <gtest/gtest.h>

#include "engine/tween/TweenManager.h"
#include "tests/engine/core/RuntimeFixture.h"

namespace hopscape_test {

class TweenTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        engine::TweenManager::I().Reset();
    }
    void TearDown() override {
        engine::TweenManager::I().Reset();
        RuntimeTest::TearDown();
    }
};

}  // namespace hopscape_test
