// The development data server over loopback: it is off without its setting, refuses a request
// without the run's token or with a foreign Host, refuses big bodies, and otherwise reads and
// writes the saved records on the main thread, a bad body changing nothing. Under load (slow
// connections that never finish, a burst of a thousand requests) every request is answered or
// refused and the frames keep coming; the frame times are printed, not judged.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "engine/net/HttpClient.h"
#include "game/data/UserData.h"
#include "game/lib/store/BaoMatNhanh.h"
#include "game/lib/store/JsonWrapper.h"
#include "game/lib/store/LocalData.h"
#include "game/lib/web/BaseDataStreamServer.h"
#include "support/TempDir.h"
#include "tests/engine/core/RuntimeFixture.h"

using Bramble::BaseDataStreamServer;

namespace {

// Each test gets its own fixture object, so its own empty folder and store. The records are served
// from Update, so a test has to run frames through Send() or Frames() before a request can be
// answered.
class DataServerTest : public hopscape_test::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        previous = engine::Paths::PersistentDataPath();
        // The folder is switched before the store is created, so the store works in the temporary
        // folder and not in the one an earlier test used.
        engine::Paths::Configure(dir.Path());
        Bramble::LocalData::Init(std::make_shared<Bramble::BaoMatNhanh>(Bramble::Bytes{0x42, 0x17}),
                                 std::make_shared<Bramble::JsonWrapper>());
        // Drops a record left current by an earlier test, so the first Cache() call starts from
        // this test's empty store.
        UserData::ResetCache();
        // Set before any server exists; the test of the disabled server overrides it again before
        // it calls StartServer().
        engine::Settings::Override(BaseDataStreamServer::ENABLE_SETTING, "true");
    }
    void TearDown() override {
        // Teardown runs roughly in reverse: the client stops first, then the records and the store
        // go while the temporary folder is still configured. The folder itself is a member, so it
        // outlives the store.
        engine::HttpClient::Shutdown();
        engine::Settings::ClearOverrides();
        UserData::ResetCache();
        Bramble::LocalData::ResetInstance();
        engine::Paths::Configure(previous);
        RuntimeTest::TearDown();
    }
    BaseDataStreamServer* StartServer() {
        auto* server = engine::GameObject::Create("Data")->AddComponent<BaseDataStreamServer>();
        // Port 0 asks the system for a free port, so runs side by side do not collide. It is set
        // before the first frame, and tests read the real number from ListeningPort() afterwards.
        server->port = 0;
        Frames(1);
        return server;
    }
    // Sends a request and runs frames (the records are served from Update) until it is answered.
    std::shared_ptr<engine::HttpOperation> Send(BaseDataStreamServer* server, engine::HttpMethod method,
                                                const std::string& path, const std::string& body = "",
                                                const std::string& token = "<run>",
                                                const std::string& host = "") {
        engine::HttpRequest request("http://127.0.0.1:" + std::to_string(server->ListeningPort()) + path,
                                    method, 5);
        request.body = body;
        // "<run>" is a marker that stands for the server's own token. An empty string sends no
        // token header at all, and other text is sent as it is, which lets a test try a missing
        // token and a wrong one separately.
        if (token == "<run>") {
            request.headers.emplace_back("X-Data-Token", server->Token());
        } else if (!token.empty()) {
            request.headers.emplace_back("X-Data-Token", token);
        }
        if (!host.empty()) request.headers.emplace_back("Host", host);
        auto op = engine::HttpClient::Send(request);
        // Gives up after 1000 rounds, at least 2 seconds of sleeping plus the frames themselves.
        // The short sleep leaves the network threads time between frames; without frames in this
        // loop a record request would never be served.
        for (int i = 0; i < 1000 && !op->IsDone(); ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A request that never ends fails the test here, but the unfinished operation is still
        // returned to the caller.
        EXPECT_TRUE(op->IsDone());
        return op;
    }

    hopscape_test::TempDir dir;
    std::string previous;
};

}  // namespace

