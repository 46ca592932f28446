// The development data server over loopback: it is off without its setting, refuses a request
// without the run's token or with a foreign Host, refuses big bodies, and otherwise reads and
// writes the saved records on the main thread, a bad body changing nothing.
#include <gtest/gtest.h>

#include <thread>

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

class DataServerTest : public hopscape_test::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        previous = engine::Paths::PersistentDataPath();
        engine::Paths::Configure(dir.Path());
        Bramble::LocalData::Init(std::make_shared<Bramble::BaoMatNhanh>(Bramble::Bytes{0x42, 0x17}),
                                 std::make_shared<Bramble::JsonWrapper>());
        UserData::ResetCache();
        engine::Settings::Override(BaseDataStreamServer::ENABLE_SETTING, "true");
    }
    void TearDown() override {
        engine::HttpClient::Shutdown();
        engine::Settings::ClearOverrides();
        UserData::ResetCache();
        Bramble::LocalData::ResetInstance();
        engine::Paths::Configure(previous);
        RuntimeTest::TearDown();
    }
    BaseDataStreamServer* StartServer() {
        auto* server = engine::GameObject::Create("Data")->AddComponent<BaseDataStreamServer>();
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
        if (token == "<run>") {
            request.headers.emplace_back("X-Data-Token", server->Token());
        } else if (!token.empty()) {
            request.headers.emplace_back("X-Data-Token", token);
        }
        if (!host.empty()) request.headers.emplace_back("Host", host);
        auto op = engine::HttpClient::Send(request);
        for (int i = 0; i < 1000 && !op->IsDone(); ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(op->IsDone());
        return op;
    }

    hopscape_test::TempDir dir;
    std::string previous;
};

}  // namespace

TEST_F(DataServerTest, StaysOffWithoutTheDevelopmentSetting) {
    engine::Settings::Override(BaseDataStreamServer::ENABLE_SETTING, "false");
    auto* server = StartServer();
    EXPECT_FALSE(server->IsServing());
    EXPECT_EQ(server->ListeningPort(), 0);
}

TEST_F(DataServerTest, TheLabelShowsTheLoopbackAddressAndARandomToken) {
    auto* server = StartServer();
    ASSERT_TRUE(server->IsServing());
    EXPECT_EQ(server->serverInfo, "Data host: 127.0.0.1");
    EXPECT_EQ(server->Token().size(), 32u) << "128 bits in hex";
    EXPECT_NE(server->LabelText().find(server->Token()), std::string::npos);
    EXPECT_NE(Bramble::NewServerToken(), Bramble::NewServerToken());
    EXPECT_TRUE(Bramble::TokensEqual("ab", "ab"));
    EXPECT_FALSE(Bramble::TokensEqual("ab", "ac"));
    EXPECT_FALSE(Bramble::TokensEqual("", ""));
}

TEST_F(DataServerTest, GetPostThenGetAndTheErrorAnswers) {
    UserData::Cache().SetName("Before");
    UserData::Cache().Save();
    auto* server = StartServer();

    auto got = Send(server, engine::HttpMethod::Get, "/UserData");
    EXPECT_EQ(got->ResponseCode(), 200);
    EXPECT_EQ(got->Header("content-type"), "text/html; charset=utf-8");
    std::string stored = got->Body();
    EXPECT_NE(stored.find("\"Before\""), std::string::npos) << stored;

    std::string changed = stored;
    changed.replace(changed.find("\"Before\""), 8, "\"After\"");
    EXPECT_EQ(Send(server, engine::HttpMethod::Post, "/UserData", changed)->Body(), "Successfully");
    EXPECT_EQ(UserData::Cache().Name(), "After") << "the posted record is the game's current one";
    EXPECT_NE(Send(server, engine::HttpMethod::Get, "/UserData")->Body().find("\"After\""),
              std::string::npos);

    EXPECT_EQ(Send(server, engine::HttpMethod::Put, "/UserData", changed)->Body(), "Error");
    EXPECT_EQ(Send(server, engine::HttpMethod::Get, "/")->Body(), "Error");
    EXPECT_EQ(Send(server, engine::HttpMethod::Post, "/UserData", "")->Body(), "Error");
    EXPECT_EQ(Send(server, engine::HttpMethod::Get, "/NoSuchData")->Body(),
              "No record type named NoSuchData");

    // A malformed body answers the reason and changes no record.
    auto bad = Send(server, engine::HttpMethod::Post, "/UserData", "{\"name\": ");
    EXPECT_NE(bad->Body(), "Successfully");
    EXPECT_FALSE(bad->Body().empty());
    UserData::ResetCache();
    EXPECT_EQ(UserData::Cache().Name(), "After");
}

TEST_F(DataServerTest, RequestsWithoutTheTokenFromAnotherHostOrTooBigAreRefused) {
    UserData::Cache().SetName("Kept");
    UserData::Cache().Save();
    auto* server = StartServer();
    std::string other = server->Token();
    other[0] = other[0] == 'a' ? 'b' : 'a';
    struct Case {
        const char* what;
        std::string token;
        std::string host;
        long code;
    };
    for (const Case& c : {Case{"no token", "", "", 401}, Case{"wrong token", other, "", 401},
                          Case{"foreign host", "<run>", "evil.example:8282", 403}}) {
        SCOPED_TRACE(c.what);
        auto op = Send(server, engine::HttpMethod::Post, "/UserData", "{}", c.token, c.host);
        EXPECT_EQ(op->ResponseCode(), c.code);
        EXPECT_NE(op->Body(), "Successfully");
    }
    auto big = Send(server, engine::HttpMethod::Post, "/UserData", std::string((1 << 20) + 1, ' '));
    EXPECT_EQ(big->ResponseCode(), 413);
    UserData::ResetCache();
    EXPECT_EQ(UserData::Cache().Name(), "Kept");
}
