// Servers that misbehave (a black hole, a stall after the headers, garbage, 200 MB, a close in
// the middle of the body): every request ends within its timeout plus half a second, never as
// a success it was not, and Send never waits for the server.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/net/HttpClient.h"
#include "support/FaultyServer.h"
#include "support/SilentPort.h"

using namespace engine;
using hopscape_test::FaultyServer;
using Clock = std::chrono::steady_clock;

namespace {

// Polls as a sequence does, once a millisecond; the seconds until the request ended.
double WaitEnded(HttpOperation& op, double limit) {
    const auto start = Clock::now();
    while (!op.IsDone() && std::chrono::duration<double>(Clock::now() - start).count() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

TEST(NetworkFaults, EveryMisbehavingServerEndsWithinTheTimeoutAndIsNoSuccess) {
    constexpr float TIMEOUT = 1.0f;
    struct Case {
        const char* name;
        std::optional<FaultyServer::Mode> mode;  // none: the black hole
        HttpResult result;
    };
    const Case cases[] = {
        {"black hole", std::nullopt, HttpResult::Timeout},
        {"stall after the headers", FaultyServer::Mode::Stall, HttpResult::Timeout},
        {"garbage", FaultyServer::Mode::Garbage, HttpResult::ConnectionError},
        {"200 MB", FaultyServer::Mode::Huge, HttpResult::ProtocolError},
        {"close mid-body", FaultyServer::Mode::CloseMidBody, HttpResult::ConnectionError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hopscape_test::SilentPort hole;
        std::optional<FaultyServer> server;
        if (c.mode) server.emplace(*c.mode);
        const std::string url = server ? server->Url("/generate_204") : hole.Url("/generate_204");
        for (HttpMethod method : {HttpMethod::Get, HttpMethod::Head}) {
            SCOPED_TRACE(method == HttpMethod::Get ? "GET" : "HEAD");
            const auto sent = Clock::now();
            auto op = HttpClient::Send({url, method, TIMEOUT});
            const double sending = std::chrono::duration<double>(Clock::now() - sent).count();
            EXPECT_LT(sending, 0.1) << "Send hands the request over and returns";
            const double took = WaitEnded(*op, 10);
            ASSERT_TRUE(op->IsDone());
            EXPECT_LE(took, TIMEOUT + 0.5) << HttpResultName(op->Result()) << ": " << op->Error();
            // A HEAD reads no body: the headers of a 200 complete it, whatever follows them.
            const bool headersOnlyOk =
                method == HttpMethod::Head && c.mode && *c.mode != FaultyServer::Mode::Garbage;
            if (headersOnlyOk) {
                EXPECT_EQ(op->Result(), HttpResult::Success) << op->Error();
            } else {
                EXPECT_NE(op->Result(), HttpResult::Success);
                if (c.result != HttpResult::ConnectionError) {
                    EXPECT_EQ(op->Result(), c.result) << op->Error();
                }
            }
            EXPECT_LE(op->Body().size(), size_t{1} << 20) << "no more than the limit is held";
        }
    }
    HttpClient::Shutdown();
}

TEST(NetworkFaults, ATimeoutTooSmallForCurlStillEndsTheRequest) {
    // Under a millisecond reached curl as 0, which it reads as no limit at all: a black hole
    // then held the request for ever.
    hopscape_test::SilentPort hole;
    auto op = HttpClient::Send({hole.Url("/"), HttpMethod::Get, 0.0001f});
    EXPECT_LE(WaitEnded(*op, 10), 0.5);
    ASSERT_TRUE(op->IsDone());
    EXPECT_EQ(op->Result(), HttpResult::Timeout) << op->Error();
    HttpClient::Shutdown();
}
