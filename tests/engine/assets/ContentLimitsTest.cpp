// Files of a few kilobytes that once asked for gigabytes or a stack without end: templates
// that each place the next twice, objects nested thousands deep, JSON nested a million deep.
// Each is refused with the limit and the count in the message, by loading and by validate.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/ContentValidator.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "tests/engine/assets/ContentFixture.h"

using namespace engine;
using namespace asset_test;

namespace {

std::string All(const std::vector<std::string>& errors) {
    std::string out;
    for (const auto& e : errors) out += e + "\n";
    return out;
}

}  // namespace

class ContentLimits : public ContentTest {
protected:
    // Loads scenes/Bad.json; returns the error text (empty when it loaded).
    std::string LoadBad() {
        Write("build_list.json", R"({"scenes": ["Bad"]})");
        Scene& scene = Runtime::I().ActiveScene();
        std::string error;
        const bool ok = LoadSceneFile(*library, "Bad", scene, error);
        EXPECT_EQ(ok, error.empty());
        if (!ok) {
            EXPECT_TRUE(scene.AllObjects().empty()) << "a refused scene creates nothing";
        }
        return error;
    }
};

TEST_F(ContentLimits, TemplatesThatDoubleEachOtherStopAtTheObjectLimit) {
    // T0 is one object; T(k) places T(k-1) twice: T30 would be two billion objects.
    Write("templates/T0.json", R"({"name": "T0"})");
    for (int k = 1; k <= 30; ++k) {
        const std::string inner = "T" + std::to_string(k - 1);
        Write("templates/T" + std::to_string(k) + ".json",
              R"({"name": "T)" + std::to_string(k) + R"(", "children": [{"template": ")" + inner +
                  R"(", "name": "a"}, {"template": ")" + inner + R"(", "name": "b"}]})");
    }
    Write("scenes/Bad.json", R"({"objects": [{"template": "T30"}]})");
    const std::string error = LoadBad();
    EXPECT_NE(error.find("too many objects: placing template 'T16' (131071 objects) makes 262143, above the "
                         "limit of 200000 per scene or template"),
              std::string::npos)
        << error.substr(0, 2000);

    const auto errors = ValidateContent(dir.Path());
    EXPECT_NE(All(errors).find("too many objects"), std::string::npos) << "validate says so too";
}

TEST_F(ContentLimits, ObjectsNestedTooDeepAreRefused) {
    // 150 objects deep is within the JSON limit (300 levels of brackets would not be).
    std::string tree = R"({"name": "leaf"})";
    for (int i = 0; i < 120; ++i) tree = R"({"name": "n", "children": [)" + tree + "]}";
    Write("scenes/Bad.json", R"({"objects": [)" + tree + "]}");
    std::string error = LoadBad();
    EXPECT_NE(error.find("objects nest deeper than 100 levels"), std::string::npos) << error.substr(0, 500);

    // The same depth reached by placing a deep template deep in a scene.
    std::string sixty = R"({"name": "leaf"})";
    for (int i = 0; i < 59; ++i) sixty = R"({"name": "n", "children": [)" + sixty + "]}";
    Write("templates/Sixty.json", sixty);
    std::string chain = R"({"template": "Sixty"})";
    for (int i = 0; i < 45; ++i) chain = R"({"name": "c", "children": [)" + chain + "]}";
    Write("scenes/Bad.json", R"({"objects": [)" + chain + "]}");
    error = LoadBad();
    EXPECT_NE(error.find("template 'Sixty' nests objects deeper than 100 levels here"), std::string::npos)
        << error.substr(0, 500);
}

TEST_F(ContentLimits, JsonNestedBeyondTheLimitIsMalformed) {
    Write("scenes/Bad.json",
          R"({"objects": [{"name": "a", "components": [{"type": "Probe", "fields": {"x": )" +
              std::string(1000000, '[') + std::string(1000000, ']') + "}}]}]}");
    const std::string error = LoadBad();
    EXPECT_NE(error.find("scenes/Bad.json: malformed JSON: nested deeper than 256 levels"), std::string::npos)
        << error.substr(0, 500);
}
