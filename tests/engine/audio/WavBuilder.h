#pragma once
// Builds small WAV files for the audio tests: a header and silence, or a header with chunks
// arranged (or broken) as a test needs.
#include <cstdint>
#include <string>
#include <vector>

namespace hopscape_test {

class WavBuilder {
public:
    WavBuilder& Format(int formatTag, int channels, int sampleRate, int bits) {
        int block = channels * bits / 8;
        std::vector<uint8_t> body;
        Put16(body, formatTag);
        Put16(body, channels);
        Put32(body, sampleRate);
        Put32(body, sampleRate * block);
        Put16(body, block);
        Put16(body, bits);
        return Chunk("fmt ", body);
    }
    // `frames` of silence, 16-bit.
    WavBuilder& Data16(int frames, int channels = 1) {
        return Chunk("data", std::vector<uint8_t>(frames * channels * 2, 0));
    }
    WavBuilder& Chunk(const std::string& tag, const std::vector<uint8_t>& body, long declaredSize = -1) {
        chunks_.insert(chunks_.end(), tag.begin(), tag.end());
        Put32(chunks_, declaredSize >= 0 ? declaredSize : static_cast<long>(body.size()));
        chunks_.insert(chunks_.end(), body.begin(), body.end());
        if (body.size() % 2) chunks_.push_back(0);
        return *this;
    }
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
        Put32(out, static_cast<long>(chunks_.size() + 4));
        out.insert(out.end(), {'W', 'A', 'V', 'E'});
        out.insert(out.end(), chunks_.begin(), chunks_.end());
        return out;
    }
    // A mono 16-bit 44.1 kHz file of `seconds` of silence.
    static std::vector<uint8_t> Silence(double seconds) {
        return WavBuilder().Format(1, 1, 44100, 16).Data16(static_cast<int>(seconds * 44100)).Bytes();
    }

private:
    static void Put16(std::vector<uint8_t>& b, long v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    }
    static void Put32(std::vector<uint8_t>& b, long v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    std::vector<uint8_t> chunks_;
};

}  // namespace hopscape_test
