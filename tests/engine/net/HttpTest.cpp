// The HTTP client and listener on the loopback interface: what each kind of answer (or none)
// becomes, the timeout, what the client refuses to do, and the listener's limits.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/net/HttpClient.h"
#include "engine/net/HttpListener.h"
#include "support/SilentPort.h"

using namespace engine;

namespace {

using Clock = std::chrono::steady_clock;

// Waits (in short naps, as frames would poll) until the operation is done or `limit` passes.
bool WaitDone(const HttpOperation& op, double limitSeconds) {
    // The deadline is set once, on the steady clock, so a change of the system time can neither
    // shorten nor stretch the wait.
    auto end = Clock::now() + std::chrono::duration<double>(limitSeconds);
    while (!op.IsDone() && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Asked once more after the loop, so an operation that ended during the last nap still counts
    // as done.
    return op.IsDone();
}

// Gives each test its own listener, with Answer as the handler and a port that was free at the
// start.
class HttpTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes gtest skip the test body, so no test runs against a listener that
    // did not start.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server.Start(
            {}, [this](const HttpServerRequest& r) { return Answer(r); }, error))
            << error;
        ASSERT_GT(server.Port(), 0);
    }
    // The handler captures this fixture, so the listener is stopped before the members it writes
    // to are destroyed. Tests may already have called Stop or Shutdown themselves, and both must
    // bear being called again.
    void TearDown() override {
        server.Stop();
        HttpClient::Shutdown();
    }
    // Records the request first and then picks the answer by path alone, so HEAD and GET on one
    // path get the same status.
    HttpServerResponse Answer(const HttpServerRequest& r) {
        lastMethod = r.method;
        lastBody = r.body;
        if (r.path == "/generate_204") return {204, ""};
        if (r.path == "/fail") return {500, "broken\n"};
        if (r.path == "/moved") return {302, ""};
        // Longer than the 1000 bytes that the body limit test allows.
        if (r.path == "/big") return {200, std::string(4096, 'x')};
        return {404, "not found\n"};
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(server.Port()) + path;
    }

    HttpListener server;
    // Written by Answer while a request is served; the tests read lastMethod only once the
    // operation is done.
    std::string lastMethod, lastBody;
};

}  // namespace

// Only the 204 counts as a success. A 302, 404 or 500 becomes ProtocolError, but its status code
// is still kept for the caller.
TEST_F(HttpTest, EachKindOfAnswerEndsAsItsResult) {
    struct Case {
        std::string path;
        HttpMethod method;
        HttpResult result;
        long code;
    };
    for (const Case& c : {Case{"/generate_204", HttpMethod::Head, HttpResult::Success, 204},
                          Case{"/generate_204", HttpMethod::Get, HttpResult::Success, 204},
                          Case{"/fail", HttpMethod::Head, HttpResult::ProtocolError, 500},
                          Case{"/nowhere", HttpMethod::Get, HttpResult::ProtocolError, 404},
                          // A redirect is an answer in itself: the client goes nowhere else.
                          Case{"/moved", HttpMethod::Get, HttpResult::ProtocolError, 302}}) {
        SCOPED_TRACE(c.path);
        auto op = HttpClient::Send({Url(c.path), c.method, 3.0f});
        // Five seconds outlast the request's own three, so a request that times out still ends and
        // shows its result in the checks below.
        ASSERT_TRUE(WaitDone(*op, 5));
        EXPECT_EQ(op->Result(), c.result) << HttpResultName(op->Result()) << " " << op->Error();
        EXPECT_EQ(op->ResponseCode(), c.code);
        EXPECT_EQ(lastMethod, c.method == HttpMethod::Head ? "HEAD" : "GET");
    }
    // A finished operation must leave the pending count, even while its handle was held by the
    // test.
    EXPECT_EQ(HttpClient::PendingCount(), 0);
}

TEST_F(HttpTest, AServerThatNeverAnswersTimesOutAndTheCallerNeverWaits) {
    hopscape_test::SilentPort silent;
    // Taken before Send, so both durations below include the call itself.
    auto started = Clock::now();
    auto op = HttpClient::Send({silent.Url("/generate_204"), HttpMethod::Head, 0.5f});
    double sendTook = std::chrono::duration<double>(Clock::now() - started).count();
    // The bound lies under the 0.5 s timeout: a Send that sat through the whole timeout would take
    // at least 0.5 s and fail here.
    EXPECT_LT(sendTook, 0.4) << "Send returns before the answer is due";
    EXPECT_FALSE(op->IsDone());
    ASSERT_TRUE(WaitDone(*op, 5));
    double took = std::chrono::duration<double>(Clock::now() - started).count();
    EXPECT_EQ(op->Result(), HttpResult::Timeout) << op->Error();
    EXPECT_GE(took, 0.45) << "the timeout is honoured, not cut short";
    // With no status line received, the code stays at zero.
    EXPECT_EQ(op->ResponseCode(), 0);
}

// Three different failures, a closed port, another scheme and text that is no address, share one
// result. Each must still come back as an operation that ends.
TEST_F(HttpTest, RefusesWhatIsNotPlainHttpAndReportsAClosedPort) {
    server.Stop();  // the port is closed now
    auto refused = HttpClient::Send({Url("/generate_204"), HttpMethod::Head, 3.0f});
    auto file = HttpClient::Send({"file:///etc/hostname", HttpMethod::Get, 3.0f});
    auto nonsense = HttpClient::Send({"not an address", HttpMethod::Get, 3.0f});
    for (auto* op : {refused.get(), file.get(), nonsense.get()}) {
        ASSERT_TRUE(WaitDone(*op, 5));
        EXPECT_EQ(op->Result(), HttpResult::ConnectionError) << op->Error();
        EXPECT_TRUE(op->Body().empty());
    }
}

