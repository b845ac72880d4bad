/*
 * Checks the pushdown automaton from its builder down to its history stacks, using states that
 * record their callbacks. A builder collects clauses of transitions and builds automata from them;
 * each Tick takes at most one transition, then ticks the state it ended in. States left behind go
 * on a stack, which transitions to the previous state pop. Most tests compare either the trace of
 * callbacks or the path of current states from Walk. The last two exercise Transition and the
 * stacks on their own.
 */
#include "lib/automaton/pushdown/Automaton.h"
#include "lib/automaton/pushdown/AutomatonBuilder.h"
#include "lib/automaton/pushdown/DropOutStack.h"
#include "lib/automaton/pushdown/Transition.h"
#include "lib/automaton/pushdown/TransitionTable.h"
#include "lib/automaton/pushdown/UnlimitedStack.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Brindle::PushdownAutomaton;

namespace {

// Writes its callbacks into a shared trace: "A.exit B.entry B.tick".
struct Recorder : IState {
    // Keeps a reference to the trace, not a copy, so the string must outlive the recorder.
    Recorder(std::string name, std::string& trace) : name(std::move(name)), trace(trace) {}
    void OnEntry() override { Add("entry"); }
    void OnExit() override { Add("exit"); }
    void OnTick() override { Add("tick"); }
    void Add(const char* what) {
        if (!trace.empty()) trace += ' ';
        trace += name + "." + what;
    }
    std::string name;
    std::string& trace;
};

// The trace is declared before the recorders that refer to it, so it is destroyed after them. The
// automata receive plain pointers to these members, which stay valid for the whole test.
struct Fixture : ::testing::Test {
    std::string trace;
    Recorder a{"A", trace}, b{"B", trace}, c{"C", trace}, d{"D", trace}, x{"X", trace}, y{"Y", trace};
    AutomatonBuilder builder;

    // Swapping with an empty string hands over the trace and resets it in one step.
    std::string Take() {
        std::string taken;
        taken.swap(trace);
        return taken;
    }
    // Ticks n times and names the current state after each tick.
    static std::string Walk(Automaton& m, int n) {
        std::string path;
        for (int i = 0; i < n; ++i) {
            m.Tick();
            if (!path.empty()) path += ' ';
            // The cast needs no check because the tests that call Walk build their automata from
            // Recorder states only.
            path += static_cast<Recorder*>(m.CurrentState())->name;
        }
        return path;
    }
};

// Constant conditions leave the outcome to the order of clauses and transitions, which is what the
// tables examine.
const auto yes = [] { return true; };
const auto no = [] { return false; };

using AutomatonTest = Fixture;

// The first case lacks all three arguments and the second lacks two, so the message shows which
// check comes first: state, then table, then stack.
TEST_F(AutomatonTest, ConstructionChecksArgumentsInOrderAndCallsNothing) {
    auto table = TransitionTable::Builder().Build();
    struct Case {
        IState* initial;
        bool table;
        bool stack;
        const char* message;
    } cases[] = {
        {nullptr, false, false, "Invalid initialState reference."},
        {&a, false, false, "Invalid transitionTable reference."},
        {&a, true, false, "Invalid stack reference."},
    };
    for (const Case& k : cases) {
        try {
            Automaton m(k.initial, k.table ? table : nullptr,
                        k.stack ? std::make_unique<UnlimitedStack>() : nullptr);
            ADD_FAILURE() << "no error for " << k.message;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), k.message);
        }
    }
    Automaton m(&a, table, std::make_unique<UnlimitedStack>());
    EXPECT_EQ(m.CurrentState(), &a);
    EXPECT_EQ(m.InitialState(), &a);
    // Taking up the initial state runs no OnEntry; the trace is still empty after construction.
    EXPECT_EQ(Take(), "");
    m.Tick(); // a state without transitions stays and ticks
    EXPECT_EQ(Take(), "A.tick");
}

