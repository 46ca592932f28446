// A request to the development data server as its handler sees it once the listener has read
// it: the Host and token checks, then the records' answer for the ones let through. The input
// is the request as text: a method line, a path line, "name: value" header lines, an empty
// line, then the body. Nothing may crash, leak or hang; only a request with this run's token
// and a loopback (or the allowed) Host reaches the records.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "FuzzRecord.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "game/lib/store/BaoMatNhanh.h"
#include "game/lib/store/LocalData.h"
#include "game/lib/store/RecordRegistry.h"
#include "game/lib/web/BaseDataStreamServer.h"
#include "game/steal/SmData.h"

BRAMBLE_REGISTER_RECORD(UserData)
BRAMBLE_REGISTER_RECORD(SmData)

namespace {

const std::string TOKEN = "0123456789abcdef0123456789abcdef";
const std::string ALLOWED = "192.0.2.7";

engine::HttpServerRequest ReadRequest(std::string_view text) {
    engine::HttpServerRequest request;
    auto line = [&text]() {
        size_t end = text.find('\n');
        std::string_view l = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        return std::string(l);
    };
    request.method = line();
    request.path = line();
    while (!text.empty()) {
        std::string header = line();
        if (header.empty()) break;
        size_t colon = header.find(": ");
        if (colon == std::string::npos) continue;
        std::string name = header.substr(0, colon);
        for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        request.headers.emplace_back(name, header.substr(colon + 2));
    }
    request.body = std::string(text);
    return request;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::map<std::string, const Bramble::RecordType*> records = [] {
        engine::Log::SetEnabled(false);
        char pattern[] = "/tmp/hopscape-fuzz-data-server-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        engine::Paths::Configure(made ? made : "/tmp");
        Bramble::LocalData::Init(std::make_shared<Bramble::BaoMatNhanh>(Bramble::Bytes{0x5A, 0x13, 0xC7}),
                                 std::make_shared<Bramble::JsonWrapper>());
        std::map<std::string, const Bramble::RecordType*> all;
        for (const Bramble::RecordType* type : Bramble::RecordRegistry::All()) all[type->name] = type;
        return all;
    }();
    const engine::HttpServerRequest request =
        ReadRequest(std::string_view(reinterpret_cast<const char*>(data), size));
    // The listener refuses longer bodies before any handler runs.
    if (request.body.size() > Bramble::BaseDataStreamServer::MAX_BODY_BYTES) return 0;
    engine::HttpServerResponse refusal;
    const std::string allowed = (size & 1) ? ALLOWED : "";
    if (!Bramble::BaseDataStreamServer::Admit(request, TOKEN, allowed, refusal)) {
        if (refusal.status != 401 && refusal.status != 403) std::abort();
        return 0;
    }
    if (request.Header(Bramble::BaseDataStreamServer::TOKEN_HEADER) != TOKEN) std::abort();
    const engine::HttpServerResponse answer = Bramble::AnswerRecordRequest(records, request);
    if (answer.status != 200) std::abort();
    return 0;
}
