#pragma once
// A fresh process for the local services: an empty data folder (analytics.jsonl lands there), a
// loopback server that plays the remote-configuration source, the service objects, and readers
// of the analytics file.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpListener.h"
#include "game/data/UserData.h"
#include "game/lib/store/BaoMatNhanh.h"
#include "game/lib/store/JsonWrapper.h"
#include "game/lib/store/LocalData.h"
#include "game/lib/web/Json.h"
#include "game/services/LocalServices.h"
#include "game/services/ServiceTypes.h"
#include "game/services/analytics/AnalyticsLog.h"
#include "game/services/analytics/MAppsFlyerApp.h"
#include "game/services/analytics/SDKUtility.h"
#include "game/services/bridge/LintelRegistry.h"
#include "game/services/remote/FirebaseManager.h"
#include "support/TempDir.h"
#include "tests/engine/core/RuntimeFixture.h"

namespace services_test {

class ServicesTest : public hopscape_test::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        RegisterServiceTypes();
        // Kept so that TearDown can point the process back at its former folder.
        previous = engine::Paths::PersistentDataPath();
        engine::Paths::Configure(dir.Path());
        // Comes after the paths are configured, so the store is set up with this test's folder
        // already in place.
        Bramble::LocalData::Init(std::make_shared<Bramble::BaoMatNhanh>(Bramble::Bytes{0x42, 0x17}),
                                 std::make_shared<Bramble::JsonWrapper>());
        UserData::ResetCache();
        FirebaseManager::ResetForTesting();
        MAppsFlyerApp::ResetForTesting();
        SDKUtility::ResetForTesting();
        LocalServices::ResetForTesting();
        LintelRegistry::Reset();
        std::string error;
        // The handler copies remoteAnswer at each request, so a test may change the answer after
        // the server has started.
        ASSERT_TRUE(remote.Start(
            {}, [this](const engine::HttpServerRequest&) { return remoteAnswer; }, error))
            << error;
        // The listener picks its own port, so the address can only be built after Start has
        // succeeded.
        engine::Settings::Override("remote_config_url",
                                   "http://127.0.0.1:" + std::to_string(remote.Port()) + "/config");
        engine::Settings::Override("ads_init_seconds", "0.1");
        engine::Settings::Override("ads_load_seconds", "0.2");
    }
    void TearDown() override {
        // The server stops before the client shuts down and before the state its handler reads
        // goes away.
        remote.Stop();
        engine::HttpClient::Shutdown();
        engine::Settings::ClearOverrides();
        RuntimeTest::TearDown();
        FirebaseManager::ResetForTesting();
        MAppsFlyerApp::ResetForTesting();
        SDKUtility::ResetForTesting();
        LocalServices::ResetForTesting();
        LintelRegistry::Reset();
        UserData::ResetCache();
        Bramble::LocalData::ResetInstance();
        engine::Paths::Configure(previous);
    }

    // Frames until `done` holds (real naps between them, so loopback answers can arrive).
    template <class F>
    bool RunUntil(F done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // One last look, because the final frame may have been the one that made the condition
        // true.
        return done();
    }
    // Runs `seconds` of frames at 1/60 s.
    static void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60 + 0.5f)); }

    // Every line of analytics.jsonl, read as JSON.
    std::vector<engine::Value> Lines() const {
        std::vector<engine::Value> out;
        std::ifstream in(AnalyticsLog::Path());
        for (std::string line; std::getline(in, line);) {
            engine::Value v;
            std::string error;
            // Lines that do not parse are skipped silently, so a damaged line shows up as a
            // missing event.
            if (Bramble::ParseJson(line, v, error)) out.push_back(v);
        }
        return out;
    }
    // The event names of one service, in order.
    std::vector<std::string> Events(const std::string& service) const {
        std::vector<std::string> names;
        for (const engine::Value& v : Lines())
            if (v["service"].AsString() == service && !v["event"].IsNull())
                names.push_back(v["event"].AsString());
        return names;
    }
    const engine::Value Event(const std::string& name) const {
        // The first match wins, whatever its service; when there is none the result is a null
        // value, which tests check with IsNull.
        for (const engine::Value& v : Lines())
            if (!v["event"].IsNull() && v["event"].AsString() == name) return v;
        return engine::Value();
    }

    hopscape_test::TempDir dir;
    std::string previous;
    engine::HttpListener remote;
    engine::HttpServerResponse remoteAnswer{200, "{}", "application/json"};
};

}  // namespace services_test
