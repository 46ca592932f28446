// Registration rules: names are unique, registering again is harmless, abstract types are not
// placed.
#include <gtest/gtest.h>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Errors.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/assets/ContentFixture.h"

using namespace engine;
using namespace asset_test;

namespace {

// Exercises the rules for entering component types in the registry and their effect on scene
// loading. One test tries registrations that clash and checks that the registry is unchanged
// afterwards. The other registers an abstract base and a derived type, then loads a scene to show
// that base fields can be set through the derived type while the base itself can't be placed.
class Shape : public Component {
public:
    virtual float Area() const = 0;
    float scale = 1;
};

class Square : public Shape {
public:
    float Area() const override { return side * side * scale; }
    float side = 1;
};

class Rival : public Component {
public:
    float a = 0;
};

}  // namespace

TEST_F(ContentTest, RegisteringAgainKeepsTheEntryAndClashesThrow) {
    const ComponentType* probe = ComponentRegistry::I().FindComponent("Probe");
    ASSERT_NE(probe, nullptr);
    RegisterAssetTestTypes();  // a second start-up call changes nothing
    EXPECT_EQ(ComponentRegistry::I().FindComponent("Probe"), probe);

    // Three different clashes: a name already held by another type, a type already registered
    // under another name, and one field name given twice.
    EXPECT_THROW(ComponentRegistry::I().AddComponent<Rival>("Probe"), ArgumentException);
    EXPECT_THROW(ComponentRegistry::I().AddComponent<Probe>("Probe2"), ArgumentException);
    EXPECT_THROW(
        ComponentRegistry::I().AddComponent<Rival>("Rival", field("a", &Rival::a), field("a", &Rival::a)),
        ArgumentException);
    EXPECT_EQ(ComponentRegistry::I().FindComponent("Probe"), probe);
    // The third attempt used a free name and a new type, so this shows that a rejected
    // registration leaves no partial entry.
    EXPECT_EQ(ComponentRegistry::I().FindComponent("Rival"), nullptr);
}

TEST_F(ContentTest, AbstractBasesLendFieldsButAreNotPlaced) {
    auto& registry = ComponentRegistry::I();
    registry.AddComponent<Shape>("Shape", field("scale", &Shape::scale));
    // The base goes in first, and inherits<Shape>() then makes "scale" a valid field of Square.
    registry.AddComponent<Square>("Square", inherits<Shape>(), field("side", &Square::side));
    Write("scenes/Shapes.json", R"({"objects": [
        {"name": "S", "components": [{"type": "Square", "fields": {"side": 2, "scale": 3}}]}]})");
    std::string error;
    ASSERT_TRUE(LoadSceneFile("Shapes", SceneManager::GetActiveScene(), error)) << error;
    auto* square = SceneManager::GetActiveScene().FindByPath("S")->GetComponent<Square>();
    // 2 * 2 * 3 = 12 needs both values from the file. With scale left at its default of 1 the area
    // would be 4, and with side left at 1 it would be 3.
    EXPECT_FLOAT_EQ(square->Area(), 12.0f);
    EXPECT_TRUE(registry.FindComponent("Square")->IsA<Shape>());
    EXPECT_FALSE(registry.FindComponent("Square")->IsA<Mover>());

    Write("scenes/Abstract.json", R"({"objects": [{"name": "S", "components": [{"type": "Shape"}]}]})");
    EXPECT_FALSE(LoadSceneFile("Abstract", SceneManager::GetActiveScene(), error));
    EXPECT_NE(error.find("component type 'Shape' is abstract and cannot be placed"), std::string::npos)
        << error;
}