TEST_F(DataServerTest, StaysOffWithoutTheDevelopmentSetting) {
    // Replaces the "true" from SetUp and must come before StartServer(), which runs the
    // component's first frame.
    engine::Settings::Override(BaseDataStreamServer::ENABLE_SETTING, "false");
    auto* server = StartServer();
    EXPECT_FALSE(server->IsServing());
    EXPECT_EQ(server->ListeningPort(), 0);
}

TEST_F(DataServerTest, TheLabelShowsTheLoopbackAddressAndARandomToken) {
    auto* server = StartServer();
    // Stops the test at once, since the label and token checks below mean nothing without a
    // running server.
    ASSERT_TRUE(server->IsServing());
    EXPECT_EQ(server->serverInfo, "Data host: 127.0.0.1");
    EXPECT_EQ(server->Token().size(), 32u) << "128 bits in hex";
    EXPECT_NE(server->LabelText().find(server->Token()), std::string::npos);
    // Two tokens made one after the other must differ, so a constant or a per-process value would
    // fail.
    EXPECT_NE(Bramble::NewServerToken(), Bramble::NewServerToken());
    EXPECT_TRUE(Bramble::TokensEqual("ab", "ab"));
    EXPECT_FALSE(Bramble::TokensEqual("ab", "ac"));
    // Two empty strings are identical yet must not count as equal, so an empty token can never
    // match an empty one.
    EXPECT_FALSE(Bramble::TokensEqual("", ""));
}

TEST_F(DataServerTest, GetPostThenGetAndTheErrorAnswers) {
    // The record is saved before the server starts, so the first GET has something to return.
    UserData::Cache().SetName("Before");
    UserData::Cache().Save();
    auto* server = StartServer();

    auto got = Send(server, engine::HttpMethod::Get, "/UserData");
    EXPECT_EQ(got->ResponseCode(), 200);
    EXPECT_EQ(got->Header("content-type"), "text/html; charset=utf-8");
    std::string stored = got->Body();
    // The search includes the JSON quotes, so it matches the whole string value and not a part of
    // a longer one.
    EXPECT_NE(stored.find("\"Before\""), std::string::npos) << stored;

    std::string changed = stored;
    // The 8 characters replaced are the six letters of Before and its two quotes; the rest of the
    // body stays exactly as the server sent it.
    changed.replace(changed.find("\"Before\""), 8, "\"After\"");
    EXPECT_EQ(Send(server, engine::HttpMethod::Post, "/UserData", changed)->Body(), "Successfully");
    EXPECT_EQ(UserData::Cache().Name(), "After") << "the posted record is the game's current one";
    EXPECT_NE(Send(server, engine::HttpMethod::Get, "/UserData")->Body().find("\"After\""),
              std::string::npos);

    // Three requests that share one answer: a method other than GET or POST even with a valid
    // body, a path that names no record type, and a POST with an empty body. A well-formed path
    // with an unknown type gets its own message instead.
    EXPECT_EQ(Send(server, engine::HttpMethod::Put, "/UserData", changed)->Body(), "Error");
    EXPECT_EQ(Send(server, engine::HttpMethod::Get, "/")->Body(), "Error");
    EXPECT_EQ(Send(server, engine::HttpMethod::Post, "/UserData", "")->Body(), "Error");
    EXPECT_EQ(Send(server, engine::HttpMethod::Get, "/NoSuchData")->Body(),
              "No record type named NoSuchData");

    // A malformed body answers the reason and changes no record.
    auto bad = Send(server, engine::HttpMethod::Post, "/UserData", "{\"name\": ");
    EXPECT_NE(bad->Body(), "Successfully");
    EXPECT_FALSE(bad->Body().empty());
    // Dropping the current record makes Cache() load it again, so this checks what the store holds
    // and not just the object in memory.
    UserData::ResetCache();
    EXPECT_EQ(UserData::Cache().Name(), "After");
}

