// hopscape-thumbnail: renders every skin's list picture from its model and writes one PNG per
// skin, named after it (Character00.png, Backpack01.png, Face02.png, Pet03.png, ...), on a
// clear background. Needs OpenGL (offscreen is enough); the same content gives the same files.
//   hopscape-thumbnail --out DIR [--content DIR] [--size N] [--only NAME]... [--monsters]
// With --monsters it renders the steal mode's monster icons instead (SmRefData's templates,
// SmMonster_00_N.png ...), seen like the pets.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/LaunchOptions.h"
#include "engine/assets/Assets.h"
#include "engine/core/Paths.h"
#include "engine/render/Screenshot.h"
#include "game/app/TypeRegistration.h"
#include "game/data/RefData.h"
#include "game/steal/SmSheets.h"
#include "tools/thumbnail/AvatarStudio.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* USAGE =
    "usage: hopscape-thumbnail --out DIR [--content DIR] [--size N] [--only NAME]...\n"
    "  --out DIR      folder for the pictures (made when missing)\n"
    "  --content DIR  the content folder to read the skins from (default: the game's)\n"
    "  --size N       width and height in pixels, 16 to 2048 (default 256)\n"
    "  --only NAME    make only this picture (Character00, Pet03, ...); may be repeated\n"
    "  --monsters     the steal mode's monster icons instead of the skins' avatars\n";

int Fail(const std::string& message, int code) {
    std::cerr << "hopscape-thumbnail: " << message << "\n";
    return code;
}

// A private folder for the engine's logs and preferences, so a run leaves nothing behind.
struct ScratchFolder {
    fs::path path;
    ScratchFolder() {
        // mkdtemp overwrites the trailing X characters in place, so it needs this writable string.
        // On failure path stays empty, which main tests before going on.
        std::string pattern = (fs::temp_directory_path() / "hopscape-thumbnail-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        if (!path.empty()) fs::remove_all(path, ignored);
    }
};

}  // namespace

