/*
 * Finds the format and the sample data in the bytes of a WAVE file held in memory. Parse walks the
 * chunks from byte 12, notes what it finds in a WavInfo, then checks the result as a whole. Pcm16
 * relies on the offset, size and encoding Parse left there, so it needs the same bytes afterwards.
 * The small readers check no bounds; their callers compare sizes first.
 */
#include "engine/audio/WavFile.h"

#include <cstring>

namespace engine {
namespace {

constexpr int FORMAT_PCM = 1;
constexpr int FORMAT_FLOAT = 3;
constexpr int FORMAT_EXTENSIBLE = 0xFFFE;

// Little-endian whatever the host's byte order. Each byte is widened to unsigned before the shift,
// because 0x80 or more shifted by 24 does not fit a signed int.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

bool Tag(const std::vector<uint8_t>& b, size_t at, const char* tag) {
    return std::memcmp(&b[at], tag, 4) == 0;
}

bool Supported(int formatTag, int bits) {
    if (formatTag == FORMAT_PCM) return bits == 8 || bits == 16 || bits == 24 || bits == 32;
    if (formatTag == FORMAT_FLOAT) return bits == 32;
    return false;
}

}  // namespace

// The result is filled in while chunks are read, so after a false return `info` may hold part of a
// header.
bool WavFile::Parse(const std::vector<uint8_t>& bytes, WavInfo& info, std::string& error) {
    info = WavInfo{};
    if (bytes.size() < 12 || !Tag(bytes, 0, "RIFF") || !Tag(bytes, 8, "WAVE")) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    bool haveFormat = false, haveData = false;
    size_t at = 12;
    // Chunks follow one another, each padded to an even length; unknown ones are skipped.
    while (at + 8 <= bytes.size() && !haveData) {
        uint32_t size = U32(bytes, at + 4);
        size_t body = at + 8;
        size_t available = bytes.size() - body;
        if (Tag(bytes, at, "fmt ")) {
            if (size < 16 || size > available) {
                error = "format chunk is cut short";
                return false;
            }
            info.formatTag = U16(bytes, body);
            info.channels = U16(bytes, body + 2);
            info.sampleRate = static_cast<int>(U32(bytes, body + 4));
            info.blockAlign = U16(bytes, body + 12);
            info.bitsPerSample = U16(bytes, body + 14);
            if (info.formatTag == FORMAT_EXTENSIBLE) {
                // The sub-format is read at byte 24 of the chunk, beyond the 16 bytes checked
                // above.
                if (size < 40) {
                    error = "extensible format chunk is cut short";
                    return false;
                }
                info.formatTag = U16(bytes, body + 24);  // first two bytes of the sub-format GUID
            }
            haveFormat = true;
        } else if (Tag(bytes, at, "data")) {
            if (!haveFormat) {
                error = "data chunk comes before the format chunk";
                return false;
            }
            info.dataOffset = body;
            // A writer that was cut off leaves a size larger than the file: play what is there.
            info.dataSize = size <= available ? size : available;
            haveData = true;
        }
        if (size > available) break;
        // An odd size is followed by one pad byte: a 5-byte chunk with its body at 20 puts the
        // next header at 26.
        at = body + size + (size & 1u);
    }
    if (!haveFormat) {
        error = "no format chunk";
        return false;
    }
    if (!haveData) {
        error = "no data chunk";
        return false;
    }
    if (!Supported(info.formatTag, info.bitsPerSample)) {
        error = "unsupported encoding (format " + std::to_string(info.formatTag) + ", " +
                std::to_string(info.bitsPerSample) + " bits)";
        return false;
    }
    // 16-bit stereo must have a block of 2 * 2 = 4. Passing this check also means blockAlign is
    // not zero, which the division below needs.
    if (info.channels < 1 || info.channels > 8 || info.sampleRate < 1000 || info.sampleRate > 384000 ||
        info.blockAlign != info.channels * (info.bitsPerSample / 8)) {
        error = "inconsistent format (" + std::to_string(info.channels) + " channels, " +
                std::to_string(info.sampleRate) + " Hz, block " + std::to_string(info.blockAlign) + ")";
        return false;
    }
    // A trailing partial frame is not counted: 10 bytes in blocks of 4 give 2 frames.
    info.frames = static_cast<long long>(info.dataSize / static_cast<size_t>(info.blockAlign));
    return true;
}

std::vector<int16_t> WavFile::Pcm16(const std::vector<uint8_t>& bytes, const WavInfo& info) {
    std::vector<int16_t> out;
    if (info.formatTag != FORMAT_PCM || info.bitsPerSample != 16) return out;
    // Catches an `info` that was parsed from a longer buffer than this one.
    if (info.dataOffset + info.dataSize > bytes.size()) return out;
    out.resize(info.dataSize / 2);
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<int16_t>(U16(bytes, info.dataOffset + 2 * i));
    }
    return out;
}

}  // namespace engine
