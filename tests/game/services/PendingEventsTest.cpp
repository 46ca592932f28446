// The analytics queue's ring: first in first out through wrap-arounds, growth and room made
// ahead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/services/remote/PendingEvents.h"

namespace {

std::vector<std::string> Drain(PendingEvents& queue) {
    std::vector<std::string> names;
    for (; !queue.empty(); queue.Pop()) names.push_back(queue.Front().name);
    return names;
}

}  // namespace

TEST(PendingEvents, EventsLeaveInTheOrderTheyCameThroughWrapsAndGrowth) {
    PendingEvents queue;
    queue.Push("a", {{"cp", 1}});
    queue.Push("b", {});
    queue.Pop();  // the ring's head moves on: the next pushes wrap round its end
    queue.Push("c", {{"scene", "CourseWorld"}});
    queue.Push("d", {});  // full with the head in the middle: it grows
    queue.Push("e", {});
    EXPECT_EQ(queue.size(), 4u);
    EXPECT_EQ(queue.Front().name, "b");
    queue.Pop();
    EXPECT_EQ(queue.Front().parameters, (PendingEvents::Parameters{{"scene", "CourseWorld"}}))
        << "c took a's slot and none of a's parameters";
    EXPECT_EQ(Drain(queue), (std::vector<std::string>{"c", "d", "e"}));

    queue.Pop();  // popping an empty queue changes nothing
    EXPECT_TRUE(queue.empty());
    for (const char* name : {"f", "g", "h"}) queue.Push(name, {});
    queue.Clear();
    EXPECT_TRUE(queue.empty());
    queue.Push("i", {{"deaths", 2}});
    EXPECT_EQ(Drain(queue), std::vector<std::string>{"i"});
}

TEST(PendingEvents, RoomMadeWhileEventsWaitKeepsThemInOrder) {
    PendingEvents queue;
    queue.Push("a", {{"cp", 1}, {"scene", "CourseWorld"}, {"deaths", 0}});
    queue.Push("b", {});
    queue.Pop();
    queue.Push("c", {{"cp", 2}});  // wrapped: c sits before b in the ring
    queue.Reserve(6, 8);
    EXPECT_EQ(queue.size(), 2u);
    for (const char* name : {"d", "e", "f", "g"}) queue.Push(name, {});
    EXPECT_EQ(queue.Front().name, "b");
    queue.Pop();
    EXPECT_EQ(queue.Front().parameters, (PendingEvents::Parameters{{"cp", 2}}))
        << "c kept its own parameters, none of a's";
    EXPECT_EQ(Drain(queue), (std::vector<std::string>{"c", "d", "e", "f", "g"}));

    queue.Reserve(2, 8);  // never fewer slots than there are
    for (const char* name : {"h", "i", "j", "k", "l", "m", "n"}) queue.Push(name, {{"n", 1}});
    EXPECT_EQ(Drain(queue), (std::vector<std::string>{"h", "i", "j", "k", "l", "m", "n"}));
}
