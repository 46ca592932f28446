/*
 * Feeds the WAV parser files built in memory and checks what it reads from them. Parse returns
 * true and fills in the WavInfo, or returns false and sets the error text, and Pcm16 then needs
 * the bytes together with the info Parse gave for them.
 */
#include <gtest/gtest.h>

#include "engine/audio/WavFile.h"
#include "tests/engine/audio/WavBuilder.h"

using namespace engine;
using hopscape_test::WavBuilder;

TEST(WavFile, ReadsTheFormatAndFindsTheData) {
    // A chunk of odd length before the data is padded; the reader must step over the pad byte.
    auto bytes = WavBuilder()
                     .Format(1, 2, 22050, 16)
                     .Chunk("LIST", std::vector<uint8_t>(5, 'x'))
                     .Data16(1000, 2)
                     .Bytes();
    WavInfo info;
    std::string error;
    ASSERT_TRUE(WavFile::Parse(bytes, info, error)) << error;
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.sampleRate, 22050);
    EXPECT_EQ(info.bitsPerSample, 16);
    EXPECT_EQ(info.frames, 1000);
    // The data chunk is the last one, so it must end exactly where the file does. A reader that
    // missed the pad byte would be off by one.
    EXPECT_EQ(info.dataOffset + info.dataSize, bytes.size());
    EXPECT_DOUBLE_EQ(info.Duration(), 1000.0 / 22050);
    // 1000 frames of two channels are 2000 samples.
    EXPECT_EQ(WavFile::Pcm16(bytes, info).size(), 2000u);
}

// The chunk claims 100000 bytes but only 100 follow. At 2 bytes a frame those are 50 frames, and
// the file is still accepted.
TEST(WavFile, ACutOffDataChunkKeepsWhatIsThere) {
    auto bytes =
        WavBuilder().Format(1, 1, 44100, 16).Chunk("data", std::vector<uint8_t>(100, 0), 100000).Bytes();
    WavInfo info;
    std::string error;
    ASSERT_TRUE(WavFile::Parse(bytes, info, error)) << error;
    EXPECT_EQ(info.frames, 50);
}

TEST(WavFile, RejectsWhatTheMixerCannotPlay) {
    const std::vector<uint8_t> pcm(8, 0);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* error;
    };
    // The "adpcm" case also has a block size of 0 (1 * 4 / 8 in whole numbers), yet the encoding
    // is what gets reported, so that check comes first.
    const Case cases[] = {
        {"empty", {}, "not a RIFF/WAVE file"},
        {"text", std::vector<uint8_t>(64, 'a'), "not a RIFF/WAVE file"},
        {"no data", WavBuilder().Format(1, 1, 44100, 16).Bytes(), "no data chunk"},
        {"no format", WavBuilder().Chunk("data", pcm).Bytes(), "data chunk comes before the format chunk"},
        {"only junk", WavBuilder().Chunk("junk", pcm).Bytes(), "no format chunk"},
        {"adpcm", WavBuilder().Format(2, 1, 44100, 4).Chunk("data", pcm).Bytes(),
         "unsupported encoding (format 2, 4 bits)"},
        {"no channels", WavBuilder().Format(1, 0, 44100, 16).Chunk("data", pcm).Bytes(),
         "inconsistent format (0 channels, 44100 Hz, block 0)"},
        {"short format", WavBuilder().Chunk("fmt ", std::vector<uint8_t>(8, 0)).Chunk("data", pcm).Bytes(),
         "format chunk is cut short"},
    };
    for (const Case& c : cases) {
        WavInfo info;
        std::string error;
        EXPECT_FALSE(WavFile::Parse(c.bytes, info, error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}
