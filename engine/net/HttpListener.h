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
};

struct HttpServerResponse {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
};

using HttpHandler = std::function<HttpServerResponse(const HttpServerRequest& request)>;

struct HttpListenerOptions {
    int port = 0;                     // 0: any free port (Port() tells which)
    bool loopbackOnly = true;         // false listens on every interface
    size_t maxBodyBytes = 64 * 1024;  // a longer body gets 413 and never reaches the handler
};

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
