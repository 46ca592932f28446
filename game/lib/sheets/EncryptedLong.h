#pragma once
#include <cstdint>

#include "game/lib/sheets/EncryptedNumber.h"

namespace Gridmill {

// A protected 64-bit integer.
using EncryptedLong = EncryptedNumber<int64_t, int64_t, 0x6C8E9CF570932BD5>;

}  // namespace Gridmill
