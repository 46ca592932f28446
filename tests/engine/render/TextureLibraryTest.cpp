/*
 * Checks how a content name becomes a picture: the name is validated, the PNG is read, and the
 * result is a size plus, when a GPU is running, a texture. Loaded pictures and reported failures
 * are remembered in static state, so the tests that call Load clear the library at the start and
 * again at the end. Headless and GPU loads share that memory, and the last test walks one name
 * through headless, GPU and headless again.
 */
#include "engine/render/TextureLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

TEST(TextureLibraryTest, ContentNamesStayInsideTheTextureFolder) {
    struct Case {
        const char* name;
        bool valid;
    };
    // Names are relative, divided by single forward slashes and written without an extension.
    // Empty parts, dot parts and backslashes are refused even where the path would still end up
    // inside the folder, as avatars/../x does.
    const Case cases[] = {
        {"avatars/Character00", true},
        {"Logo", true},
        {"a/b/c", true},
        {"", false},
        {"../secret", false},
        {"avatars/../x", false},
        {"/etc/passwd", false},
        {"avatars/", false},
        {"a//b", false},
        {"./a", false},
        {"a\\b", false},
    };
    for (const Case& c : cases) EXPECT_EQ(TextureLibrary::IsValidName(c.name), c.valid) << c.name;
}

TEST(TextureLibraryTest, ReadsBackWhatTheScreenshotWriterWrote) {
    hopscape_test::TempDir dir;
    // Six pixels of four bytes. The third is pure blue with alpha 0: if colour were multiplied by
    // alpha on the way, it would come back as black.
    std::vector<uint8_t> written = {255, 0,  0,  255, 0, 255, 0, 128, 0, 0, 255, 0,
                                    10,  20, 30, 40,  1, 2,   3, 4,   5, 6, 7,   8};
    ASSERT_TRUE(Screenshot::WritePng(dir.File("p.png"), 3, 2, written));
    std::vector<uint8_t> read;
    int w = 0, h = 0;
    std::string error;
    ASSERT_TRUE(TextureLibrary::ReadPng(dir.File("p.png"), read, w, h, error)) << error;
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(read, written);  // alpha included, rows in order
}

TEST(TextureLibraryTest, MissingOrBrokenFilesAreRefusedWithAReason) {
    hopscape_test::TempDir dir;
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the read. The content begins like a PNG, so a check of the first few bytes alone would let
    // it through.
    std::ofstream(dir.File("broken.png"), std::ios::binary) << "\x89PNG not really";
    for (const std::string& path : {dir.File("missing.png"), dir.File("broken.png")}) {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        std::string error;
        EXPECT_FALSE(TextureLibrary::ReadPng(path, rgba, w, h, error)) << path;
        EXPECT_FALSE(error.empty()) << path;
    }
}

// Headless there is no texture, but the picture's size is known, and a bad name is logged once.
TEST(TextureLibraryTest, HeadlessLoadKnowsTheSizeAndLogsABadNameOnce) {
    // A failure remembered from an earlier load would keep its line out of the log, so the count
    // below needs an empty library.
    TextureLibrary::Clear();
    Picture avatar = TextureLibrary::Load("avatars/Character00");
    EXPECT_EQ(avatar.name, "avatars/Character00");
    EXPECT_FALSE(avatar.texture);
    EXPECT_GT(avatar.size.x, 0);
    EXPECT_EQ(avatar.size.x, avatar.size.y);

    LogCapture capture;
    // The second round is the real test: it must return the same empty pictures without logging
    // again.
    for (int i = 0; i < 2; ++i) {
        Picture missing = TextureLibrary::Load("avatars/NoSuchPicture");
        EXPECT_EQ(missing.name, "avatars/NoSuchPicture");
        // A size of 0 is how a caller recognises a failed load; the name is kept all the same.
        EXPECT_EQ(missing.size.x, 0);
        Picture outside = TextureLibrary::Load("../assets/RefData");
        EXPECT_EQ(outside.size.x, 0);
    }
    int missingLines = 0;
    // Only the start of the text is compared, because the reason that follows depends on the
    // file's path and the error.
    for (const LogEntry& e : capture->entries)
        if (e.level == LogLevel::Error &&
            e.text.rfind("Picture 'avatars/NoSuchPicture' not loaded: ", 0) == 0)
            ++missingLines;
    EXPECT_EQ(missingLines, 1);
    EXPECT_EQ(capture->Count(LogLevel::Error, "Picture '../assets/RefData' not loaded: not a content name"),
              1);
    TextureLibrary::Clear();
}

// Headless the size is read from the file's header alone: it must be the size the decoder finds
// in the pixels, for every picture of the content.
TEST(TextureLibraryTest, HeadlessSizesAreTheDecodedSizesOfEveryContentPicture) {
    TextureLibrary::Clear();
    const std::filesystem::path root = Paths::ContentPath() + "/textures";
    int pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".png") continue;
        // The path below the texture folder, without its extension, is the form Load expects.
        std::string name = std::filesystem::relative(entry.path(), root).replace_extension().string();
        SCOPED_TRACE(name);
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        std::string error;
        ASSERT_TRUE(TextureLibrary::ReadPng(entry.path().string(), rgba, w, h, error)) << error;
        const Picture& picture = TextureLibrary::Load(name);
        EXPECT_EQ(picture.size, Vector2(static_cast<float>(w), static_cast<float>(h)));
        EXPECT_FALSE(picture.texture);
        ++pictures;
    }
    // Without this, an empty folder would pass, since the loop would have had nothing to compare.
    EXPECT_GT(pictures, 0);
    TextureLibrary::Clear();
}

// With a GPU the picture becomes a texture; the context going away takes the textures with it,
// and the next load makes a fresh one.
TEST(TextureLibraryTest, WithAGpuAPictureBecomesATextureUntilShutdown) {
    TextureLibrary::Clear();
    // Loading before the window exists puts an entry without a texture into the library. The load
    // after InitGpu must replace it and not hand it back.
    Picture headless = TextureLibrary::Load("avatars/Pet01");
    ASSERT_FALSE(headless.texture);
    Window window;
    WindowOptions options;
    options.offscreen = true;
    options.width = options.height = 64;
    options.usePrefs = false;
    std::string error;
    if (!window.Open(options, error)) GTEST_SKIP() << "no OpenGL context on this machine: " << error;
    ASSERT_TRUE(RenderSystem::InitGpu(window));
    Picture picture = TextureLibrary::Load("avatars/Pet01");
    EXPECT_TRUE(picture.texture);  // not the texture-less copy read headless
    EXPECT_EQ(picture.size, headless.size);
    // Equal textures show that the second load reused the first one's and did not upload the file
    // again.
    EXPECT_TRUE(TextureLibrary::Load("avatars/Pet01").texture == picture.texture);  // read once
    RenderSystem::Shutdown();
    window.Close();
    // The texture died with its context, so the library must return to a picture without one and
    // not offer the old handle.
    EXPECT_FALSE(TextureLibrary::Load("avatars/Pet01").texture);
    TextureLibrary::Clear();
}

}  // namespace