// Returns 2 for a command line it cannot use, 1 when setup or at least one picture fails, and 0
// otherwise. Arguments are settled before the engine is configured, except the --only names, which
// can be checked only once the job list exists.
int main(int argc, char** argv) {
    std::string out, content;
    int size = 256;
    std::set<std::string> only;
    bool monsters = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Acted on as soon as it is reached, so a bad argument standing before it is reported
        // instead.
        if (arg == "--help") {
            std::cout << USAGE;
            return 0;
        }
        if (arg == "--monsters") {
            monsters = true;
            continue;
        }
        if (arg != "--out" && arg != "--content" && arg != "--size" && arg != "--only") {
            std::cerr << "hopscape-thumbnail: unknown argument '" << arg << "'\n" << USAGE;
            return 2;
        }
        if (i + 1 >= argc) return Fail(arg + " needs a value", 2);
        // Consumes the value along with its option. A repeated --out, --content or --size keeps
        // the last value, while --only collects names.
        std::string value = argv[++i];
        if (arg == "--out") {
            out = value;
        } else if (arg == "--content") {
            content = value;
        } else if (arg == "--only") {
            only.insert(value);
        } else {
            size_t used = 0;
            try {
                // stoi stops at the first character that is not part of the number, so used shows
                // whether the whole value was read: "256px" gives 256 with used 3 of 5 and is
                // refused. "abc" throws, leaving used 0 against a length of 3.
                size = std::stoi(value, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used != value.size() || size < 16 || size > 2048)
                return Fail("--size must be a whole number from 16 to 2048, not '" + value + "'", 2);
        }
    }
    if (out.empty()) return Fail(std::string("--out is required\n") + USAGE, 2);
    if (!content.empty()) {
        std::error_code ec;
        // An absolute path keeps its meaning whatever the working directory is later.
        fs::path folder = fs::absolute(content, ec);
        if (ec || !fs::is_regular_file(folder / "assets" / "RefData.json", ec))
            return Fail("'" + content + "' is not a content folder (no assets/RefData.json)", 2);
        // Set ahead of Configure and the asset loads below; the final 1 replaces a value inherited
        // from the environment.
        setenv("HOPSCAPE_CONTENT_DIR", folder.string().c_str(), 1);
    }

    // Declared before the studio, so it is destroyed after it: on an early return the renderer
    // shuts down first, and then the folder is removed.
    ScratchFolder scratch;
    if (scratch.path.empty()) return Fail("cannot make a scratch folder", 1);
    engine::LaunchOptions options;
    options.headless = true;
    options.dataDir = scratch.path.string();
    options.width = options.height = size;
    try {
        engine::Application::Configure(options);
    } catch (const std::exception& e) {
        return Fail(e.what(), 1);
    }
    RegisterAllTypes();

    std::shared_ptr<RefData> ref;
    try {
        ref = RefData::LoadAsset(RefData::AssetPath());
    } catch (const std::exception& e) {
        return Fail(std::string("cannot read the reference data: ") + e.what(), 1);
    }
    ref->Init();

    std::vector<thumbnail::AvatarJob> jobs;
    if (monsters) {
        auto sm = engine::Assets::Load<SmRefData>("SmRefData");
        if (!sm) return Fail("cannot read SmRefData", 1);
        // Pictures come in the order normal, gold, diamond, and unset entries are skipped. The Pet
        // type makes the studio load the template named by the job and use the pet camera angle;
        // the id plays no part there. The template's name doubles as the file name.
        for (const auto* list : {&sm->normalMonsters, &sm->goldMonsters, &sm->diamondMonsters}) {
            for (const auto& tmpl : *list) {
                if (tmpl) jobs.push_back({SkinType::Pet, 0, tmpl.Name(), tmpl.Name()});
            }
        }
    } else {
        jobs = thumbnail::AvatarJobs(*ref);
    }
    if (!only.empty()) {
        std::vector<thumbnail::AvatarJob> picked;
        // erase both tests a name and crosses it off, so whatever remains in the set matched no
        // job. With --only Pet03 --only Nope, Pet03 is picked, Nope remains and the run stops
        // before drawing. Pictures keep the job list's order, not the command line's.
        for (const auto& job : jobs)
            if (only.erase(job.name)) picked.push_back(job);
        if (!only.empty()) return Fail("no skin is called '" + *only.begin() + "'", 2);
        jobs = std::move(picked);
    }

    // Opened once for the whole run; each Render call builds its model on this stage and destroys
    // it again.
    thumbnail::AvatarStudio studio;
    std::string error;
    if (!studio.Open(size, error)) return Fail("cannot render on this machine: " + error, 1);
    {
        // The one folder this tool is told to fill (the picture writer makes no folders).
        std::error_code ec;
        fs::create_directories(out, ec);
        if (ec) return Fail("cannot make the folder " + out + ": " + ec.message(), 1);
    }
    int failed = 0;
    // A failed picture is counted and the loop goes on, so one broken model does not cost the
    // others their files.
    for (const auto& job : jobs) {
        thumbnail::Picture picture;
        std::string why;
        std::string file = (fs::path(out) / (job.name + ".png")).string();
        if (!studio.Render(job, picture, why)) {
            std::cerr << "hopscape-thumbnail: " << job.name << ": " << why << "\n";
            ++failed;
        } else if (!engine::Screenshot::WritePng(file, picture.width, picture.height, picture.rgba)) {
            ++failed;  // logged by the writer
        }
    }
    // Safe to repeat: the studio's destructor calls Close again, which returns at once when
    // nothing is open.
    studio.Close();
    // Even one failure makes the exit code 1, although the pictures that succeeded remain in the
    // folder.
    if (failed > 0)
        return Fail(std::to_string(failed) + " of " + std::to_string(jobs.size()) + " pictures failed", 1);
    std::cout << jobs.size() << " pictures written to " << out << "\n";
    return 0;
}
