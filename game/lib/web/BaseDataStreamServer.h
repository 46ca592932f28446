#pragma once
// A development aid: serves the saved records over HTTP so a tool can read a record as JSON and
// write a changed one back while the game runs.
//
//   GET  /UserData            the stored record (Load, which also resets the in-game record)
//   POST /UserData  {json}    saved through the record's own Save: "Successfully"
//   anything else             "Error"; a bad record name or body: the error's message
//
// It is guarded as a development tool must be:
//   - it starts only when the setting dev_data_server is on (and the shell of a release build
//     never creates it);
//   - it listens on the loopback address unless dev_data_server_network is on, and refuses a
//     request whose Host header names another machine (a web page cannot rebind to it);
//   - every request carries the run's random token (128 bits, hex) in the header X-Data-Token,
//     compared in constant time; the token is shown with the address in the on-screen label;
//   - request bodies over 1 MiB are refused by the listener.
// Requests wait on the listener's thread; the records are read and written on the main thread
// in Update, as the store requires.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/net/HttpListener.h"
#include "engine/ui/Text.h"
#include "game/lib/store/RecordRegistry.h"

namespace Bramble {

class BaseDataStreamServer : public engine::Component {
public:
    static constexpr uint16_t PORT = 8282;
    static constexpr const char* ENABLE_SETTING = "dev_data_server";
    static constexpr const char* NETWORK_SETTING = "dev_data_server_network";
    static constexpr const char* TOKEN_HEADER = "x-data-token";
    static constexpr size_t MAX_BODY_BYTES = 1 << 20;
    static constexpr const char* CONTENT_TYPE = "text/html; charset=utf-8";
    // Any routable address: only asked which interface would carry traffic there.
    static constexpr const char* PROBE_ADDRESS = "8.8.8.8";
    static constexpr int PROBE_PORT = 65530;
    // A request the main thread has not answered by then gets 503 (the game is stalled).
    static constexpr float MAIN_THREAD_WAIT_SECONDS = 5;

    int port = PORT;  // 0: any free port (tests)

    // "Data host: " + the address the server is reached at; empty until known.
    std::string serverInfo;
    bool runServer = true;
    std::map<std::string, const RecordType*> allDataType;

    const std::string& Token() const { return token_; }
    // The port listened on; 0 when not serving.
    int ListeningPort() const;
    bool IsServing() const;
    // The label's whole text: the address and the token.
    std::string LabelText() const;

    // The records' answer to a request that passed the checks (main thread).
    engine::HttpServerResponse Answer(const engine::HttpServerRequest& request);
    // Whether a request may reach the records at all: its Host and its token. Runs on the
    // listener's thread; touches nothing but this run's constants.
    static bool Admit(const engine::HttpServerRequest& request, const std::string& token,
                      const std::string& allowedAddress, engine::HttpServerResponse& refusal);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    struct Queue;

private:
    void ShowLabel();

    std::string token_;
    std::string address_;
    std::shared_ptr<Queue> queue_;
    std::unique_ptr<engine::HttpListener> listener_;
    engine::Ref<engine::Text> label_;
};

// The records' answer to a request that passed Admit: GET and POST of a record by its name.
engine::HttpServerResponse AnswerRecordRequest(const std::map<std::string, const RecordType*>& records,
                                               const engine::HttpServerRequest& request);
// 32 hexadecimal digits from the system's secure random source (128 bits).
std::string NewServerToken();
// Equal texts, in a time that does not depend on where they differ.
bool TokensEqual(const std::string& a, const std::string& b);

}  // namespace Bramble
