#pragma once
#include <cstdint>

#include "game/lib/sheets/EncryptedNumber.h"

namespace Gridmill {

// A protected single-precision float (its IEEE 754 bits).
using EncryptedFloat = EncryptedNumber<float, int32_t, 0x1D5F3A7B>;

}  // namespace Gridmill
