// A stored record file as the store reads it: decipher (the store's XOR cipher), the sequence
// test against a pair that lists the record, and the JSON read over a default record, for
// every record type. Nothing may crash, leak or hang; a refusal is a DataFormatError.
#include <cstddef>
#include <cstdint>

#include "FuzzRecord.h"
#include "game/lib/store/BaoMatNhanh.h"
#include "game/lib/store/LocalData.h"
#include "game/steal/SmData.h"

namespace {

const Bramble::Bytes KEY = {0x5A, 0x13, 0xC7, 0x81, 0x2E};

template <class T>
void ReadOver(const Bramble::Bytes& plain) {
    T record;
    Bramble::JsonWrapper::FromJson("{}", record);
    try {
        Bramble::JsonWrapper::FromJson(
            std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()), record);
        (void)Bramble::JsonWrapper::ToJson(record);
    } catch (const Bramble::DataFormatError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Bramble::BaoMatNhanh cipher(KEY);
    const Bramble::Bytes bytes(data, data + size);
    const Bramble::Bytes content = cipher.GiaiMa(bytes);
    if (content.size() < 8) return 0;
    const int64_t seq = Bramble::LocalData::GetSeq(content);
    // The pair says 1: the numbers 1 (stored) and 2 (one ahead) pass, as in the store.
    if (seq != 1 && seq != 2) return 0;
    const Bramble::Bytes plain = Bramble::LocalData::GetPlainBytes(content);
    ReadOver<UserData>(plain);
    ReadOver<SmData>(plain);
    return 0;
}
