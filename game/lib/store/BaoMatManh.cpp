/*
 * Enciphers and deciphers whole byte arrays with AES-CBC through OpenSSL's EVP interface. The
 * constructor checks and copies the key; MaHoa draws a vector, runs the cipher and puts the vector
 * in front, and GiaiMa splits that layout again. Both directions share one routine, which builds a
 * new context per call, so the stored key is the only state kept between calls.
 */
#include "game/lib/store/BaoMatManh.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "engine/core/Errors.h"

namespace Bramble {
namespace {

// The default branch means 32 bytes, because the constructor admits no other length besides 16 and
// 24.
const EVP_CIPHER* CipherFor(size_t keyLength) {
    switch (keyLength) {
        case 16:
            return EVP_aes_128_cbc();
        case 24:
            return EVP_aes_192_cbc();
        default:
            return EVP_aes_256_cbc();
    }
}

using ContextPtr = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Runs one whole encipher or decipher pass; the library's int lengths are fed in slices.
Bytes Run(bool encipher, const Bytes& key, const uint8_t* iv, const uint8_t* data, size_t size) {
    ContextPtr ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx) throw CryptographicException("Cannot create a cipher context.");
    if (EVP_CipherInit_ex(ctx.get(), CipherFor(key.size()), nullptr, key.data(), iv, encipher ? 1 : 0) != 1) {
        throw CryptographicException("Cannot initialise the cipher.");
    }
    // Enciphering grows the data by 1 to 16 bytes of padding, so 16 plain bytes give 32; two spare
    // blocks cover that and any block the library emits late.
    Bytes out(size + 2 * BaoMatManh::IV_SIZE);
    size_t written = 0;
    constexpr size_t slice = 1 << 20;
    for (size_t done = 0; done < size; done += slice) {
        const int n = static_cast<int>(std::min(slice, size - done));
        int produced = 0;
        if (EVP_CipherUpdate(ctx.get(), out.data() + written, &produced, data + done, n) != 1) {
            throw CryptographicException("The cipher rejected the data.");
        }
        written += static_cast<size_t>(produced);
    }
    int produced = 0;
    // Enciphering writes the padded last block here, even for empty input; deciphering checks and
    // strips the padding, and fails if the data is empty or not a multiple of 16 bytes.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &produced) != 1) {
        throw CryptographicException("Padding is invalid and cannot be removed.");
    }
    written += static_cast<size_t>(produced);
    out.resize(written);
    return out;
}

}  // namespace

BaoMatManh::BaoMatManh(const Bytes* key) {
    if (key == nullptr) throw engine::ArgumentNullException("key");
    if (key->size() != 16 && key->size() != 24 && key->size() != 32) {
        throw engine::ArgumentException("Key length must be 16, 24, or 32 bytes.", "key");
    }
    _khoa = *key;
}

Bytes BaoMatManh::MaHoa(const Bytes* plainBytes) {
    if (plainBytes == nullptr) throw engine::ArgumentNullException("plainBytes");
    uint8_t iv[IV_SIZE];
    if (RAND_bytes(iv, static_cast<int>(IV_SIZE)) != 1) {
        throw CryptographicException("Cannot draw a random initialisation vector.");
    }
    Bytes cipher = Run(true, _khoa, iv, plainBytes->data(), plainBytes->size());
    Bytes out(IV_SIZE + cipher.size());
    std::copy(iv, iv + IV_SIZE, out.begin());
    std::copy(cipher.begin(), cipher.end(), out.begin() + IV_SIZE);
    return out;
}

Bytes BaoMatManh::GiaiMa(const Bytes* cipherBytes) {
    if (cipherBytes == nullptr) throw engine::ArgumentNullException("cipherBytes");
    if (cipherBytes->size() < IV_SIZE) {
        throw engine::ArgumentException("Ciphertext too short - missing IV.", "cipherBytes");
    }
    // The length check above keeps this subtraction from wrapping around.
    return Run(false, _khoa, cipherBytes->data(), cipherBytes->data() + IV_SIZE,
               cipherBytes->size() - IV_SIZE);
}

}  // namespace Bramble
