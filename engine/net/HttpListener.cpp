/*
 * Serves HTTP through libmicrohttpd and finds which local address faces a given host. Start
 * launches a daemon with its own thread, which calls OnRequest several times per request; a
 * Pending object carries the body from call to call. The last call runs the handler and sends its
 * answer through Reply, and OnCompleted frees the Pending. The handler therefore runs on the
 * daemon's thread, not on the one that called Start.
 */
#include "engine/net/HttpListener.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include <cstring>

namespace engine {

// The daemon holds a raw pointer to this object, so it must stay in place until the daemon has
// stopped.
struct HttpListener::Impl {
    MHD_Daemon* daemon = nullptr;
    HttpHandler handler;
    HttpListenerOptions options;
    int port = 0;
};

namespace {

// What the listener keeps for one request while its body arrives.
struct Pending {
    std::string body;
    // Stays set once the limit is passed, so later chunks are dropped even if they would fit the
    // emptied body.
    bool tooLarge = false;
};

MHD_Result Reply(MHD_Connection* connection, const HttpServerResponse& answer) {
    // The body is copied because `answer` is gone once OnRequest returns, while sending goes on
    // after that.
    MHD_Response* response = MHD_create_response_from_buffer(
        answer.body.size(), const_cast<char*>(answer.body.data()), MHD_RESPMEM_MUST_COPY);
    if (!response) return MHD_NO;
    MHD_add_response_header(response, "Content-Type", answer.contentType.c_str());
    for (const auto& [name, value] : answer.headers)
        MHD_add_response_header(response, name.c_str(), value.c_str());
    MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(answer.status), response);
    // Queueing takes its own reference; this gives up ours, whether or not queueing worked.
    MHD_destroy_response(response);
    return queued;
}

// The first call has no context and only creates it, the next ones each bring a piece of the body,
// and a call with no upload data means the body is complete and an answer is due.
MHD_Result OnRequest(void* cls, MHD_Connection* connection, const char* url, const char* method, const char*,
                     const char* uploadData, size_t* uploadSize, void** context) {
    auto* impl = static_cast<HttpListener::Impl*>(cls);
    auto* pending = static_cast<Pending*>(*context);
    if (!pending) {
        *context = new Pending();
        return MHD_YES;
    }
    if (*uploadSize > 0) {
        // A body of exactly the limit is accepted. With a limit of 1000, 900 bytes held and 200
        // arriving discard everything, but the upload is still read to its end so that the 413 can
        // be answered.
        if (!pending->tooLarge && pending->body.size() + *uploadSize <= impl->options.maxBodyBytes) {
            pending->body.append(uploadData, *uploadSize);
        } else {
            pending->tooLarge = true;
            pending->body.clear();
        }
        *uploadSize = 0;
        return MHD_YES;
    }
    if (pending->tooLarge) return Reply(connection, {413, "request body too large\n"});
    HttpServerRequest request{method, url ? url : "", std::move(pending->body), {}};
    // Collects the request headers with names in lower case; a repeated header gives one pair for
    // each occurrence.
    MHD_get_connection_values(
        connection, MHD_HEADER_KIND,
        [](void* cls, MHD_ValueKind, const char* key, const char* value) -> MHD_Result {
            auto* headers = static_cast<std::vector<std::pair<std::string, std::string>>*>(cls);
            std::string name = key ? key : "";
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            headers->emplace_back(std::move(name), value ? value : "");
            return MHD_YES;
        },
        &request.headers);
    HttpServerResponse answer =
        impl->handler ? impl->handler(request) : HttpServerResponse{404, "not found\n"};
    return Reply(connection, answer);
}

void OnCompleted(void*, MHD_Connection*, void** context, MHD_RequestTerminationCode) {
    // Runs also when a connection breaks off before an answer, so the body is freed here and not
    // in OnRequest.
    delete static_cast<Pending*>(*context);
    *context = nullptr;
}

}  // namespace

HttpListener::HttpListener() : impl_(std::make_unique<Impl>()) {}
HttpListener::~HttpListener() {
    // The daemon's thread uses `impl_`, so it has to end before the members are destroyed.
    Stop();
}

// Replaces a running listener. Options and handler are stored before the daemon starts, because
// its thread may deliver a request at once. After a failure the port reads 0.
bool HttpListener::Start(const HttpListenerOptions& options, HttpHandler handler, std::string& error) {
    Stop();
    impl_->options = options;
    impl_->handler = std::move(handler);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(options.port));
    address.sin_addr.s_addr = htonl(options.loopbackOnly ? INADDR_LOOPBACK : INADDR_ANY);
    // poll, not select: select cannot watch a socket numbered 1024 or above, and a game with
    // many files or connections open hands out such numbers (their connections were dropped).
    impl_->daemon =
        MHD_start_daemon(MHD_USE_POLL_INTERNAL_THREAD, 0, nullptr, nullptr, &OnRequest, impl_.get(),
                         MHD_OPTION_SOCK_ADDR, &address, MHD_OPTION_NOTIFY_COMPLETED, &OnCompleted, nullptr,
                         MHD_OPTION_CONNECTION_TIMEOUT, 10u, MHD_OPTION_END);
    if (!impl_->daemon) {
        error = "cannot listen on port " + std::to_string(options.port) + ": " + std::strerror(errno);
        return false;
    }
    // With port 0 the system picks a free one, so the real number is asked from the daemon.
    const MHD_DaemonInfo* info = MHD_get_daemon_info(impl_->daemon, MHD_DAEMON_INFO_BIND_PORT);
    impl_->port = info ? info->port : options.port;
    return true;
}

void HttpListener::Stop() {
    if (!impl_->daemon) return;
    // Waits for the daemon's thread to end, so the handler no longer runs afterwards. For the same
    // reason a handler must not call Stop itself.
    MHD_stop_daemon(impl_->daemon);
    impl_->daemon = nullptr;
    impl_->port = 0;
}

bool HttpListener::IsRunning() const {
    return impl_->daemon != nullptr;
}
int HttpListener::Port() const {
    return impl_->port;
}

// Connecting a UDP socket sends no packet; it only makes the system choose a route, and with it
// the local address that getsockname then reads. `address` is written only on success.
bool LocalAddressToward(const std::string& probeHost, int port, std::string& address, std::string& error) {
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<uint16_t>(port));
    if (inet_pton(AF_INET, probeHost.c_str(), &remote.sin_addr) != 1) {
        error = "not a numeric address: " + probeHost;
        return false;
    }
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) {
        error = std::string("no socket: ") + std::strerror(errno);
        return false;
    }
    bool ok = false;
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
        error = std::string("no route: ") + std::strerror(errno);
    } else if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
        error = std::string("no local end: ") + std::strerror(errno);
    } else {
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &local.sin_addr, text, sizeof text);
        address = text;
        ok = true;
    }
    ::close(fd);
    return ok;
}

}  // namespace engine
