#pragma once
// The fast cipher: repeating-key XOR. Enciphering and deciphering are the same operation, and
// the output is exactly as long as the input, which the record file format relies on.
#include "game/lib/store/IBaoMat.h"

namespace Bramble {

class BaoMatNhanh : public IBaoMat {
public:
    // Throws engine::ArgumentException ("key") for a null or empty key.
    explicit BaoMatNhanh(const Bytes* key);
    explicit BaoMatNhanh(const Bytes& key) : BaoMatNhanh(&key) {}

    using IBaoMat::GiaiMa;
    using IBaoMat::MaHoa;
    Bytes MaHoa(const Bytes* plainBytes) override { return XorOperation(plainBytes); }
    Bytes GiaiMa(const Bytes* cipherBytes) override { return XorOperation(cipherBytes); }

    // Byte i of the input XOR key byte (i modulo key length). Throws ArgumentNullException
    // ("input") for a null input.
    Bytes XorOperation(const Bytes* input) const;
    Bytes XorOperation(const Bytes& input) const { return XorOperation(&input); }

private:
    Bytes _khoa;
};

}  // namespace Bramble