// The handlers print the current state to show when it changes: OnTransitioning still sees A,
// OnTransitioned already sees B, and B's entry follows only after that. The new state is ticked
// within the same Tick.
TEST_F(AutomatonTest, TransitionOrderOfCallbacksAndEvents) {
    builder.From(&a).To(&b, yes);
    auto m = builder.Build(&a);
    m->OnTransitioning.Subscribe(
        [&] { trace += " transitioning(" + static_cast<Recorder*>(m->CurrentState())->name + ")"; });
    m->OnTransitioned.Subscribe(
        [&] { trace += " transitioned(" + static_cast<Recorder*>(m->CurrentState())->name + ")"; });
    m->Tick();
    EXPECT_EQ(Take(), "A.exit transitioning(A) transitioned(B) B.entry B.tick");
    IState* previous = nullptr;
    ASSERT_TRUE(m->TryGetPreviousState(previous));
    EXPECT_EQ(previous, &a);
    // Reset goes back to the initial state and empties the history without calling exit or entry,
    // as the empty trace below shows.
    m->Reset();
    EXPECT_EQ(m->CurrentState(), &a);
    EXPECT_FALSE(m->TryGetPreviousState(previous));
    EXPECT_EQ(Take(), "");
}

// Priority: clauses in creation order, transitions in the order they were added; guards; the
// skipped transition to the previous state on an empty history.
TEST_F(AutomatonTest, PriorityTable) {
    // The build functions capture nothing; they get the fixture as an argument to reach its
    // states.
    struct Case {
        const char* what;
        std::function<void(AutomatonBuilder&, Fixture&)> build;
        const char* path; // current state after each of three ticks
    };
    const Case cases[] = {
        {"earlier clause wins",
         [](AutomatonBuilder& bl, Fixture& f) {
             // Both conditions hold, so only the order decides. B has no transitions and stays for
             // the remaining ticks.
             bl.From(&f.a).To(&f.b, yes);
             bl.From(&f.a).To(&f.c, yes);
         },
         "B B B"},
        {"first added within a clause wins",
         [](AutomatonBuilder& bl, Fixture& f) { bl.From(&f.a).To(&f.c, yes).To(&f.b, yes); }, "C C C"},
        {"failing guard is skipped",
         [](AutomatonBuilder& bl, Fixture& f) { bl.From(&f.a).To(&f.b, yes, no).To(&f.c, yes, yes); },
         "C C C"},
        {"empty guard counts as passed",
         [](AutomatonBuilder& bl, Fixture& f) { bl.From(&f.a).To(&f.b, nullptr, yes); }, "B B B"},
        {"previous on empty history is skipped for a later one",
         [](AutomatonBuilder& bl, Fixture& f) { bl.From(&f.a).ToPrevious(yes).To(&f.b, yes); }, "B B B"},
        {"to previous returns and empties the history",
         [](AutomatonBuilder& bl, Fixture& f) {
             // Tick one pushes A and enters B, tick two pops A, tick three starts over from A.
             bl.From(&f.a).To(&f.b, yes);
             bl.From(&f.b).ToPrevious(yes);
         },
         "B A B"},
        {"target equal to the current state fires each tick",
         [](AutomatonBuilder& bl, Fixture& f) { bl.From(&f.a).To(&f.a, yes); }, "A A A"},
        {"FromAny covers clauses created after it",
         [](AutomatonBuilder& bl, Fixture& f) {
             // A has a transition of its own, but the FromAny clause was created first and
             // therefore leads to C on the first tick.
             bl.FromAny().To(&f.c, yes);
             bl.From(&f.a).To(&f.b, yes);
         },
         "C C C"},
        {"a From clause made before FromAny wins",
         [](AutomatonBuilder& bl, Fixture& f) {
             // A's own clause comes first, so tick one gives B. B has no clause of its own but is
             // covered by FromAny and moves to C, which is excluded and stays.
             bl.From(&f.a).To(&f.b, yes);
             bl.FromAny(&f.c).To(&f.c, yes);
         },
         "B C C"},
    };
    for (const Case& k : cases) {
        // A new builder per case, because a builder keeps its clauses after Build and would carry
        // them into the next case.
        AutomatonBuilder fresh;
        k.build(fresh, *this);
        auto m = fresh.Build(&a);
        EXPECT_EQ(Walk(*m, 3), k.path) << k.what;
    }
    Take();
}

