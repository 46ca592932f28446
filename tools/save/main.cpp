// hopscape-save: looks at and writes the game's saved records from the command line.
//
//   hopscape-save key NAME                        the store key (file name) of a class name
//   hopscape-save dump [--data-dir DIR] TYPE      the stored record as indented JSON
//   hopscape-save write [--data-dir DIR] TYPE     saves the JSON object read from stdin
//
// Exit codes: 0 done; 1 no valid stored record, or a disk error; 2 bad arguments, an unknown
// record type or JSON that does not fit the record (nothing is written then).
// Records are enciphered per device, so this reads what the game wrote on this machine.
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "game/data/UserData.h"
#include "game/lib/store/LocalData.h"
#include "game/lib/store/RecordRegistry.h"
#include "game/steal/SmData.h"

// The record types this tool knows. The game's own registrations sit in object files that
// nothing here references, so the tool names its types itself (a repeat is ignored).
[[maybe_unused]] static const bool RECORDS_REGISTERED =
    Bramble::RecordRegistry::Add(Bramble::MakeRecordType<UserData>()) &&
    Bramble::RecordRegistry::Add(Bramble::MakeRecordType<SmData>());

namespace {

constexpr int EXIT_REJECTED = 1;
constexpr int EXIT_USAGE = 2;

int Usage() {
    std::cerr << "usage: hopscape-save key NAME\n"
                 "       hopscape-save dump [--data-dir DIR] TYPE\n"
                 "       hopscape-save write [--data-dir DIR] TYPE < record.json\n";
    return EXIT_USAGE;
}

struct Options {
    std::optional<std::string> dataDir;
    std::string type;
};

std::optional<Options> ParseOptions(const std::vector<std::string>& args) {
    Options options;
    std::vector<std::string> positional;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--data-dir") {
            if (i + 1 >= args.size()) return std::nullopt;
            options.dataDir = args[++i];
        } else if (arg.rfind("--data-dir=", 0) == 0) {
            options.dataDir = arg.substr(11);
        } else if (arg.rfind("--", 0) == 0) {
            return std::nullopt;
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 1 || (options.dataDir && options.dataDir->empty())) return std::nullopt;
    options.type = positional[0];
    return options;
}

const Bramble::RecordType* FindType(const std::string& name) {
    if (const auto* type = Bramble::RecordRegistry::Find(name)) return type;
    std::cerr << "hopscape-save: unknown record type '" << name << "'; known types:";
    for (const auto* type : Bramble::LocalData::GetAllBaseData()) std::cerr << ' ' << type->name;
    std::cerr << '\n';
    return nullptr;
}

// The store's own warnings and errors, as it logged them.
void PrintLogged(const engine::CaptureSink& sink) {
    for (const auto& entry : sink.entries) {
        if (entry.level >= engine::LogLevel::Warning) std::cerr << entry.text << '\n';
    }
}

int Dump(const Bramble::RecordType& type) {
    const std::string path = Bramble::LocalData::I().RecordPath(type.name);
    if (!engine::AtomicFile::Exists(path)) {
        std::cerr << "hopscape-save: no stored " << type.name << " record (" << path << " does not exist)\n";
        return EXIT_REJECTED;
    }
    engine::LogCapture capture;
    Bramble::LoadOutcome outcome = Bramble::LoadOutcome::Missing;
    const std::string json = type.loadJson(&outcome);
    switch (outcome) {
        case Bramble::LoadOutcome::Stored:
            std::cout << Bramble::JsonWrapper::Pretty(json) << '\n';
            return 0;
        case Bramble::LoadOutcome::Missing:
        case Bramble::LoadOutcome::Empty:
            std::cerr << "hopscape-save: the stored " << type.name
                      << " record is empty; the game reads it as the default record\n";
            return EXIT_REJECTED;
        case Bramble::LoadOutcome::Rejected:
        case Bramble::LoadOutcome::Unreadable:
            PrintLogged(*capture);
            return EXIT_REJECTED;
    }
    return EXIT_REJECTED;
}

int Write(const Bramble::RecordType& type) {
    const std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    try {
        type.saveJson(text);
    } catch (const Bramble::DataFormatError& e) {
        std::cerr << "hopscape-save: the input is not a valid " << type.name << " record: " << e.what()
                  << "\nNothing was written.\n";
        return EXIT_USAGE;
    }
    std::cout << "Saved " << type.name << " to " << Bramble::LocalData::I().RecordPath(type.name) << '\n';
    return 0;
}

int Run(const std::vector<std::string>& args) {
    if (args.empty()) return Usage();
    const std::string& command = args[0];
    if (command == "key") {
        if (args.size() != 2) return Usage();
        std::cout << Bramble::LocalData::GetKey(args[1]) << '\n';
        return 0;
    }
    if (command != "dump" && command != "write") return Usage();
    auto options = ParseOptions(args);
    if (!options) return Usage();
    if (options->dataDir) {
        engine::Paths::Configure(*options->dataDir);
        engine::Settings::Load();
    }
    const Bramble::RecordType* type = FindType(options->type);
    if (type == nullptr) return EXIT_USAGE;
    return command == "dump" ? Dump(*type) : Write(*type);
}

}  // namespace

int main(int argc, char** argv) {
    // Warnings reach the user as this tool prints them, without the log's level prefix.
    engine::Log::SetConsoleLevel(engine::LogLevel::Exception);
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const engine::FileError& e) {
        std::cerr << "hopscape-save: " << e.what() << '\n';
        return EXIT_REJECTED;
    } catch (const std::exception& e) {
        std::cerr << "hopscape-save: " << e.what() << '\n';
        return EXIT_REJECTED;
    }
}
