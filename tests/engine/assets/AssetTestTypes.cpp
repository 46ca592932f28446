/*
 * Registers the sample enum, struct, assets and components with the engine's registry, and defines
 * the two functions with real work in them. The macros describe each type by field name and member
 * pointer; RegisterModule gathers them, and RegisterAssetTestTypes is the entry point a fixture
 * calls after clearing the registry. Probe's Awake keeps what it saw, so a test can later tell
 * whether references were set before waking.
 */
#include "tests/engine/assets/AssetTestTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/AtomicFile.h"

namespace asset_test {

int Probe::awakeCount = 0;

void Probe::Awake() {
    awoken = true;
    ++awakeCount;
    targetSetAtAwake = static_cast<bool>(target);
    partnerSetAtAwake = static_cast<bool>(partner);
}

// Throws for a file that can't be read as well as for an empty one. With no newline, find gives
// npos and substr takes the whole text.
std::shared_ptr<Note> ReadNote(const std::string& path) {
    auto text = engine::AtomicFile::ReadText(path);
    if (!text || text->empty()) throw std::runtime_error("an empty note");
    auto note = std::make_shared<Note>();
    note->text = text->substr(0, text->find('\n'));
    return note;
}

REGISTER_ENUM(Gait, Idle, Walk, Sprint);
REGISTER_STRUCT(Waypoint, field("point", &Waypoint::point), field("wait", &Waypoint::wait),
                field("marker", &Waypoint::marker));
REGISTER_ASSET(Tuning, field("gravity", &Tuning::gravity), field("steps", &Tuning::steps),
               field("gait", &Tuning::gait), field("effect", &Tuning::effect),
               field("fallback", &Tuning::fallback));
REGISTER_ASSET_LOADER(Note, &ReadNote);
REGISTER_COMPONENT(Beacon);
REGISTER_COMPONENT(Mover, field("speed", &Mover::speed));
// The inherited Mover part brings "speed", so only "boost" is listed here.
REGISTER_COMPONENT(FastMover, inherits<Mover>(), field("boost", &FastMover::boost));
REGISTER_COMPONENT(Probe, field("flag", &Probe::flag), field("count", &Probe::count),
                   field("small", &Probe::small), field("speed", &Probe::speed),
                   field("precise", &Probe::precise), field("label", &Probe::label),
                   field("gait", &Probe::gait), field("bare", &Probe::bare), field("size", &Probe::size),
                   field("offset", &Probe::offset), field("turn", &Probe::turn), field("tint", &Probe::tint),
                   field("numbers", &Probe::numbers), field("switches", &Probe::switches),
                   field("route", &Probe::route), field("target", &Probe::target),
                   field("mover", &Probe::mover), field("partner", &Probe::partner),
                   field("others", &Probe::others), field("spawn", &Probe::spawn),
                   field("tuning", &Probe::tuning));

}  // namespace asset_test

namespace asset_test {
// Unlisted must stay out: a clone test expects the warning for an unregistered component.
REGISTRATION_MODULE(RegisterModule, Gait, Waypoint, Tuning, Note, Beacon, Mover, FastMover, Probe);
}

void RegisterAssetTestTypes() {
    asset_test::RegisterModule();
}
