#pragma once
// The strong cipher: AES in cipher-block chaining mode with PKCS#7 padding. Every MaHoa draws a
// fresh 16-byte initialisation vector, so equal plain bytes never give equal outputs; the
// output is the vector followed by the ciphertext.
#include <stdexcept>
#include <string>

#include "game/lib/store/IBaoMat.h"

namespace Bramble {

// The cipher library refused the data (a ciphertext whose padding or length is wrong).
class CryptographicException : public std::runtime_error {
public:
    explicit CryptographicException(const std::string& message) : std::runtime_error(message) {}
};

class BaoMatManh : public IBaoMat {
public:
    static constexpr size_t IV_SIZE = 16;

    // Throws ArgumentNullException ("key") for a null key and ArgumentException ("key") unless
    // the key is 16, 24 or 32 bytes long.
    explicit BaoMatManh(const Bytes* key);
    explicit BaoMatManh(const Bytes& key) : BaoMatManh(&key) {}

    using IBaoMat::GiaiMa;
    using IBaoMat::MaHoa;
    Bytes MaHoa(const Bytes* plainBytes) override;
    // Throws CryptographicException when the ciphertext does not decipher (wrong key, padding).
    Bytes GiaiMa(const Bytes* cipherBytes) override;

private:
    Bytes _khoa;
};

}  // namespace Bramble