// A transition to the current state is a full transition: it runs exit and entry, and the state
// becomes its own predecessor in the history.
TEST_F(AutomatonTest, SelfTransitionRunsExitAndEntryAndPushesHistory) {
    builder.From(&a).To(&a, yes);
    auto m = builder.Build(&a);
    m->Tick();
    EXPECT_EQ(Take(), "A.exit A.entry A.tick");
    IState* previous = nullptr;
    ASSERT_TRUE(m->TryGetPreviousState(previous));
    EXPECT_EQ(previous, &a);
}

TEST_F(AutomatonTest, FromAnyAppliesToMentionedStatesOnlyAndHonoursExclusions) {
    // Captured by reference and raised after Build, so the condition must be evaluated at the
    // tick, not when the automaton is built.
    bool go = false;
    builder.FromAny(&x).To(&y, [&] { return go; });
    builder.From(&a).To(&b, [] { return false; });
    auto m = builder.Build(&a);
    go = true;
    // A, B (mentioned by a clause with transitions) and Y itself go to Y; X is excluded.
    EXPECT_EQ(Walk(*m, 2), "Y Y");

    // Each start takes one tick: B is mentioned as a target and leaves for Y, X is excluded, and C
    // is unknown to the clauses.
    struct Case {
        Recorder* start;
        const char* path;
    } cases[] = {{&b, "Y"}, {&x, "X"}, {&c, "C"}}; // C is mentioned by no clause
    for (const Case& k : cases) {
        auto from = builder.Build(k.start);
        EXPECT_EQ(Walk(*from, 1), k.path) << k.start->name;
    }
    // A clause without transitions mentions nothing.
    AutomatonBuilder empty;
    // Without a To call this clause does not make C a mentioned state, so the FromAny below passes
    // it by although its condition holds.
    empty.From(&c);
    empty.FromAny().To(&y, yes);
    empty.From(&a).To(&b, no);
    auto fromC = empty.Build(&c);
    EXPECT_EQ(Walk(*fromC, 1), "C");
    Take();
}

// History with a ring of capacity 2: A→B→C→D, then back while the ring holds anything.
TEST_F(AutomatonTest, DropOutHistoryTable) {
    // Both guards read this flag when ticked, so flipping it turns a running automaton around.
    bool forward = true;
    auto forwardGuard = [&] { return forward; };
    auto backGuard = [&] { return !forward; };
    builder.From(&a).To(&b, forwardGuard);
    builder.From(&b).To(&c, forwardGuard);
    builder.From(&c).To(&d, forwardGuard);
    // A is listed too. Once the history is empty its transition back is skipped and the state
    // simply stays.
    builder.From(&a, &b, &c, &d).ToPrevious(backGuard);

    // The way to D pushes A, B, C. Capacity 2 keeps B and C, so the way back is C, B and then B
    // again; capacity 3 reaches A. Zero and negative capacities store nothing.
    struct Case {
        int capacity;
        const char* back; // path of four ticks back from D
    } cases[] = {
        {2, "C B B B"}, // A dropped out
        {3, "C B A A"},
        {0, "D D D D"}, // no history at all
        {-1, "D D D D"},
    };
    for (const Case& k : cases) {
        auto m = builder.Build(&a, k.capacity);
        // The previous case left the flag false, which would keep the new automaton from leaving
        // A.
        forward = true;
        EXPECT_EQ(Walk(*m, 3), "B C D");
        forward = false;
        EXPECT_EQ(Walk(*m, 4), k.back) << "capacity " << k.capacity;
    }
    auto unlimited = builder.Build(&a);
    forward = true;
    Walk(*unlimited, 3);
    forward = false;
    EXPECT_EQ(Walk(*unlimited, 4), "C B A A");
    Take();
}

// The first automaton is walked after the later clause was added and still stays in A: it holds
// the transitions known when it was built. The second has both clauses, and since the first
// condition fails it takes the one to C.
TEST_F(AutomatonTest, BuilderBuildsAgainWithLaterClauses) {
    builder.From(&a).To(&b, no);
    auto first = builder.Build(&a);
    builder.From(&a).To(&c, yes);
    auto second = builder.Build(&a);
    EXPECT_EQ(Walk(*first, 1), "A");
    EXPECT_EQ(Walk(*second, 1), "C");
    Take();
}

