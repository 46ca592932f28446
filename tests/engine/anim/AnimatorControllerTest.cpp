// Reading controller assets: what a good file becomes, and how a bad one is reported.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorHash.h"

using namespace engine;

namespace {

// Checks how AnimatorController turns JSON text into a state machine whose names have become
// indices. DOOR is the well-formed sample: the first test parses it and follows the indices
// between parameters, states and transitions. The second feeds Parse a table of faulty texts and
// looks for the path of the offending field in the message. The last goes through LoadContent,
// which reads by content path and shares what it has loaded. Parse and LoadContent report failure
// in the same way, with a null result and a filled error string.
const char* DOOR = R"({
  "name": "Door",
  "parameters": [
    {"name": "Open", "type": "bool"},
    {"name": "Speed", "type": "float", "default": 1.5},
    {"name": "Step", "type": "int", "default": 2},
    {"name": "Slam", "type": "trigger"}
  ],
  "layers": [{
    "name": "Base Layer",
    "defaultState": "Closed",
    "states": [
      {"name": "Opening", "length": 0.5, "speedParameter": "Speed",
       "motion": {"per": "cycle", "position": [0, 0, 1]},
       "transitions": [{"to": "Closed", "exitTime": 1, "duration": 0.1}]},
      {"name": "Closed", "loop": true,
       "transitions": [{"to": "Opening", "conditions": [{"parameter": "Open", "mode": "If"}]}]}
    ],
    "anyState": [{"to": "Closed", "conditions": [{"parameter": "Slam", "mode": "If"}], "canTransitionToSelf": true}]
  }]
})";

}  // namespace