TEST_F(HttpTest, AnAnswerLongerThanTheLimitIsRefusedAndCancelledRequestsEnd) {
    HttpRequest big{Url("/big"), HttpMethod::Get, 3.0f};
    // The answer has status 200 and 4096 bytes, so it is the size limit alone that turns it into a
    // ProtocolError.
    big.maxBodyBytes = 1000;
    auto op = HttpClient::Send(big);
    ASSERT_TRUE(WaitDone(*op, 5));
    EXPECT_EQ(op->Result(), HttpResult::ProtocolError);
    // An upper bound, not an exact size: part of the body may have been kept.
    EXPECT_LE(op->Body().size(), 1000u);

    hopscape_test::SilentPort silent;
    // With a timeout of 30 s, only Cancel can end this request within the 2 s wait.
    auto waiting = HttpClient::Send({silent.Url(), HttpMethod::Get, 30.0f});
    waiting->Cancel();
    ASSERT_TRUE(WaitDone(*waiting, 2));
    EXPECT_EQ(waiting->Result(), HttpResult::Cancelled);

    auto atShutdown = HttpClient::Send({silent.Url(), HttpMethod::Get, 30.0f});
    // No wait follows, so Shutdown must have brought the operation to its end by the time it
    // returns.
    HttpClient::Shutdown();
    EXPECT_EQ(atShutdown->Result(), HttpResult::Cancelled) << "nothing is left running at exit";
}

TEST_F(HttpTest, TheListenerRefusesLargeBodiesAndReportsAPortInUse) {
    HttpListener small;
    std::string error;
    HttpListenerOptions options;
    // The body sent below is 100 bytes, well over this.
    options.maxBodyBytes = 16;
    bool reached = false;
    ASSERT_TRUE(small.Start(
        options,
        [&](const HttpServerRequest&) {
            reached = true;
            return HttpServerResponse{200, "ok"};
        },
        error))
        << error;
    EXPECT_NE(small.Port(), server.Port()) << "port 0 picks a free one each time";

    // A body over the limit: 413, and the handler never sees it.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(small.Port()));
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    std::string body(100, 'b');
    // Content-Length is written out by hand and must match the 100 bytes of body.
    std::string request =
        "POST /x HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100\r\nConnection: close\r\n\r\n" + body;
    ASSERT_EQ(::send(fd, request.data(), request.size(), 0), static_cast<ssize_t>(request.size()));
    // Zeroed, and recv fills at most 255 bytes, so the text stays terminated for the string built
    // from it.
    char reply[256] = {};
    ssize_t got = ::recv(fd, reply, sizeof reply - 1, 0);
    ::close(fd);
    ASSERT_GT(got, 0);
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix.
    EXPECT_EQ(std::string(reply).rfind("HTTP/1.1 413", 0), 0u) << reply;
    EXPECT_FALSE(reached);

    // Taking a port already in use fails with a reason.
    HttpListener clash;
    HttpListenerOptions same;
    same.port = small.Port();
    // The null handler plays no part, since Start has to fail on the port.
    EXPECT_FALSE(clash.Start(same, nullptr, error));
    EXPECT_NE(error.find(std::to_string(small.Port())), std::string::npos) << error;
}

// Runs without the fixture, so it stops its listener and shuts the client down itself.
TEST(HttpExchange, BodiesHeadersAndMethodsTravelBothWays) {
    HttpListener server;
    HttpServerRequest seen;
    std::string error;
    ASSERT_TRUE(server.Start(
        {},
        [&seen](const HttpServerRequest& r) {
            // A copy of the latest request; the PUT replaces what the POST left.
            seen = r;
            HttpServerResponse answer{200, "ok"};
            return answer;
        },
        error))
        << error;
    std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/Record";
    for (HttpMethod method : {HttpMethod::Post, HttpMethod::Put}) {
        HttpRequest request(url, method, 3.0f);
        request.body = R"({"a":1})";
        request.headers = {{"X-Data-Token", "abc"}};
        auto op = HttpClient::Send(request);
        ASSERT_TRUE(WaitDone(*op, 5));
        EXPECT_EQ(op->Result(), HttpResult::Success) << op->Error();
        EXPECT_EQ(seen.method, method == HttpMethod::Post ? "POST" : "PUT");
        EXPECT_EQ(seen.body, R"({"a":1})");
        EXPECT_EQ(seen.Header("x-data-token"), "abc") << "header names arrive in lower case";
        // The request sets no Host header, so the client supplies it, port included.
        EXPECT_EQ(seen.Header("host"), "127.0.0.1:" + std::to_string(server.Port()));
        // The handler gives only a status and a body, so this type is a default.
        EXPECT_EQ(op->Header("Content-Type"), "text/plain") << "answer headers read in any letter case";
        // A header that is absent reads as an empty string.
        EXPECT_EQ(op->Header("X-None"), "");
    }
    server.Stop();
    HttpClient::Shutdown();
}

// No listener is started on port 65530 here, so finding the route must not depend on one.
TEST(LocalAddress, TheLoopbackRouteIsTheLoopbackAddressAndABadProbeSaysWhy) {
    std::string address, error;
    ASSERT_TRUE(LocalAddressToward("127.0.0.1", 65530, address, error)) << error;
    EXPECT_EQ(address, "127.0.0.1");
    EXPECT_FALSE(LocalAddressToward("not-an-address", 65530, address, error));
    EXPECT_NE(error.find("not a numeric address"), std::string::npos);
}
