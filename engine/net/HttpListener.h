#pragma once
// A small HTTP server for the game's own endpoints (the connectivity check's answer, tools).
// It listens on the loopback address unless told otherwise, answers on its own thread, and
// refuses request bodies above a limit. The handler runs on that thread: it must not touch the
// game's objects (hand work to the main thread instead).
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HttpServerRequest {
    std::string method;  // "GET", "HEAD", ...
    std::string path;    // without the query
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;  // names in lower case

    // A request header by its lower-case name; empty when the request had none.
    std::string Header(const std::string& lowerName) const {
        for (const auto& [name, value] : headers)
            if (name == lowerName) return value;
        return {};
    }
};

struct HttpServerResponse {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    // Further headers (a "Date" given here replaces the listener's own).
    std::vector<std::pair<std::string, std::string>> headers = {};
};

using HttpHandler = std::function<HttpServerResponse(const HttpServerRequest& request)>;

struct HttpListenerOptions {
    int port = 0;                     // 0: any free port (Port() tells which)
    bool loopbackOnly = true;         // false listens on every interface
    size_t maxBodyBytes = 64 * 1024;  // a longer body gets 413 and never reaches the handler
};

// The address of this machine's interface that would carry traffic to `probeHost` (a numeric
// IPv4 address): a datagram socket is connected there, which sends nothing, and its local end
// is read. False with the reason when there is no such route (no network).
bool LocalAddressToward(const std::string& probeHost, int port, std::string& address, std::string& error);

class HttpListener {
public:
    HttpListener();
    ~HttpListener();
    HttpListener(const HttpListener&) = delete;
    HttpListener& operator=(const HttpListener&) = delete;

    // False with the reason when the port cannot be taken.
    bool Start(const HttpListenerOptions& options, HttpHandler handler, std::string& error);
    void Stop();
    bool IsRunning() const;
    int Port() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