TEST(AnimatorController, AGoodFileBecomesItsStateMachine) {
    // Starts non-empty to prove that a successful Parse clears the string, so a caller may reuse
    // one string for several loads.
    std::string error = "stale";
    auto c = AnimatorController::Parse(DOOR, "Door.json", &error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(c->Name(), "Door");
    ASSERT_EQ(c->Parameters().size(), 4u);
    // Parameters keep their order in the file: Open is 0, Speed 1, Step 2 and Slam 3.
    // FindParameter returns that position, or -1 when the hash matches none.
    EXPECT_EQ(c->Parameters()[1].defaultFloat, 1.5f);
    EXPECT_EQ(c->Parameters()[2].defaultInt, 2);
    EXPECT_EQ(c->FindParameter(AnimatorStringToHash("Slam")), 3);
    EXPECT_EQ(c->FindParameter(AnimatorStringToHash("Nope")), -1);

    const AnimatorLayer& layer = c->Layers().at(0);
    EXPECT_EQ(layer.defaultState, 1) << "named, not the first in the list";
    const AnimatorState& opening = layer.states[0];
    EXPECT_EQ(opening.length, 0.5f);
    // Opening has no loop key, so looping must be asked for.
    EXPECT_FALSE(opening.loop);
    // An index into Parameters(), where Speed is the second entry, not a hash or a name.
    EXPECT_EQ(opening.speedParameter, 1);
    EXPECT_FALSE(opening.motion.empty());
    // Opening is state 0 and names Closed, state 1, which the reader has not met yet. Destinations
    // therefore have to be resolved against the whole list of states.
    EXPECT_EQ(opening.transitions[0].destination, 1) << "a transition may lead to a state further down";
    EXPECT_TRUE(opening.transitions[0].hasExitTime);
    EXPECT_EQ(layer.states[1].length, 1.0f) << "length defaults to a second";
    EXPECT_FALSE(layer.states[1].transitions[0].hasExitTime);
    EXPECT_TRUE(layer.anyStateTransitions[0].canTransitionToSelf);
    EXPECT_EQ(c->FindState(0, AnimatorStringToHash("Closed")), 1);
    // The full path is the layer's name, a dot and the state's name. Both forms are hashed the
    // same way and lead to the same index.
    EXPECT_EQ(c->FindState(0, AnimatorStringToHash("Base Layer.Closed")), 1) << "full path too";
    // DOOR has only layer 0. Asking for a layer past the end gives -1, like an unknown state, and
    // does not throw.
    EXPECT_EQ(c->FindState(1, AnimatorStringToHash("Closed")), -1);
}

TEST(AnimatorController, ABadFileNamesTheFieldAndTheProblem) {
    // error is a part of the expected message, not the whole of it, so a row may leave out the
    // start of the path, as the one for Ghost does.
    struct Case {
        const char* json;
        const char* error;
    };
    // Paths count from zero, and the later of two clashing entries is blamed: two parameters named
    // T give parameters[1], and key times 0.5 then 0.2 give keys[1]. Rows with a bad parameter and
    // an empty layers list expect the parameter's message, so parameters must be checked before
    // layers. canTransitionToSelf is refused on a state's own transition, though DOOR uses it
    // under anyState.
    const Case cases[] = {
        {"{ not json", "Bad.json: not valid JSON"},
        // A number no double holds is refused like malformed text (it once ended the program).
        {R"({"name": 44448881e988888888888})", "Bad.json: not valid JSON"},
        {R"({"layers": []})", "Bad.json: layers: needs at least one layer"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A", "lenght": 1}]}]})",
         "Bad.json: layers[0].states[0].lenght: unknown field"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A", "transitions": [{"to": "B", "exitTime": 1}]}]}]})",
         "Bad.json: layers[0].states[0].transitions[0].to: unknown state \"B\""},
        {R"({"layers": [{"name": "L", "states": [{"name": "A", "transitions": [{"to": "A"}]}]}]})",
         "Bad.json: layers[0].states[0].transitions[0]: needs conditions or an exit time"},
        {R"({"parameters": [{"name": "On", "type": "bool"}],
             "layers": [{"name": "L", "states": [{"name": "A", "transitions": [
               {"to": "A", "conditions": [{"parameter": "On", "mode": "Greater", "threshold": 1}]}]}]}]})",
         "Bad.json: layers[0].states[0].transitions[0].conditions[0].mode: Greater does not apply to "
         "parameter \"On\""},
        {R"({"parameters": [{"name": "V", "type": "float"}],
             "layers": [{"name": "L", "states": [{"name": "A", "transitions": [
               {"to": "A", "conditions": [{"parameter": "V", "mode": "Less"}]}]}]}]})",
         "Bad.json: layers[0].states[0].transitions[0].conditions[0].threshold: missing"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A", "transitions": [
               {"to": "A", "conditions": [{"parameter": "Ghost", "mode": "If"}]}]}]}]})",
         "conditions[0].parameter: unknown parameter \"Ghost\""},
        {R"({"parameters": [{"name": "T", "type": "trigger", "default": true}], "layers": []})",
         "Bad.json: parameters[0].default: a trigger has no default"},
        {R"({"parameters": [{"name": "T", "type": "string"}], "layers": []})",
         "Bad.json: parameters[0].type: unknown type \"string\""},
        {R"({"parameters": [{"name": "T", "type": "bool"}, {"name": "T", "type": "float"}], "layers": []})",
         "Bad.json: parameters[1].name: a second parameter named \"T\""},
        {R"({"layers": [{"name": "L", "states": [{"name": "A"}, {"name": "A"}]}]})",
         "Bad.json: layers[0].states[1].name: a second state named \"A\""},
        {R"({"layers": [{"name": "L", "states": [{"name": "A", "length": 0}]}]})",
         "Bad.json: layers[0].states[0].length: must be above 0 seconds"},
        {R"({"layers": [{"name": "L", "defaultState": "Z", "states": [{"name": "A"}]}]})",
         "Bad.json: layers[0].defaultState: unknown state \"Z\""},
        {R"({"layers": [{"name": "L", "states": [{"name": "A", "motion": {"keys": [{"time": 0.5}, {"time": 0.2}]}}]}]})",
         "Bad.json: layers[0].states[0].motion.keys[1].time: keys must rise in time"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A", "motion": {"per": "minute"}}]}]})",
         "Bad.json: layers[0].states[0].motion.per: expected \"second\" or \"cycle\""},
        {R"({"layers": [{"name": "L", "states": [{"name": "A", "motion": {"per": "cycle", "position": [1, 2]}}]}]})",
         "Bad.json: layers[0].states[0].motion.position: expected three numbers"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A", "transitions": [{"to": "A", "exitTime": 1, "canTransitionToSelf": true}]}]}]})",
         "Bad.json: layers[0].states[0].transitions[0].canTransitionToSelf: unknown field"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A", "speedParameter": "A"}]}]})",
         "Bad.json: layers[0].states[0].speedParameter: expected the name of a float parameter"},
    };
    for (const Case& c : cases) {
        // A fresh string for each row, so a message left by the row before cannot satisfy the
        // search.
        std::string error;
        EXPECT_FALSE(AnimatorController::Parse(c.json, "Bad.json", &error)) << c.error;
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
    }
}

TEST(AnimatorController, ContentControllersLoadOnceAndAreShared) {
    std::string error;
    auto a = AnimatorController::LoadContent("animators/Character.json", &error);
    ASSERT_TRUE(a) << error;
    // Compares the two handles, not their contents: the second load must return the same object.
    // The first handle is still held here, so the test says nothing about a controller that nobody
    // holds any more.
    EXPECT_EQ(a, AnimatorController::LoadContent("animators/Character.json", &error));
    EXPECT_GE(a->FindParameter(AnimatorStringToHash("ClimbSpeed")), 0);

    // A file that cannot be read gives null and a message with its path, just as a faulty text
    // does.
    EXPECT_FALSE(AnimatorController::LoadContent("animators/Missing.json", &error));
    EXPECT_NE(error.find("Missing.json: cannot be read"), std::string::npos) << error;
}
