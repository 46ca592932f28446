#pragma once
#include <cstdint>

#include "game/lib/sheets/EncryptedNumber.h"

namespace Gridmill {

// A protected 32-bit integer.
using EncryptedInt = EncryptedNumber<int32_t, int32_t, 0x3A5C96E1>;

}  // namespace Gridmill
