/*
 * Checks coroutine sequences: when each kind of wait resumes, what ends a sequence, and how the
 * memory behind it is reused. Most tests start a sequence on a host component, run frames of 1/60
 * s and look at what the body left in locals of the test. Those locals and any capturing lambda
 * must outlive the sequence, since a coroutine reaches captures through the lambda object and does
 * not copy them. The remaining tests call the block allocator and the recycled function type
 * directly, without a host.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/seq/Sequence.h"
#include "engine/seq/SequenceBlocks.h"
#include "engine/seq/SequenceScheduler.h"
#include "tests/engine/core/RuntimeFixture.h"

using namespace engine;
using hopscape_test::RuntimeTest;

namespace {

class Host : public Component {};

// Sets a flag when destroyed, to see that a stopped sequence's locals are cleaned up.
struct Sentinel {
    explicit Sentinel(bool* flag) : flag(flag) {}
    ~Sentinel() { *flag = true; }
    bool* flag;
};

// Gives each test a fresh active host. A test that resets the runtime midway must create the host
// again, as the old one belongs to what was reset.
class Sequences : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        host = GameObject::Create("Host")->AddComponent<Host>();
    }
    Host* host = nullptr;
};

// The arguments are copied into the coroutine's frame, so only the int behind the pointer has to
// outlive the wait.
Sequence WaitThenMark(float seconds, bool realtime, int* frameSeen) {
    co_await WaitSeconds(seconds, realtime);
    *frameSeen = Time::FrameCount();
}

}  // namespace

TEST_F(Sequences, WaitSecondsCountsScaledOrRealTime) {
    struct Case {
        float timeScale;
        bool realtime;
        int expectedFrame;  // frame at which one second has passed, at 60 frames a second
    };
    // One second is 60 frames; at half speed scaled time needs 120. At scale 0 only a real-time
    // wait can end, again at frame 60.
    for (Case c : {Case{1, false, 60}, Case{1, true, 60}, Case{0.5f, false, 120}, Case{0, true, 60}}) {
        // Starts the frame count at zero again, which the expected frame numbers rely on.
        Runtime::I().Reset();
        host = GameObject::Create("Host")->AddComponent<Host>();
        Time::SetTimeScale(c.timeScale);
        int seen = -1;
        host->StartSequence(WaitThenMark(1.0f, c.realtime, &seen));
        // Well past the longest case of 120 frames; a wait that never ended would leave -1.
        Frames(200);
        EXPECT_EQ(seen, c.expectedFrame) << "scale " << c.timeScale << " realtime " << c.realtime;
    }
}

TEST_F(Sequences, TimeScaleZeroFreezesGameTimeWaits) {
    Time::SetTimeScale(0);
    int seen = -1;
    auto h = host->StartSequence(WaitThenMark(0.5f, false, &seen));
    Frames(300);
    EXPECT_EQ(seen, -1);
    EXPECT_TRUE(h.IsRunning());
    Time::SetTimeScale(1);
    // Half a second is 30 frames; the extra one leaves room for rounding.
    Frames(31);
    // The frame count went on through the 300 frozen frames, so the wait ends beyond them.
    EXPECT_GT(seen, 300);
}

TEST_F(Sequences, FramesConditionsAndNestingResumeInOrder) {
    std::vector<std::string> log;
    bool go = false;
    auto child = [&]() -> Sequence {
        log.push_back("child start");
        co_await NextFrame();
        log.push_back("child end " + std::to_string(Time::FrameCount()));
    };
    // Both lambdas are named locals so that they live until the sequences end; a temporary would
    // leave the coroutine with dangling captures.
    auto parent = [&]() -> Sequence {
        log.push_back("start " + std::to_string(Time::FrameCount()));
        co_await NextFrame();
        log.push_back("next " + std::to_string(Time::FrameCount()));
        co_await WaitUntil([&] { return go; });
        log.push_back("until " + std::to_string(Time::FrameCount()));
        // The child starts in the same frame the parent reaches it, and the parent goes on in the
        // same frame the child ends: frames 4 and 5 in the expected list.
        co_await child();
        log.push_back("after child " + std::to_string(Time::FrameCount()));
        co_await WaitWhile([&] { return go; });
        log.push_back("while " + std::to_string(Time::FrameCount()));
        co_await EndOfFrame();
        log.push_back("end of frame " + std::to_string(Time::FrameCount()));
    };
    auto h = host->StartSequence(parent());
    EXPECT_EQ(log, (std::vector<std::string>{"start 0"})) << "runs at once up to its first wait";
    Frames(3);
    // Set after frame 3, so the condition is first seen true in frame 4. It turns false after
    // frame 5, which lets WaitWhile end in frame 6.
    go = true;
    Frames(2);
    go = false;
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"start 0", "next 1", "until 4", "child start", "child end 5",
                                             "after child 5", "while 6", "end of frame 6"}));
    EXPECT_EQ(h.Status(), SequenceStatus::Finished);
}

TEST_F(Sequences, StoppedSequenceNeverResumesAndFreesItsLocals) {
    bool freed = false, resumed = false;
    auto seq = [&]() -> Sequence {
        Sentinel s(&freed);
        co_await WaitSeconds(0.1f);
        resumed = true;
    };
    auto h = host->StartSequence(seq());
    Frames(2);
    host->StopSequence(h);
    // No frame runs between the stop and this check: stopping destroys the locals right away.
    EXPECT_TRUE(freed);
    // The wait of 0.1 s would be over after about 6 frames, so 30 would show a wrong resume.
    Frames(30);
    EXPECT_FALSE(resumed);
}

TEST_F(Sequences, EndWithTheirHost) {
    struct Case {
        const char* what;
        void (*act)(Host*);
    };
    // Three ways for a host to drop out, written as lambdas without captures so that they convert
    // to plain function pointers.
    for (Case c : {Case{"destroyed", [](Host* h) { DestroyImmediate(&h->GetGameObject()); }},
                   Case{"deactivated", [](Host* h) { h->GetGameObject().SetActive(false); }},
                   Case{"component destroyed", [](Host* h) { DestroyImmediate(h); }}}) {
        Runtime::I().Reset();
        host = GameObject::Create("Host")->AddComponent<Host>();
        bool freed = false, resumed = false;
        // Takes pointers as parameters and captures nothing, so the coroutine depends on no lambda
        // object.
        auto seq = [](bool* freed, bool* resumed) -> Sequence {
            Sentinel s(freed);
            co_await NextFrame();
            co_await NextFrame();
            *resumed = true;
        };
        auto h = host->StartSequence(seq(&freed, &resumed));
        // Brings the sequence past its first wait and into the second, so the host ends while a
        // resumed sequence is waiting.
        Frames(1);
        c.act(host);
        Frames(3);
        EXPECT_TRUE(freed) << c.what;
        EXPECT_FALSE(resumed) << c.what;
        EXPECT_EQ(h.Status(), SequenceStatus::Stopped) << c.what;
    }
}

TEST_F(Sequences, DeferredDestroyEndsThemAtTheEndOfTheFrame) {
    int steps = 0;
    auto seq = [&]() -> Sequence {
        for (;;) {
            ++steps;
            co_await NextFrame();
        }
    };
    auto h = host->StartSequence(seq());
    Frames(2);
    Destroy(&host->GetGameObject());
    Frames(3);
    // One step at the start, two in the first two frames, and the fourth in the frame that carries
    // out the destroy.
    EXPECT_EQ(steps, 4) << "the frame of the Destroy call still runs it once";
    EXPECT_EQ(h.Status(), SequenceStatus::Stopped);
}

TEST_F(Sequences, InactiveHostStartsNothing) {
    host->GetGameObject().SetActive(false);
    bool ran = false;
    auto seq = [&]() -> Sequence {
        // Calling the lambda only creates the sequence; the body begins when a host starts it, so
        // this stays false when the start is refused.
        ran = true;
        co_return;
    };
    LogCapture log;
    auto h = host->StartSequence(seq());
    EXPECT_FALSE(ran);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(Sequences, ASequenceCanStopItselfAndNothingAfterRuns) {
    SequenceHandle self;
    bool after = false;
    auto seq = [&]() -> Sequence {
        // The body runs up to here inside StartSequence, before self has been assigned. Waiting a
        // frame makes sure the handle is valid when it is used.
        co_await NextFrame();
        host->StopSequence(self);
        co_await NextFrame();
        after = true;
    };
    self = host->StartSequence(seq());
    // A second handle to the same sequence, to read the status after the stop made through self.
    SequenceHandle watch = self;
    Frames(5);
    EXPECT_FALSE(after);
    EXPECT_EQ(watch.Status(), SequenceStatus::Stopped);
}

TEST_F(Sequences, ExceptionsEndTheSequenceAndAreLogged) {
    auto failing = []() -> Sequence {
        co_await NextFrame();
        throw std::runtime_error("boom");
    };
    // The exception is thrown in the child and travels through the co_await into the parent, whose
    // handle then reports the failure. It must not escape from the frame call.
    auto parent = [&]() -> Sequence { co_await failing(); };
    LogCapture log;
    auto h = host->StartSequence(parent());
    Frames(2);
    EXPECT_EQ(h.Status(), SequenceStatus::Failed);
    EXPECT_TRUE(log->Contains(LogLevel::Exception, "boom"));
}

TEST_F(Sequences, WaitForSequenceWaitsForAnother) {
    std::vector<int> order;
    auto slow = [&]() -> Sequence {
        co_await WaitSeconds(0.5f);
        order.push_back(1);
    };
    auto h = host->StartSequence(slow());
    // The handle is passed by value, so the waiting coroutine keeps its own copy.
    auto waiter = [&](SequenceHandle other) -> Sequence {
        co_await WaitForSequence(other);
        order.push_back(2);
    };
    host->StartSequence(waiter(h));
    // The slow one needs 30 frames for its half second; 60 leaves time for the waiter to follow
    // and for both to leave the scheduler.
    Frames(60);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(SequenceScheduler::I().RunningCount(), 0);
}

// A condition that holds a handle by value must be destroyed exactly once, whether the wait
// ends by itself or the sequence is stopped in it (a second destruction frees the handle's
// shared state twice and corrupts the heap).
TEST_F(Sequences, AConditionHoldingAHandleIsDestroyedOnce) {
    for (bool stopInside : {false, true}) {
        SCOPED_TRACE(stopInside ? "stopped while waiting" : "wait ended");
        auto token = std::make_shared<int>(0);
        std::weak_ptr<int> watch = token;
        bool go = false;
        // The token is a parameter, so only the coroutine frame and its conditions hold it.
        auto waiting = [](std::shared_ptr<int> held, bool& go) -> Sequence {
            // The predicate copies the handle, so the parameter, this local and whatever the wait
            // keeps share one count.
            auto pending = [held, &go] { return !go; };
            co_await WaitWhile(pending);
            auto done = [held, &go] { return go; };
            co_await WaitUntil(done);
        };
        auto h = host->StartSequence(waiting(token, go));
        // Drops the test's own hold; from here the weak pointer tells whether the sequence still
        // keeps the token.
        token.reset();
        Frames(1);
        EXPECT_FALSE(watch.expired()) << "the waiting sequence still holds it";
        if (stopInside) {
            host->StopAllSequences();
        } else {
            go = true;
            // With the flag true, WaitWhile ends and the following WaitUntil finds its condition
            // met, so the body runs out within two frames.
            Frames(2);
        }
        // A copy that was not destroyed would keep the token alive here.
        EXPECT_TRUE(watch.expired());
        EXPECT_EQ(watch.use_count(), 0);
    }
}

namespace {

// Records where its frame lives (the address of a local) and ends after one frame.
Sequence NoteFrame(const void** where) {
    char local[200] = {};
    *where = local;
    co_await NextFrame();
    // Used after the wait, so the array has to survive the suspension and lives in the coroutine's
    // frame, not on the stack.
    local[0] = 1;
}

}  // namespace

TEST_F(Sequences, AnEndedSequencesFrameIsReusedByTheNext) {
    const void* first = nullptr;
    const void* second = nullptr;
    host->StartSequence(NoteFrame(&first));
    // Lets the first sequence end and give its block back; the second has the same body, so it
    // asks for the same size.
    Frames(3);
    host->StartSequence(NoteFrame(&second));
    Frames(3);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    // Two alive at once never share one.
    const void* a = nullptr;
    const void* b = nullptr;
    host->StartSequence(NoteFrame(&a));
    host->StartSequence(NoteFrame(&b));
    // Compared before any frame runs, while both sequences are still waiting.
    EXPECT_NE(a, b);
    Frames(3);
}

// Frees a block, asks again and compares addresses. Sizes 65 and 120 share a class, as do 100 and
// 128, while 64 and 65 lie on either side of a boundary.
TEST(SequenceBlocks, SameSizeClassIsRecycledOthersAreNot) {
    struct Case {
        std::size_t freed, asked;
        bool reused;
    };
    // A freed block waits on its size's list: only a request of the same class gets it.
    for (Case c : {Case{100, 100, true}, Case{100, 128, true}, Case{65, 120, true}, Case{64, 65, false},
                   Case{300, 200, false}, Case{1000, 1024, true}}) {
        void* block = detail::SequenceAllocate(c.freed);
        // The caller passes the size it asked for, since that selects the list the block goes back
        // to.
        detail::SequenceFree(block, c.freed);
        void* next = detail::SequenceAllocate(c.asked);
        // Equal addresses mean that the block freed last is handed out first, even if others wait
        // on the same list.
        EXPECT_EQ(next == block, c.reused) << c.freed << " then " << c.asked;
        detail::SequenceFree(next, c.asked);
    }
    // Beyond the largest class blocks go straight to the heap and back.
    void* big = detail::SequenceAllocate(4096);
    // Writes the last byte, to show that the whole length asked for can be used.
    static_cast<char*>(big)[4095] = 1;
    detail::SequenceFree(big, 4096);
}

// Follows the token's use count through copy, move, clearing and replacement: each live function
// adds one, and the test's own pointer is the last one left.
TEST(RecycledFunctions, CopiesAreTheirOwnAndWhatTheyHoldEndsOnce) {
    auto token = std::make_shared<int>(0);
    {
        int calls = 0;
        detail::RecycledFunction<int(int)> f = [token, &calls](int x) { return ++calls + x + *token; };
        EXPECT_EQ(token.use_count(), 2);
        detail::RecycledFunction<int(int)> copy = f;
        EXPECT_EQ(token.use_count(), 3) << "a copy holds its own capture";
        // The lambda returns the raised call count plus x plus the token's 0: 1 + 10 here. The
        // copy shares the counter by reference and gives 2 + 10.
        EXPECT_EQ(f(10), 11);
        EXPECT_EQ(copy(10), 12) << "both call the same kind of lambda; the reference is shared";
        detail::RecycledFunction<int(int)> moved = std::move(f);
        EXPECT_FALSE(f);  // NOLINT(bugprone-use-after-move): moved-from is empty by contract
        EXPECT_EQ(token.use_count(), 3) << "a move takes the capture over";
        moved = nullptr;
        EXPECT_EQ(token.use_count(), 2);
        // A lambda of another type without captures takes the place, so the old capture has to be
        // released first.
        copy = [](int x) { return x; };
        EXPECT_EQ(token.use_count(), 1) << "replacing a function ends what it held";
        EXPECT_EQ(copy(7), 7);
    }
    // Empty in, empty out: an empty std::function or a null pointer makes no callable.
    struct Case {
        const char* what;
        detail::RecycledFunction<bool()> f;
    };
    std::function<bool()> none;
    bool (*nothing)() = nullptr;
    for (const Case& c :
         {Case{"empty std::function", none}, Case{"null pointer", nothing}, Case{"nullptr", nullptr}}) {
        EXPECT_FALSE(c.f) << c.what;
        // Calling an empty one throws, as std::function does, instead of jumping through null.
        EXPECT_THROW(c.f(), std::bad_function_call) << c.what;
    }
}

TEST_F(Sequences, WaitWhileAndWaitUntilKeepTheirSenseAfterTheSchedulerTakesThem) {
    // Each waits once, then the flag flips: until ends when it turns true, while when it turns false.
    for (bool until : {true, false}) {
        SCOPED_TRACE(until ? "WaitUntil" : "WaitWhile");
        // WaitUntil begins with false and WaitWhile with true, so both have to wait. Setting the
        // flag to until later reverses it in either case.
        bool flag = !until;  // the condition does not hold yet
        bool done = false;
        auto wait = [](bool until, bool& flag, bool& done) -> Sequence {
            auto read = [&flag] { return flag; };
            if (until)
                co_await WaitUntil(read);
            else
                co_await WaitWhile(read);
            done = true;
        };
        host->StartSequence(wait(until, flag, done));
        // Several frames with the flag unchanged: a condition with its sense reversed would end
        // the wait here.
        Frames(3);
        EXPECT_FALSE(done);
        flag = until;
        Frames(2);
        EXPECT_TRUE(done);
    }
}

TEST(SequenceBlocks, AReserveTopsEveryListUpAndTheBlocksServeRequests) {
    detail::ReserveSequenceBlocks(4);
    for (std::size_t size : {std::size_t{1}, std::size_t{300}, std::size_t{1024}}) {
        SCOPED_TRACE(size);
        const std::size_t waiting = detail::FreeSequenceBlocks(size);
        // At least four, not exactly: blocks freed earlier in the same process may already be on
        // the lists.
        EXPECT_GE(waiting, 4u);
        void* block = detail::SequenceAllocate(size);
        EXPECT_EQ(detail::FreeSequenceBlocks(size), waiting - 1) << "taken from the list, not the heap";
        detail::SequenceFree(block, size);
        EXPECT_EQ(detail::FreeSequenceBlocks(size), waiting);
        // A reserve is a minimum per list, so asking for two leaves a list of four or more as it
        // is.
        detail::ReserveSequenceBlocks(2);
        EXPECT_EQ(detail::FreeSequenceBlocks(size), waiting) << "a smaller reserve gives nothing back";
    }
    EXPECT_EQ(detail::FreeSequenceBlocks(4096), 0u) << "beyond the largest size nothing waits";
}

TEST(SequenceBlocks, AListThatRanDryIsToppedUpAtTheRefillAndTheOthersAreLeftAlone) {
    // Empties the 300-byte list and asks once more (from the heap); the 100-byte list gives one
    // block without running dry.
    constexpr std::size_t DRY = 300, OTHER = 100;
    detail::ReserveSequenceBlocks(4);
    std::vector<void*> taken;
    while (detail::FreeSequenceBlocks(DRY) > 0) taken.push_back(detail::SequenceAllocate(DRY));
    // The list is empty now, and this further request is what marks it as having run dry.
    taken.push_back(detail::SequenceAllocate(DRY));
    void* one = detail::SequenceAllocate(OTHER);
    const std::size_t otherWaiting = detail::FreeSequenceBlocks(OTHER);
    // If 3 blocks wait on the other list, this is 7: the dry list must rise to 7 while the other
    // stays at 3.
    const std::size_t perClass = otherWaiting + 4;  // more than either list holds

    detail::RefillDrySequenceBlocks(perClass);
    EXPECT_EQ(detail::FreeSequenceBlocks(DRY), perClass) << "the next burst finds blocks waiting";
    EXPECT_EQ(detail::FreeSequenceBlocks(OTHER), otherWaiting) << "a list that never ran dry is not touched";
    // Asks for more than before, yet nothing is added, because the first refill cleared the dry
    // mark.
    detail::RefillDrySequenceBlocks(perClass + 4);
    EXPECT_EQ(detail::FreeSequenceBlocks(DRY), perClass) << "refilled once, until it runs dry again";

    // Handed back only after the checks, as freed blocks would raise the counts being compared.
    for (void* block : taken) detail::SequenceFree(block, DRY);
    detail::SequenceFree(one, OTHER);
}
