#pragma once
// HTTP requests that never hold up a frame: Send hands the request to the client's worker
// thread and returns at once; the caller polls the operation (a sequence waits on IsDone()).
//
//   auto op = HttpClient::Send({"http://127.0.0.1:8123/generate_204", HttpMethod::Head, 3.0f});
//   co_await WaitUntil(done);             // done = [&op] { return op->IsDone(); }
//   if (op->Result() == HttpResult::Success) ...
//
// Only http and https are spoken and redirects are not followed, so an address from a settings
// file cannot send the request elsewhere. Success means a completed exchange with a 2xx status;
// any other status is a ProtocolError, a request without an answer in time a Timeout.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class HttpMethod { Get, Head, Post, Put };

enum class HttpResult {
    InProgress,
    Success,          // the server answered with a 2xx status
    ConnectionError,  // no answer: refused, unreachable, a bad address
    ProtocolError,    // the server answered with another status
    Timeout,          // no complete answer within the timeout
    Cancelled,        // given up by the caller or at shutdown
};

const char* HttpResultName(HttpResult result);

struct HttpRequest {
    HttpRequest() = default;
    HttpRequest(std::string address, HttpMethod how = HttpMethod::Get, float timeout = 10)
        : url(std::move(address)), method(how), timeoutSeconds(timeout) {}

    std::string url;
    HttpMethod method = HttpMethod::Get;
    float timeoutSeconds = 10;  // the whole exchange, connecting included; not positive: 10
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;               // sent with Post and Put
    size_t maxBodyBytes = 1 << 20;  // a longer answer ends as a ProtocolError
};

// A request in flight, shared between the caller and the worker. Read from the main thread.
class HttpOperation {
public:
    bool IsDone() const;
    HttpResult Result() const;
    long ResponseCode() const;  // 0 without an answer
    std::string Error() const;  // why it failed, for logs
    std::string Body() const;
    // A header of the answer by name (any letter case); empty when the answer had none. A
    // repeated header reads as its last value.
    std::string Header(const std::string& name) const;
    // Gives up the request; it ends as Cancelled soon after (nothing when already done).
    void Cancel();

    struct State;
    explicit HttpOperation(std::shared_ptr<State> state) : state_(std::move(state)) {}

private:
    std::shared_ptr<State> state_;
};

class HttpClient {
public:
    // Starts the request; the worker thread starts with the first request.
    static std::shared_ptr<HttpOperation> Send(HttpRequest request);
    // Requests not done yet.
    static int PendingCount();
    // Cancels every request and stops the worker (the program is ending; tests).
    static void Shutdown();
};

}  // namespace engine
