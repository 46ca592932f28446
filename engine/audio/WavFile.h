#pragma once
// Reads the header of a RIFF/WAVE file: the format and where the sample data lies. The null
// back end needs no more than the length; tests and tools read 16-bit samples with Pcm16.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct WavInfo {
    int formatTag = 0;  // 1 integer PCM, 3 IEEE float (an extensible header reports its sub-format)
    int channels = 0;
    int sampleRate = 0;  // frames per second
    int bitsPerSample = 0;
    int blockAlign = 0;     // bytes per frame
    size_t dataOffset = 0;  // first byte of the sample data
    size_t dataSize = 0;    // bytes of sample data present in the file
    long long frames = 0;   // dataSize / blockAlign
    double Duration() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0; }
};

class WavFile {
public:
    // Fills `info` from the bytes of a whole file. False with a reason for anything the mixer
    // could not play: not RIFF/WAVE, no format or data chunk, an unsupported encoding.
    static bool Parse(const std::vector<uint8_t>& bytes, WavInfo& info, std::string& error);

    // The interleaved samples of a 16-bit PCM file parsed by Parse; empty for other encodings.
    static std::vector<int16_t> Pcm16(const std::vector<uint8_t>& bytes, const WavInfo& info);
};

}  // namespace engine
