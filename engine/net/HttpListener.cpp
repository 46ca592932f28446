#include "engine/net/HttpListener.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>

#include <cstring>

namespace engine {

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
    bool tooLarge = false;
};

MHD_Result Reply(MHD_Connection* connection, const HttpServerResponse& answer) {
    MHD_Response* response = MHD_create_response_from_buffer(
        answer.body.size(), const_cast<char*>(answer.body.data()), MHD_RESPMEM_MUST_COPY);
    if (!response) return MHD_NO;
    MHD_add_response_header(response, "Content-Type", answer.contentType.c_str());
    MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(answer.status), response);
    MHD_destroy_response(response);
    return queued;
}

MHD_Result OnRequest(void* cls, MHD_Connection* connection, const char* url, const char* method, const char*,
                     const char* uploadData, size_t* uploadSize, void** context) {
    auto* impl = static_cast<HttpListener::Impl*>(cls);
    auto* pending = static_cast<Pending*>(*context);
    if (!pending) {
        *context = new Pending();
        return MHD_YES;
    }
    if (*uploadSize > 0) {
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
    HttpServerRequest request{method, url ? url : "", std::move(pending->body)};
    HttpServerResponse answer =
        impl->handler ? impl->handler(request) : HttpServerResponse{404, "not found\n"};
    return Reply(connection, answer);
}

void OnCompleted(void*, MHD_Connection*, void** context, MHD_RequestTerminationCode) {
    delete static_cast<Pending*>(*context);
    *context = nullptr;
}

}  // namespace

HttpListener::HttpListener() : impl_(std::make_unique<Impl>()) {}
HttpListener::~HttpListener() {
    Stop();
}

bool HttpListener::Start(const HttpListenerOptions& options, HttpHandler handler, std::string& error) {
    Stop();
    impl_->options = options;
    impl_->handler = std::move(handler);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(options.port));
    address.sin_addr.s_addr = htonl(options.loopbackOnly ? INADDR_LOOPBACK : INADDR_ANY);
    impl_->daemon =
        MHD_start_daemon(MHD_USE_INTERNAL_POLLING_THREAD, 0, nullptr, nullptr, &OnRequest, impl_.get(),
                         MHD_OPTION_SOCK_ADDR, &address, MHD_OPTION_NOTIFY_COMPLETED, &OnCompleted, nullptr,
                         MHD_OPTION_CONNECTION_TIMEOUT, 10u, MHD_OPTION_END);
    if (!impl_->daemon) {
        error = "cannot listen on port " + std::to_string(options.port) + ": " + std::strerror(errno);
        return false;
    }
    const MHD_DaemonInfo* info = MHD_get_daemon_info(impl_->daemon, MHD_DAEMON_INFO_BIND_PORT);
    impl_->port = info ? info->port : options.port;
    return true;
}

void HttpListener::Stop() {
    if (!impl_->daemon) return;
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

}  // namespace engine
