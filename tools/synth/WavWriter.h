#pragma once
// Writes 16-bit PCM WAV files: a 44-byte RIFF header, then the interleaved samples.
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

// The whole file's bytes.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int channels, int sampleRate);
// Writes beside the target and renames over it, so a failed run never leaves half a clip.
// False with a reason on failure.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

}  // namespace synth
