/*
 * Reads navigation build settings from the settings store and checks them before a build. Both
 * routes share the same range tests but differ on failure: FromSettings logs a bad value and keeps
 * the default, while Validate throws, which also covers fields a caller set by hand.
 */
#include "engine/nav/NavMeshBuildSettings.h"

#include <cmath>
#include <sstream>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace engine {
namespace {

// The finite test is needed because infinity would pass the comparison alone.
bool Positive(float v) {
    return std::isfinite(v) && v > 0;
}
bool NonNegative(float v) {
    return std::isfinite(v) && v >= 0;
}
bool SlopeUsable(float v) {
    return std::isfinite(v) && v > 0 && v < 90;
}

// Stream output drops trailing zeros, so 0.125 is logged as 0.125 and not 0.125000 as
// std::to_string would give.
std::string Format(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// field holds the default on entry and changes only when the value passes. A slope of 90 fails
// SlopeUsable, so agentMaxSlope stays at 45 and the warning shows both numbers.
void Read(const char* key, float& field, bool (*usable)(float)) {
    if (!Settings::Has(key)) return;
    auto value = static_cast<float>(Settings::GetDouble(key, field));
    if (usable(value)) {
        field = value;
    } else {
        Log::Warning("Setting " + std::string(key) + " is out of range: " + Format(value) + "; using " +
                     Format(field));
    }
}

void Require(bool ok, const char* field) {
    if (!ok) throw ArgumentOutOfRangeException(field);
}

}  // namespace

NavMeshBuildSettings NavMeshBuildSettings::FromSettings() {
    NavMeshBuildSettings s;
    Read("nav.agent_radius", s.agentRadius, NonNegative);
    Read("nav.agent_height", s.agentHeight, Positive);
    Read("nav.agent_max_climb", s.agentMaxClimb, NonNegative);
    Read("nav.agent_max_slope", s.agentMaxSlope, SlopeUsable);
    Read("nav.cell_size", s.cellSize, Positive);
    Read("nav.cell_height", s.cellHeight, Positive);
    Read("nav.min_region_area", s.minRegionArea, NonNegative);
    return s;
}

// Uses the same test for each field as FromSettings; keep the two lists in step when adding a
// field.
void NavMeshBuildSettings::Validate() const {
    Require(NonNegative(agentRadius), "agentRadius");
    Require(Positive(agentHeight), "agentHeight");
    Require(NonNegative(agentMaxClimb), "agentMaxClimb");
    Require(SlopeUsable(agentMaxSlope), "agentMaxSlope");
    Require(Positive(cellSize), "cellSize");
    Require(Positive(cellHeight), "cellHeight");
    Require(NonNegative(minRegionArea), "minRegionArea");
}

}  // namespace engine