TEST_F(DataServerTest, RequestsWithoutTheTokenFromAnotherHostOrTooBigAreRefused) {
    UserData::Cache().SetName("Kept");
    UserData::Cache().Save();
    auto* server = StartServer();
    std::string other = server->Token();
    // Changes just the first character, 'a' to 'b' or anything else to 'a'. The wrong token keeps
    // the right length, so the refusal has to come from comparing the contents.
    other[0] = other[0] == 'a' ? 'b' : 'a';
    struct Case {
        const char* what;
        std::string token;
        std::string host;
        long code;
    };
    // Each case breaks one thing. The foreign host carries the correct token, so its 403 can only
    // come from the Host check, while the two token cases keep the default host and must give 401.
    for (const Case& c : {Case{"no token", "", "", 401}, Case{"wrong token", other, "", 401},
                          Case{"foreign host", "<run>", "evil.example:8282", 403}}) {
        SCOPED_TRACE(c.what);
        auto op = Send(server, engine::HttpMethod::Post, "/UserData", "{}", c.token, c.host);
        EXPECT_EQ(op->ResponseCode(), c.code);
        EXPECT_NE(op->Body(), "Successfully");
    }
    // The body is 1,048,577 bytes, one more than 1 MiB, and carries a valid token, so size is the
    // reason for the 413.
    auto big = Send(server, engine::HttpMethod::Post, "/UserData", std::string((1 << 20) + 1, ' '));
    EXPECT_EQ(big->ResponseCode(), 413);
    // Reloads from the store to show that none of the four refused posts replaced the saved
    // record.
    UserData::ResetCache();
    EXPECT_EQ(UserData::Cache().Name(), "Kept");
}

namespace {

using Clock = std::chrono::steady_clock;

// Frame times over a stretch of frames, in milliseconds.
struct FrameTimes {
    std::vector<double> ms;
    void Add(Clock::time_point since) {
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - since).count());
    }
    double Mean() const {
        double sum = 0;
        for (double m : ms) sum += m;
        // With no samples the mean is 0 instead of a division by zero; Max() needs the same guard
        // because max_element would return end(), which must not be dereferenced.
        return ms.empty() ? 0 : sum / static_cast<double>(ms.size());
    }
    double Max() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

// A loopback connection to `port` that sends `bytes` and then holds the line open.
int SlowConnection(int port, const std::string& bytes) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Returns -1 on failure and closes a socket that was opened but could not connect, so the
    // caller owns a descriptor only when the result is 0 or more.
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        if (fd >= 0) ::close(fd);
        return -1;
    }
    (void)::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    return fd;
}

}  // namespace

