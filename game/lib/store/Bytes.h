#pragma once
// Whole byte arrays, as the store's ciphers and serialisers pass them around.
#include <cstdint>
#include <vector>

namespace Bramble {

using Bytes = std::vector<uint8_t>;

}  // namespace Bramble
