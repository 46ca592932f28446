// Read, write, read, write: once a text reads as a record, the two written texts are equal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UserData first;
    Bramble::JsonWrapper::FromJson("{}", first);
    try {
        Bramble::JsonWrapper::FromJson(std::string_view(reinterpret_cast<const char*>(data), size), first);
    } catch (const Bramble::DataFormatError&) {
        return 0;
    }
    const std::string once = Bramble::JsonWrapper::ToJson(first);
    UserData second;
    Bramble::JsonWrapper::FromJson("{}", second);
    Bramble::JsonWrapper::FromJson(once, second);  // what we wrote must read
    if (Bramble::JsonWrapper::ToJson(second) != once) std::abort();
    return 0;
}