TEST_F(DataServerTest, SlowConnectionsThatNeverFinishLeaveTheServerAnsweringAndTheFramesRunning) {
    auto* server = StartServer();
    const int port = server->ListeningPort();
    FrameTimes quiet, held;
    // These 120 frames without connections give the baseline for the printed comparison.
    for (int i = 0; i < 120; ++i) {
        auto t = Clock::now();
        Frames(1);
        quiet.Add(t);
    }
    std::vector<int> slow;
    // Makes 32 connections of each kind. The POST ones announce 900000 bytes but send 5, so a
    // server that waits for the full body would wait on them indefinitely.
    for (int i = 0; i < 64; ++i) {
        // Half stop inside the headers, half promise a body they never send.
        slow.push_back(SlowConnection(port, i % 2 ? "GET /UserData HTTP/1.1\r\nHost: 127.0"
                                                  : "POST /UserData HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                                    "Content-Length: 900000\r\n\r\n{\"a\":"));
        EXPECT_GE(slow.back(), 0);
    }
    const int before = engine::Time::FrameCount();
    auto t = Clock::now();
    auto op = Send(server, engine::HttpMethod::Get, "/UserData");
    held.Add(t);
    EXPECT_EQ(op->Result(), engine::HttpResult::Success) << op->Error();
    EXPECT_NE(op->Body().find('{'), std::string::npos) << op->Body();
    EXPECT_GT(engine::Time::FrameCount(), before) << "the frames ran while the request waited";
    // The connections are still open during these frames; they are closed only after the
    // measurement, since closing them earlier would take the load away.
    for (int i = 0; i < 120; ++i) {
        auto f = Clock::now();
        Frames(1);
        held.Add(f);
    }
    for (int fd : slow)
        if (fd >= 0) ::close(fd);
    std::printf(
        "[ frames   ] quiet: mean %.3f ms, max %.3f ms; 64 slow connections: mean %.3f ms, max %.3f ms\n",
        quiet.Mean(), quiet.Max(), held.Mean(), held.Max());
}

TEST_F(DataServerTest, ABurstOfAThousandRequestsIsAnsweredOrRefusedWhileTheFramesRun) {
    auto* server = StartServer();
    const std::string base = "http://127.0.0.1:" + std::to_string(server->ListeningPort());
    FrameTimes quiet, burst;
    for (int i = 0; i < 120; ++i) {
        auto t = Clock::now();
        Frames(1);
        quiet.Add(t);
    }
    std::vector<std::shared_ptr<engine::HttpOperation>> ops;
    for (int i = 0; i < 1000; ++i) {
        // Every fourth one has no token, and every seventh posts a record.
        engine::HttpRequest request(base + "/UserData",
                                    i % 7 ? engine::HttpMethod::Get : engine::HttpMethod::Post, 30);
        // Requests whose index is a multiple of 4 go without a token: 250 of the 1000. The result
        // loop below works out the same rule from the index, so the two must stay in step.
        if (i % 4) request.headers.emplace_back("X-Data-Token", server->Token());
        if (i % 7 == 0) request.body = R"({"name":"Burst"})";
        // All 1000 are handed to the client before the next frame runs, so they pile up instead of
        // being served one by one.
        ops.push_back(engine::HttpClient::Send(request));
    }
    const auto start = Clock::now();
    auto pending = [&ops] {
        return std::count_if(ops.begin(), ops.end(), [](const auto& op) { return !op->IsDone(); });
    };
    const int before = engine::Time::FrameCount();
    // The 60 second limit turns a hang into a failure below. The sleep comes after Add(), so it is
    // not counted as frame time.
    while (pending() > 0 && Clock::now() - start < std::chrono::seconds(60)) {
        auto t = Clock::now();
        Frames(1);
        burst.Add(t);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Fatal, because the loop below reads a response code from every operation.
    ASSERT_EQ(pending(), 0) << "every request of the burst ends";
    EXPECT_GT(engine::Time::FrameCount(), before);
    int served = 0, refused = 0, other = 0;
    for (size_t i = 0; i < ops.size(); ++i) {
        const long code = ops[i]->ResponseCode();
        const bool hasToken = i % 4 != 0;
        // A request counts only if its code fits its token: 200 with one, 401 without. A 200
        // without a token would therefore land in other and fail.
        if (code == 200 && hasToken) {
            ++served;
        } else if (code == 401 && !hasToken) {
            ++refused;
        } else {
            ++other;
            // Details are printed for the first three mismatches only; the sum check after the
            // loop still catches the rest.
            if (other <= 3) ADD_FAILURE() << "request " << i << ": " << code << " " << ops[i]->Error();
        }
    }
    EXPECT_EQ(served + refused, 1000);
    UserData::ResetCache();
    // Of the 143 posts (0, 7, ... 994), the 36 at multiples of 28 have no token, which leaves 107
    // that may write this name.
    EXPECT_EQ(UserData::Cache().Name(), "Burst") << "the posts were saved";
    std::printf(
        "[ frames   ] quiet: mean %.3f ms, max %.3f ms; burst of 1000 (%d served, %d refused) over %zu "
        "frames, %.2f s: mean %.3f ms, max %.3f ms\n",
        quiet.Mean(), quiet.Max(), served, refused, burst.ms.size(),
        std::chrono::duration<double>(Clock::now() - start).count(), burst.Mean(), burst.Max());
}