TEST_F(AutomatonTest, NullStatesAreRefused) {
    // A null is refused even behind a valid state. The cast gives it the state pointer type.
    EXPECT_THROW(builder.From(&a, static_cast<IState*>(nullptr)), std::invalid_argument);
    EXPECT_THROW(builder.FromAny(static_cast<IState*>(nullptr)), std::invalid_argument);
    EXPECT_THROW(builder.From(&a).To(nullptr, yes), std::invalid_argument);
    EXPECT_THROW(TransitionCollection(nullptr, {}), std::invalid_argument);
}

TEST(TransitionTest, DescriptionGuardsAndTarget) {
    std::string trace;
    Recorder target("T", trace);
    int calls = 0;
    // Counts evaluations of conditions and guards together, to show how many IsValid runs.
    auto counted = [&](bool result) {
        return [&calls, result] {
            ++calls;
            return result;
        };
    };
    Transition plain(&target, counted(true));
    EXPECT_EQ(plain.Description(), "No description");
    // The condition is false and the guard true, so one call in total means the guard was never
    // asked.
    Transition named("jump", &target, counted(false), {counted(true)});
    EXPECT_EQ(named.Description(), "jump");
    EXPECT_FALSE(named.IsValid());
    EXPECT_EQ(calls, 1) << "the first failing guard ends the check";
    IState* got = nullptr;
    EXPECT_TRUE(named.TryGetTarget(got));
    EXPECT_EQ(got, &target);

    // With neither condition nor target the transition is still valid, but it has no target to
    // give.
    Transition back(nullptr);
    EXPECT_TRUE(back.IsValid());
    // Set beforehand so that the check below can tell an untouched output from one reset to null.
    got = &target;
    EXPECT_FALSE(back.TryGetTarget(got));
    EXPECT_EQ(got, &target);
    // The null guard counts as passed without a call; the condition and the other guard make the
    // two calls.
    Transition backNamed("back", counted(true), {nullptr, counted(true)});
    calls = 0;
    EXPECT_TRUE(backNamed.IsValid());
    EXPECT_EQ(calls, 2);
}

TEST(StackTest, DropOutRing) {
    std::string trace;
    Recorder s1("1", trace), s2("2", trace), s3("3", trace), s4("4", trace);
    DropOutStack ring(3);
    ring.Push(&s1);
    ring.Push(&s2);
    ring.Push(&s3);
    EXPECT_EQ(ring.Count(), 3);
    EXPECT_EQ(ring.Peek(), &s3) << "peek right after the ring wrapped";
    // The ring now holds 2, 3 and 4, and the pops return them newest first.
    ring.Push(&s4); // overwrites 1
    EXPECT_EQ(ring.Count(), 3);
    EXPECT_EQ(ring.Pop(), &s4);
    EXPECT_EQ(ring.Pop(), &s3);
    EXPECT_EQ(ring.Pop(), &s2);
    EXPECT_EQ(ring.Count(), 0);
    // An empty stack throws rather than returning null, and the text tells pop from peek.
    try {
        ring.Pop();
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Trying to pop but DropOutStack is empty.");
    }
    try {
        (void)ring.Peek();
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Trying to peek but DropOutStack is empty.");
    }
    // Clear on a partly filled ring must leave it usable: the next push is the one element and the
    // top.
    ring.Push(&s1);
    ring.Push(&s2);
    ring.Clear();
    EXPECT_EQ(ring.Count(), 0);
    ring.Push(&s3);
    EXPECT_EQ(ring.Peek(), &s3);

    // With capacity 0 a push is dropped silently, so the pop fails as on an empty ring.
    DropOutStack none(0);
    none.Push(&s1);
    EXPECT_EQ(none.Count(), 0);
    EXPECT_THROW(none.Pop(), std::runtime_error);

    UnlimitedStack stack;
    EXPECT_THROW(stack.Pop(), std::runtime_error);
    EXPECT_THROW((void)stack.Peek(), std::runtime_error);
    stack.Push(&s1);
    stack.Push(&s2);
    // Pop removes the top, which leaves 1 for Peek.
    EXPECT_EQ(stack.Pop(), &s2);
    EXPECT_EQ(stack.Peek(), &s1);
}

} // namespace
