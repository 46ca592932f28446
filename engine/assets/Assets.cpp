/*
 * Logs a failed asset load as one headline naming the asset, then its messages in order.
 */
#include "engine/assets/Assets.h"

namespace engine {

void Assets::LogFailure(const std::string& name, const std::vector<std::string>& errors) {
    Log::Error("Asset '" + name + "' does not load");
    for (const std::string& e : errors) Log::Error(e);
}

}  // namespace engine
