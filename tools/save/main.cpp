// hopscape-save: looks at and writes the game's saved records from the command line.
//
//   hopscape-save key NAME                        the store key (file name) of a class name
//   hopscape-save dump [--data-dir DIR] TYPE      the stored record as indented JSON
//   hopscape-save write [--data-dir DIR] TYPE     saves the JSON object read from stdin
//   hopscape-save rejected [--data-dir DIR] TYPE  the copies the game set aside, newest first
//   hopscape-save restore [--data-dir DIR] TYPE [COPY]
//                                                 makes a set-aside copy (the newest one that
//                                                 reads on this device, or COPY) the record
//                                                 again; the record it replaces is set aside
//
// Exit codes: 0 done; 1 no valid stored record, or a disk error; 2 bad arguments, an unknown
// record type or JSON that does not fit the record (nothing is written then).
// Records are enciphered per device, so this reads what the game wrote on this machine.
#include <cstdio>
#include <filesystem>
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
#include "game/lib/store/RejectedFiles.h"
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
                 "       hopscape-save write [--data-dir DIR] TYPE < record.json\n"
                 "       hopscape-save rejected [--data-dir DIR] TYPE\n"
                 "       hopscape-save restore [--data-dir DIR] TYPE [COPY]\n";
    return EXIT_USAGE;
}

struct Options {
    std::optional<std::string> dataDir;
    std::string type;
    std::optional<std::string> copy;  // restore only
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
    const size_t most = args[0] == "restore" ? 2 : 1;
    if (positional.empty() || positional.size() > most || (options.dataDir && options.dataDir->empty()))
        return std::nullopt;
    options.type = positional[0];
    if (positional.size() == 2) options.copy = positional[1];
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
        // The store writes on its own thread: "Saved" only once the record is on disk (a disk
        // error comes out of here as engine::FileError, exit 1).
        Bramble::LocalData::I().WaitForWrites();
    } catch (const Bramble::DataFormatError& e) {
        std::cerr << "hopscape-save: the input is not a valid " << type.name << " record: " << e.what()
                  << "\nNothing was written.\n";
        return EXIT_USAGE;
    }
    std::cout << "Saved " << type.name << " to " << Bramble::LocalData::I().RecordPath(type.name) << '\n';
    return 0;
}

// What a set-aside copy holds when read on this device, or why it cannot be read.
bool ReadCopy(const std::string& copy, std::string& text, std::string& why) {
    try {
        text = Bramble::LocalData::I().DecipherRecordFile(copy);
        Bramble::JsonWrapper::Pretty(text);
        return true;
    } catch (const std::exception& e) {
        why = e.what();
        return false;
    }
}

int Rejected(const Bramble::RecordType& type) {
    const std::string live = Bramble::LocalData::I().RecordPath(type.name);
    const auto copies = Bramble::RejectedFiles::List(live);
    if (copies.empty()) {
        std::cout << "No set-aside " << type.name << " records in " << Bramble::LocalData::I().Folder()
                  << '\n';
        return 0;
    }
    for (const std::string& copy : copies) {
        std::string text, why;
        std::cout << copy << ": ";
        if (ReadCopy(copy, text, why)) {
            std::cout << "reads on this device (" << text.size() << " bytes of record text)\n";
        } else {
            std::cout << "does not read on this device: " << why << '\n';
        }
    }
    return 0;
}

int Restore(const Bramble::RecordType& type, const std::optional<std::string>& wanted) {
    Bramble::LocalData& store = Bramble::LocalData::I();
    const std::string live = store.RecordPath(type.name);
    std::string chosen, text, why;
    for (const std::string& copy : Bramble::RejectedFiles::List(live)) {
        const bool named = wanted && (copy == *wanted || std::filesystem::path(copy).filename() == *wanted);
        if (wanted && !named) continue;
        if (ReadCopy(copy, text, why)) {
            chosen = copy;
            break;
        }
        if (named) {
            std::cerr << "hopscape-save: " << copy << " does not read on this device: " << why << '\n';
            return EXIT_REJECTED;
        }
    }
    if (chosen.empty()) {
        std::cerr << "hopscape-save: "
                  << (wanted ? "no set-aside copy " + *wanted : "no set-aside copy that reads on this device")
                  << " for " << type.name << '\n';
        return EXIT_REJECTED;
    }
    // The record standing now is kept the same way, so a restore can itself be undone.
    const std::string replaced = store.SetAsideLive(type.name);
    try {
        type.resetCache();
        type.saveJson(text);
        store.WaitForWrites();
    } catch (const Bramble::DataFormatError& e) {
        if (!replaced.empty()) std::rename(replaced.c_str(), live.c_str());
        std::cerr << "hopscape-save: " << chosen << " is not a valid " << type.name << " record: " << e.what()
                  << "\nNothing was written.\n";
        return EXIT_REJECTED;
    }
    std::cout << "Restored " << type.name << " from " << chosen << '\n';
    if (!replaced.empty()) std::cout << "The record it replaced was kept as " << replaced << '\n';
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
    if (command != "dump" && command != "write" && command != "rejected" && command != "restore")
        return Usage();
    auto options = ParseOptions(args);
    if (!options) return Usage();
    if (options->dataDir) {
        engine::Paths::Configure(*options->dataDir);
        engine::Settings::Load();
    }
    const Bramble::RecordType* type = FindType(options->type);
    if (type == nullptr) return EXIT_USAGE;
    if (command == "rejected") return Rejected(*type);
    if (command == "restore") return Restore(*type, options->copy);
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
