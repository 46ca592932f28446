/*
 * Isolates each test from the last by giving it its own registry contents and its own temporary
 * folder. SetUp clears the registry before registering, and TearDown drops the default library
 * before the base runtime goes down. A derived fixture that overrides SetUp has to call this one
 * first.
 */
#pragma once
// A fresh runtime, the test types registered, and an empty content folder that the default
// library reads. `Write("scenes/A.json", text)` adds a file.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/core/AtomicFile.h"
#include "support/TempDir.h"
#include "tests/engine/assets/AssetTestTypes.h"
#include "tests/engine/core/RuntimeFixture.h"

namespace asset_test {

class ContentTest : public hopscape_test::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        engine::ComponentRegistry::I().Clear();
        RegisterAssetTestTypes();
        library = std::make_shared<engine::ContentLibrary>(dir.Path());
        engine::ContentLibrary::SetDefault(library);
        // The counter is static and would otherwise carry over between tests.
        Probe::awakeCount = 0;
    }
    void TearDown() override {
        engine::ContentLibrary::SetDefault(nullptr);
        RuntimeTest::TearDown();
    }
    void Write(const std::string& relative, const std::string& text) {
        std::string path = dir.File(relative);
        // Cutting at the last slash leaves the folder, so "scenes/A.json" creates "scenes" first.
        engine::AtomicFile::CreateDirectories(path.substr(0, path.rfind('/')));
        engine::AtomicFile::Write(path, text);
    }

    hopscape_test::TempDir dir{"hopscape-assets"};
    std::shared_ptr<engine::ContentLibrary> library;
};

}  // namespace asset_test
