// A WAV file: the header parsed, and when it is accepted the samples converted to 16 bits.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/WavFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    engine::WavInfo info;
    std::string error;
    if (!engine::WavFile::Parse(bytes, info, error)) return 0;
    (void)engine::WavFile::Pcm16(bytes, info);
    return 0;
}
