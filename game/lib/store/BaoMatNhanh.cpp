/*
 * Applies a repeating key to a byte array with XOR, using a key copied at construction.
 */
#include "game/lib/store/BaoMatNhanh.h"

#include "engine/core/Errors.h"

namespace Bramble {

BaoMatNhanh::BaoMatNhanh(const Bytes* key) {
    // An empty key must stop here, because XorOperation takes the index modulo the key length.
    if (key == nullptr || key->empty())
        throw engine::ArgumentException("Key cannot be null or empty.", "key");
    _khoa = *key;
}

Bytes BaoMatNhanh::XorOperation(const Bytes* input) const {
    if (input == nullptr) throw engine::ArgumentNullException("input");
    Bytes output(input->size());
    const size_t keyLength = _khoa.size();
    for (size_t i = 0; i < input->size(); ++i) output[i] = (*input)[i] ^ _khoa[i % keyLength];
    return output;
}

}  // namespace Bramble
