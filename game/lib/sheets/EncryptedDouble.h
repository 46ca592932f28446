#pragma once
#include <cstdint>

#include "game/lib/sheets/EncryptedNumber.h"

namespace Gridmill {

// A protected double-precision float (its IEEE 754 bits).
using EncryptedDouble = EncryptedNumber<double, int64_t, 0x71A3C5E7092B4D6F>;

}  // namespace Gridmill
