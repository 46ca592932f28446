// The data server's checks and answers, apart from its listener and label, so that fuzzing and
// tests can reach them without sockets or a window.
#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "game/lib/web/BaseDataStreamServer.h"

namespace Bramble {

namespace {

constexpr const char* ERROR_TEXT = "Error";
constexpr const char* SUCCESS_TEXT = "Successfully";

engine::HttpServerResponse Html(int status, std::string body) {
    return {status, std::move(body), BaseDataStreamServer::CONTENT_TYPE};
}

// The host part of a Host header ("127.0.0.1:8282" -> "127.0.0.1").
std::string HostName(const std::string& header) {
    size_t colon = header.rfind(':');
    if (colon == std::string::npos || header.find(']') != std::string::npos) return header;
    return header.substr(0, colon);
}

}  // namespace

std::string NewServerToken() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        throw std::runtime_error("no secure random source for the token");
    static constexpr char HEX[] = "0123456789abcdef";
    std::string text;
    for (unsigned char b : bytes) {
        text.push_back(HEX[b >> 4]);
        text.push_back(HEX[b & 15]);
    }
    return text;
}

bool TokensEqual(const std::string& a, const std::string& b) {
    // The length of a token is no secret; its digits are.
    return a.size() == b.size() && !a.empty() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

bool BaseDataStreamServer::Admit(const engine::HttpServerRequest& request, const std::string& token,
                                 const std::string& allowedAddress, engine::HttpServerResponse& refusal) {
    std::string host = HostName(request.Header("host"));
    bool hostOk =
        host == "127.0.0.1" || host == "localhost" || (!allowedAddress.empty() && host == allowedAddress);
    if (!hostOk) {
        refusal = Html(403, "Forbidden host");
        return false;
    }
    if (!TokensEqual(request.Header(TOKEN_HEADER), token)) {
        refusal = Html(401, "Missing or wrong token");
        return false;
    }
    return true;
}

engine::HttpServerResponse AnswerRecordRequest(const std::map<std::string, const RecordType*>& records,
                                               const engine::HttpServerRequest& request) {
    engine::Log::Info("BaseDataStreamServer: " + request.method + " " + request.path);
    if (request.path.size() <= 1 || (request.method != "GET" && request.method != "POST"))
        return Html(200, ERROR_TEXT);
    if (request.method == "POST" && request.body.empty()) return Html(200, ERROR_TEXT);
    std::string name = request.path.substr(1);
    auto found = records.find(name);
    if (found == records.end()) return Html(200, "No record type named " + name);
    try {
        if (request.method == "GET") return Html(200, found->second->loadJson(nullptr));
        // Throws before anything is written when the body does not fit the record.
        found->second->saveJson(request.body);
        return Html(200, SUCCESS_TEXT);
    } catch (const std::exception& e) {
        return Html(200, e.what());
    }
}

}  // namespace Bramble
