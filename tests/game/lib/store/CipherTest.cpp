// The store's ciphers: XOR over whole arrays, and AES-CBC with a fresh vector per call.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Errors.h"
#include "game/lib/store/BaoMatManh.h"
#include "game/lib/store/BaoMatNhanh.h"

using Bramble::BaoMatManh;
using Bramble::BaoMatNhanh;
using Bramble::Bytes;

namespace {

// Takes the characters only, without a terminating zero, so sizes match the visible text.
Bytes B(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// Reads two hex digits per byte: "fcb6" gives 0xFC, 0xB6. The input must have an even number of
// digits and no separators.
Bytes Hex(const std::string& hex) {
    Bytes out;
    for (size_t i = 0; i < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// Counts up from first: Range(0x10, 16) gives 0x10 to 0x1F. Values above 255 would wrap in the
// cast.
Bytes Range(int first, int count) {
    Bytes out;
    for (int i = 0; i < count; ++i) out.push_back(static_cast<uint8_t>(first + i));
    return out;
}

// The exception `f` throws; empty (and a failure) when it throws none, so .value() stops the test.
template <class E, class F>
std::optional<E> Catch(F&& f) {
    // Only E and types derived from it are caught. Any other exception passes through and fails
    // the test by itself.
    try {
        f();
    } catch (const E& e) {
        return e;
    }
    ADD_FAILURE() << "no exception";
    return std::nullopt;
}

}  // namespace

TEST(BaoMatNhanh, OneByteKeyXorsEveryByteAndIsItsOwnInverse) {
    BaoMatNhanh cipher(Bytes{0x5A});
    const Bytes plain = {0x00, 0x5A, 0xFF, 0x10};
    const Bytes enciphered = cipher.MaHoa(plain);
    // Worked by byte: 00^5A=5A, 5A^5A=00, FF^5A=A5, 10^5A=4A. A byte equal to the key becomes
    // zero.
    EXPECT_EQ(enciphered, (Bytes{0x5A, 0x00, 0xA5, 0x4A}));
    EXPECT_EQ(cipher.GiaiMa(enciphered), plain);
    EXPECT_EQ(cipher.MaHoa(enciphered), plain);
}

TEST(BaoMatNhanh, KeyRepeatsOverLongerInputAndLengthIsKept) {
    BaoMatNhanh cipher(Bytes{1, 2, 3});
    // Zeros XORed with the key show the key itself. Byte i uses key byte i % 3, so the seventh
    // byte is 1 again.
    EXPECT_EQ(cipher.MaHoa(Bytes{0, 0, 0, 0, 0, 0, 0}), (Bytes{1, 2, 3, 1, 2, 3, 1}));
    EXPECT_EQ(cipher.MaHoa(Bytes{}), Bytes{});
}

TEST(BaoMatNhanh, RejectsMissingKeyAndInput) {
    auto noKey = Catch<engine::ArgumentException>([] { BaoMatNhanh cipher(nullptr); });
    EXPECT_EQ(noKey.value().Message(), "Key cannot be null or empty.");
    EXPECT_EQ(noKey.value().ParamName(), "key");
    auto emptyKey = Catch<engine::ArgumentException>([] { BaoMatNhanh cipher(Bytes{}); });
    EXPECT_EQ(emptyKey.value().Message(), "Key cannot be null or empty.");
    EXPECT_EQ(emptyKey.value().ParamName(), "key");

    BaoMatNhanh cipher(Bytes{7});
    // MaHoa and GiaiMa must refuse null as well, like the operation called directly here.
    auto noInput = Catch<engine::ArgumentNullException>([&] { cipher.XorOperation(nullptr); });
    EXPECT_EQ(noInput.value().ParamName(), "input");
    EXPECT_THROW(cipher.MaHoa(nullptr), engine::ArgumentNullException);
    EXPECT_THROW(cipher.GiaiMa(nullptr), engine::ArgumentNullException);
}

TEST(BaoMatManh, EveryKeySizeRoundTripsWithAFreshVectorPerCall) {
    for (int size : {16, 24, 32}) {
        SCOPED_TRACE(size);
        BaoMatManh cipher(Range(0, size));
        // The sizes are 0, 1, 16 and 1000 bytes. Padding is always added, so 0 bytes give 32 in
        // all, 16 give 48 and 1000 give 1024, the 16-byte vector included.
        for (const Bytes& plain : {Bytes{}, B("x"), B("exactly sixteen!"), Bytes(1000, 0xAB)}) {
            const Bytes first = cipher.MaHoa(plain);
            const Bytes second = cipher.MaHoa(plain);
            EXPECT_NE(first, second);
            // The first 16 bytes are the vector. Comparing them alone shows that it changes per
            // call, not merely that the outputs differ somewhere.
            EXPECT_NE(Bytes(first.begin(), first.begin() + 16), Bytes(second.begin(), second.begin() + 16));
            // Vector, then the plain text padded up to the next whole block.
            EXPECT_EQ(first.size(), 16 + (plain.size() / 16 + 1) * 16);
            EXPECT_EQ(cipher.GiaiMa(first), plain);
            EXPECT_EQ(cipher.GiaiMa(second), plain);
        }
    }
}

// Because MaHoa picks a fresh vector, its output cannot be compared with fixed bytes. The known
// answers therefore go through GiaiMa, with the vector put in front. The 14-byte text fills one
// block with two bytes of padding.
TEST(BaoMatManh, DeciphersStandardCbcWithPkcs7) {
    // Made with: openssl enc -aes-{128,256}-cbc -K <key> -iv 101112...1f
    const Bytes iv = Range(0x10, 16);
    Bytes short128 = iv;
    const Bytes c128 = Hex("fcb6570d6e889fecbe2c92da415cc550");
    short128.insert(short128.end(), c128.begin(), c128.end());
    EXPECT_EQ(BaoMatManh(Range(0, 16)).GiaiMa(short128), B("hopscape save!"));

    Bytes short256 = iv;
    const Bytes c256 = Hex("6edfacfbda8dc741dc974e0d05021ce8");
    short256.insert(short256.end(), c256.begin(), c256.end());
    EXPECT_EQ(BaoMatManh(Range(0, 32)).GiaiMa(short256), B("hopscape save!"));
}

TEST(BaoMatManh, ArgumentErrorsCarryTheirMessagesAndNames) {
    auto noKey = Catch<engine::ArgumentNullException>([] { BaoMatManh cipher(nullptr); });
    EXPECT_EQ(noKey.value().ParamName(), "key");
    // Size 0 gives an empty array, not null, so it fails the length check instead of the null
    // check. The other sizes sit next to valid ones.
    for (int size : {0, 15, 17, 33}) {
        auto badKey = Catch<engine::ArgumentException>([&] { BaoMatManh cipher(Range(0, size)); });
        EXPECT_EQ(badKey.value().Message(), "Key length must be 16, 24, or 32 bytes.");
        EXPECT_EQ(badKey.value().ParamName(), "key");
    }

    BaoMatManh cipher(Range(0, 16));
    EXPECT_EQ(Catch<engine::ArgumentNullException>([&] { cipher.MaHoa(nullptr); }).value().ParamName(),
              "plainBytes");
    EXPECT_EQ(Catch<engine::ArgumentNullException>([&] { cipher.GiaiMa(nullptr); }).value().ParamName(),
              "cipherBytes");
    // 15 bytes is one short of the vector, which is checked before any decryption.
    auto tooShort = Catch<engine::ArgumentException>([&] { cipher.GiaiMa(Bytes(15, 0)); });
    EXPECT_EQ(tooShort.value().Message(), "Ciphertext too short - missing IV.");
    EXPECT_EQ(tooShort.value().ParamName(), "cipherBytes");
}

TEST(BaoMatManh, CiphertextThatIsNotWholeBlocksIsRefused) {
    BaoMatManh cipher(Range(0, 16));
    Bytes enciphered = cipher.MaHoa(B("some record"));
    // The 11-byte text gives 32 bytes, so one more leaves 17 after the vector, which is not a
    // multiple of 16.
    enciphered.push_back(0);
    EXPECT_THROW(cipher.GiaiMa(enciphered), Bramble::CryptographicException);
    // Long enough for the vector, so the length check passes, but no block follows. Even an empty
    // text enciphers to one block of padding, so this cannot be valid output.
    EXPECT_THROW(cipher.GiaiMa(Bytes(16, 0)), Bramble::CryptographicException);
}
