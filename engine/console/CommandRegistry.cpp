/*
 * Keeps the commands in a plain vector and runs typed lines against it. Add refuses a bad command
 * before it is stored, so Execute can count on optional arguments coming last and on fallbacks
 * that parse. Execute splits the line, finds the command by its first word, converts the rest by
 * position and calls it, and turns a failure along the way into a result with ok false. Names are
 * compared in lower case throughout, and Usage supplies the text for both Help and the
 * argument-count errors.
 */
#include "engine/console/CommandRegistry.h"

#include <algorithm>
#include <cctype>

#include "engine/console/CommandLine.h"
#include "engine/core/Errors.h"

namespace engine {
namespace {

// Works byte by byte. The lambda takes unsigned char because tolower is undefined for the negative
// values a plain char can hold.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool SameName(std::string_view a, std::string_view b) {
    return Lower(a) == Lower(b);
}

// The index counts from 0 and the message from 1, so an unnamed argument at index 0 reads
// "argument 1".
std::string ArgName(const ConsoleArg& arg, size_t index) {
    return arg.name.empty() ? "argument " + std::to_string(index + 1) : arg.name;
}

// Each text ends in "for " because the caller appends the argument's name.
std::string Expected(ConsoleArgType type) {
    switch (type) {
        case ConsoleArgType::Int:
            return "expected an integer for ";
        case ConsoleArgType::Float:
            return "expected a number for ";
        case ConsoleArgType::Bool:
            return "expected true or false for ";
        case ConsoleArgType::String:
            break;
    }
    return "expected text for ";
}

}  // namespace

// The checks run before commands_ is touched, so a throw leaves the registry as it was. The name
// is a reference into command and must not be read once command has been moved.
void CommandRegistry::Add(ConsoleCommand command) {
    const std::string& name = command.name;
    if (name.empty() || std::any_of(name.begin(), name.end(), [](unsigned char c) {
            return std::isspace(c) || c == '"' || c == '\'' || std::iscntrl(c);
        })) {
        throw ArgumentException("A console command name is one word without quotes: '" + name + "'", "name");
    }
    if (!command.invoke) throw ArgumentNullException("fn");
    bool optionalSeen = false;
    for (size_t i = 0; i < command.args.size(); ++i) {
        const ConsoleArg& arg = command.args[i];
        if (arg.fallback) {
            optionalSeen = true;
            // The parsed value is dropped; Execute parses the fallback text again on each call
            // that needs it. Parsing here makes a bad fallback fail at registration and not when
            // somebody runs the command.
            if (!CommandLine::Parse(*arg.fallback, arg.type)) {
                throw ArgumentException("Command '" + name + "': the fallback of " + ArgName(arg, i) +
                                            " is not " + ConsoleArgTypeName(arg.type),
                                        "params");
            }
        } else if (optionalSeen) {
            // Words are matched to arguments by position, so only arguments at the end can be left
            // out.
            throw ArgumentException("Command '" + name + "': " + ArgName(arg, i) +
                                        " needs a fallback, as the arguments before it have one",
                                    "params");
        }
    }
    // Adding "CP" over "cp" replaces it in its slot and takes the new spelling. A new name goes to
    // push_back, which may move the vector and leave pointers from Find and List dangling.
    for (ConsoleCommand& existing : commands_) {
        if (SameName(existing.name, name)) {
            existing = std::move(command);
            return;
        }
    }
    commands_.push_back(std::move(command));
}

bool CommandRegistry::Remove(std::string_view name) {
    return std::erase_if(commands_, [&](const ConsoleCommand& c) { return SameName(c.name, name); }) > 0;
}

// The pointer leads into commands_, so use it before the next Add or Remove. Null means no such
// command.
const ConsoleCommand* CommandRegistry::Find(std::string_view name) const {
    for (const ConsoleCommand& c : commands_) {
        if (SameName(c.name, name)) return &c;
    }
    return nullptr;
}

std::vector<const ConsoleCommand*> CommandRegistry::List() const {
    std::vector<const ConsoleCommand*> out;
    for (const ConsoleCommand& c : commands_) out.push_back(&c);
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return Lower(a->name) < Lower(b->name); });
    return out;
}

// An empty prefix matches every command. Names come back as registered, so "HE" gives "help".
std::vector<std::string> CommandRegistry::Complete(std::string_view prefix) const {
    std::vector<std::string> out;
    std::string p = Lower(prefix);
    for (const ConsoleCommand* c : List()) {
        if (Lower(c->name).starts_with(p)) out.push_back(c->name);
    }
    return out;
}

ConsoleResult CommandRegistry::Execute(std::string_view line) const {
    std::vector<std::string> words;
    std::string error;
    if (!CommandLine::Split(line, words, error)) return {false, error};
    // A line without words is a success with nothing to show.
    if (words.empty()) return {true, ""};
    const ConsoleCommand* command = Find(words[0]);
    if (!command) return {false, "unknown command: " + words[0] + " (type \"help\" to list the commands)"};

    const std::vector<ConsoleArg>& args = command->args;
    // The first word is the command itself. For "cp 12", given is 1: argument 0 reads words[1],
    // and argument 1 falls back.
    const size_t given = words.size() - 1;
    if (given > args.size()) return {false, "too many arguments (usage: " + Usage(*command) + ")"};
    std::vector<ConsoleValue> values;
    for (size_t i = 0; i < args.size(); ++i) {
        // Arguments are checked from left to right, so a badly typed early word is reported before
        // a missing later one.
        if (i >= given && !args[i].fallback) {
            return {false, "missing " + ArgName(args[i], i) + " (usage: " + Usage(*command) + ")"};
        }
        const std::string& word = i < given ? words[i + 1] : *args[i].fallback;
        auto value = CommandLine::Parse(word, args[i].type);
        if (!value) return {false, Expected(args[i].type) + ArgName(args[i], i) + ", got \"" + word + "\""};
        values.push_back(std::move(*value));
    }
    try {
        return {true, command->invoke(values)};
    } catch (const std::exception& e) {
        return {false, command->name + " failed: " + e.what()};
    }
}

// An unnamed int reads "<int>", and an optional one named count with fallback 5 reads
// "[count:int=5]". An empty fallback leaves out the "=".
std::string CommandRegistry::Usage(const ConsoleCommand& command) {
    std::string out = command.name;
    for (const ConsoleArg& arg : command.args) {
        std::string part = arg.name.empty() ? std::string("<") + ConsoleArgTypeName(arg.type) + ">"
                                            : arg.name + ":" + ConsoleArgTypeName(arg.type);
        if (arg.fallback) {
            part = "[" + part + (arg.fallback->empty() ? "" : "=" + *arg.fallback) + "]";
        }
        out += " " + part;
    }
    return out;
}

// An unknown name is answered with ordinary text, so the help command itself still succeeds.
std::string CommandRegistry::Help(std::string_view name) const {
    if (!name.empty()) {
        const ConsoleCommand* c = Find(name);
        if (!c) return "unknown command: " + std::string(name);
        return Usage(*c) + (c->description.empty() ? "" : "\n" + c->description);
    }
    std::string out;
    for (const ConsoleCommand* c : List()) {
        if (!out.empty()) out += "\n";
        out += Usage(*c);
        if (!c->description.empty()) out += " - " + c->description;
    }
    return out;
}

}  // namespace engine
