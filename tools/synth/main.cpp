// hopscape-synth OUTDIR: writes the game's clips (16-bit PCM WAV, 44.1 kHz, mono) into OUTDIR.
// The output is the same on every run, so the committed content/audio/ can be checked against it.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/synth/Clips.h"
#include "tools/synth/DspMath.h"
#include "tools/synth/WavWriter.h"

namespace {

void Usage(std::FILE* to) {
    std::fprintf(to,
                 "usage: hopscape-synth OUTDIR\n"
                 "Writes homeMusic, gameMusic, buttonClick, victory, fail, checkpoint, jump and landing\n"
                 "as NAME.wav (16-bit PCM, 44100 Hz) into OUTDIR, creating it when needed.\n");
}

}  // namespace

int main(int argc, char** argv) {
    // Requested help goes to stdout with code 0, while a wrong command line gets the same text on
    // stderr with code 2.
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        Usage(stdout);
        return 0;
    }
    // The count is tested first, so argv[1] is read only when it exists.
    if (argc != 2 || argv[1][0] == '\0') {
        Usage(stderr);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    // With the error_code overload a file system failure lands in ec instead of being thrown, and
    // a folder that already exists is no error.
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "hopscape-synth: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    // The first failed write ends the run with code 1; clips written before it stay in the folder.
    for (const synth::Clip& clip : synth::MakeClips()) {
        std::string path = (out / (clip.name + ".wav")).string();
        std::string error;
        auto bytes = synth::EncodeWav(clip.samples, clip.channels, synth::SAMPLE_RATE);
        if (!synth::WriteFile(path, bytes, error)) {
            std::fprintf(stderr, "hopscape-synth: cannot write %s: %s\n", path.c_str(), error.c_str());
            return 1;
        }
        // The sample count covers all channels together, hence the division by the channel count:
        // 88200 samples in 2 channels at 44100 Hz last 1.00 s. The cast keeps the fraction that
        // integer division would drop.
        double seconds = static_cast<double>(clip.samples.size()) / clip.channels / synth::SAMPLE_RATE;
        std::printf("%-12s %6.2f s %8zu bytes  %s\n", clip.name.c_str(), seconds, bytes.size(), path.c_str());
    }
    return 0;
}
