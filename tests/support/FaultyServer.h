#pragma once
// A loopback HTTP server that misbehaves in one chosen way, for tests of the network paths:
//   Stall         answers the headers of a 200 with a body, then sends nothing more
//   Garbage       answers bytes that are not HTTP, then closes
//   Huge          answers a 200 of 200 MB and keeps sending until the client goes
//   CloseMidBody  promises 1000 bytes of body, sends 100 and closes
// (SilentPort is the black hole: it never even accepts.) One connection at a time.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace hopscape_test {

class FaultyServer {
public:
    enum class Mode { Stall, Garbage, Huge, CloseMidBody };

    explicit FaultyServer(Mode mode) : mode_(mode) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::listen(fd_, 8) == 0 && ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    ~FaultyServer() {
        stop_ = true;
        thread_.join();
        for (int c : held_) ::close(c);
        if (fd_ >= 0) ::close(fd_);
    }
    FaultyServer(const FaultyServer&) = delete;
    FaultyServer& operator=(const FaultyServer&) = delete;

    std::string Url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int Port() const { return port_; }

private:
    static bool Send(int c, const std::string& bytes) {
        return ::send(c, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }

    void Serve(int c) {
        // Read what the client sent first (a request line and headers), so it is waiting.
        char buffer[4096];
        pollfd p{c, POLLIN, 0};
        if (::poll(&p, 1, 1000) > 0) (void)::recv(c, buffer, sizeof buffer, 0);
        switch (mode_) {
            case Mode::Stall:
                Send(c, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n");
                held_.push_back(c);  // open and silent until the server goes
                return;
            case Mode::Garbage: {
                static const char GARBAGE[] = "\x16\x03\x01\xff garbage \0\xfe\r\n\r\nnot http at all";
                Send(c, std::string(GARBAGE, sizeof GARBAGE - 1));
            } break;
            case Mode::Huge: {
                Send(c, "HTTP/1.1 200 OK\r\nContent-Length: 209715200\r\n\r\n");
                const std::string chunk(64 * 1024, 'x');
                for (size_t sent = 0; sent < (size_t{200} << 20) && !stop_; sent += chunk.size()) {
                    pollfd w{c, POLLOUT, 0};
                    if (::poll(&w, 1, 100) <= 0) continue;
                    if (!Send(c, chunk)) break;  // the client gave up
                }
                break;
            }
            case Mode::CloseMidBody:
                Send(c, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + std::string(100, 'y'));
                break;
        }
        ::close(c);
    }

    void Run() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (fd_ < 0 || ::poll(&p, 1, 20) <= 0) continue;
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c >= 0) Serve(c);
        }
    }

    Mode mode_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::vector<int> held_;
    std::thread thread_;
};

}  // namespace hopscape_test
