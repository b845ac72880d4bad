/*
 * Runs a small state machine whose states and context are components of one game object. A trigger
 * reaches the context directly or through a state, the context follows a matching edge, and the
 * states write their callbacks into one shared trace that the tests read and empty. The tests
 * cover which edge wins, the order of exit and entry, refused edges, ticks in each part of the
 * frame, and states whose context is absent or destroyed.
 */
#include <nlohmann/json.hpp>

#include "lib/automaton/AEnumContext.h"
#include "lib/automaton/AEnumContextState.h"

#include "engine/core/Time.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace ContextTest {

enum class Trigger { Go, Back, Lost };

// The unnamed argument serves only to pick the overload for this enum. The names in the table are
// the ones the tests expect in messages, as in "Event Go already assigned."
inline const Engine::EnumTable<Trigger>& ReflectEnum(Trigger) {
    static const Engine::EnumTable<Trigger> table{
        {"Go", Trigger::Go}, {"Back", Trigger::Back}, {"Lost", Trigger::Lost}};
    return table;
}

using Brindle::Automaton::AEnumContext;
using Brindle::Automaton::AEnumContextState;

// One string for all states, so that calls on different states keep their relative order. It
// outlives a single test, which is why SetUp clears it.
inline std::string trace;
inline void Add(const std::string& word) {
    if (!trace.empty()) trace += ' ';
    trace += word;
}

class Context;

// Each state writes its callbacks and which state the context reports during them.
class Recording : public AEnumContextState<Trigger> {
public:
    static void Reflect(Engine::Fields<Recording>& fields) { fields.Name("ContextTest.Recording"); }
    void OnEntry() override { Add(Name() + ".entry" + Current()); }
    void OnExit() override { Add(Name() + ".exit"); }
    void OnTick() override { Add(Name() + ".tick"); }
    // Lets a test send a trigger from the state's side, so that the state has to find its context
    // by itself.
    void Fire(Trigger trigger) { SetTrigger(trigger); }
    virtual std::string Name() const { return "?"; }

private:
    // Defined after Context, because it needs the complete class, while Context in turn needs the
    // complete state types for its edges.
    std::string Current() const;
};
class StateA final : public Recording {
public:
    static void Reflect(Engine::Fields<StateA>& fields) { fields.Name("ContextTest.StateA"); }
    std::string Name() const override { return "A"; }
};
class StateB final : public Recording {
public:
    static void Reflect(Engine::Fields<StateB>& fields) { fields.Name("ContextTest.StateB"); }
    std::string Name() const override { return "B"; }
};
class StateC final : public Recording {
public:
    static void Reflect(Engine::Fields<StateC>& fields) { fields.Name("ContextTest.StateC"); }
    std::string Name() const override { return "C"; }
};
using A = StateA;
using B = StateB;
using C = StateC;

// A→B on Go, any→C on Go, B→A on Back.
class Context : public AEnumContext<Trigger> {
public:
    static void Reflect(Engine::Fields<Context>& fields) {
        fields.Name("ContextTest.Context");
        fields.Inherit<AEnumContext<Trigger>>();
    }
    using AEnumContext::AddEdge;
    void SetMode(TickMode mode) { _tickMode = mode; }

protected:
    State* InitialState() const override { return GetComponent<A>(); }
    // The base step runs before the edges are added. A new edge here must not reuse a trigger its
    // source already has, since AddEdge throws on that.
    void Awake() override {
        AEnumContext::Awake();
        AddEdge<A, B>(Trigger::Go);
        AddEdge<C>(Trigger::Go);
        AddEdge<B, A>(Trigger::Back);
    }
};

// Asks the context on the same object. A "?" in the trace means that there is no context, or that
// its current state is not a Recording.
std::string Recording::Current() const {
    const auto* context = GetComponent<Context>();
    const auto* current = context ? dynamic_cast<const Recording*>(context->CurrentState()) : nullptr;
    return "(in " + (current ? current->Name() : std::string("?")) + ")";
}

} // namespace ContextTest

namespace {

using namespace ContextTest;
using Engine::LogLevel;

struct EnumContextTest : ::testing::Test {
    Engine::Harness h;
    Engine::GameObject* go = nullptr;
    Context* context = nullptr;
    A* a = nullptr;
    B* b = nullptr;
    C* c = nullptr;

    void SetUp() override {
        trace.clear();
        go = Engine::GameObject::Create("Machine");
        // The states go on before the context, since InitialState finds A by looking on this
        // object. The tests use the initial state and the edges without running a frame first.
        a = go->AddComponent<A>();
        b = go->AddComponent<B>();
        c = go->AddComponent<C>();
        context = go->AddComponent<Context>();
    }
    // Hands over the calls recorded so far and leaves the trace empty, so each check sees only
    // what happened since the one before.
    static std::string Take() {
        std::string taken;
        taken.swap(trace);
        return taken;
    }
};

// Own edges before any-state edges; the old state's exit, then the new state's entry while the
// context still reports the old state.
TEST_F(EnumContextTest, PrecedenceAndEntryOrderTable) {
    struct Step {
        Trigger trigger;
        const char* calls;
    } steps[] = {
        {Trigger::Go, "A.exit B.entry(in A)"}, // A's own edge
        {Trigger::Go, "B.exit C.entry(in B)"}, // B has no Go edge: the any-state edge
        {Trigger::Go, "C.exit C.entry(in C)"}, // C to C again
        {Trigger::Back, ""},                   // C has no Back edge and none from any state
    };
    // A is current although nothing has been triggered. The trace has not been taken yet, so an
    // entry call for A at the start would show up in the first step below and fail it.
    EXPECT_EQ(context->CurrentState(), a);
    // The rows depend on each other: each one starts in the state the row before left, so the
    // sources are A, B, C and C.
    for (const Step& s : steps) {
        context->SetTrigger(s.trigger);
        EXPECT_EQ(Take(), s.calls);
    }
    // A trigger without a matching edge is logged as one error, runs no callback and leaves the
    // current state in place.
    EXPECT_EQ(context->CurrentState(), c);
    EXPECT_EQ(h.log().Count(LogLevel::Error), 1);
    EXPECT_EQ(h.log().Count(LogLevel::Error, "There's no event Back for ContextTest.StateC"), 1)
        << h.log().Dump();

    b->Fire(Trigger::Go); // a state fires on its context, whichever state is current
    EXPECT_EQ(Take(), "C.exit C.entry(in C)");
}

TEST_F(EnumContextTest, SecondEdgeOnATriggerIsRefusedByName) {
    // Takes the call as a lambda so that an edge from one state and an edge from any state are
    // held to the same message.
    const auto expectAssigned = [](auto add) {
        try {
            add();
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Event Go already assigned.");
        }
    };
    // A already goes to B on Go, and a different target doesn't make room for a second edge. The
    // next line tries the same for the any-state edge, which already leads to C.
    expectAssigned([&] { context->AddEdge(a, c, Trigger::Go); });
    expectAssigned([&] { context->AddEdge(a, Trigger::Go); });
    // A third value with its own edges is fine.
    EXPECT_NO_THROW(context->AddEdge(a, c, Trigger::Lost));
    // A null source is an error and not another way to write an any-state edge, even though no
    // any-state edge uses Back.
    EXPECT_THROW(context->AddEdge(nullptr, c, Trigger::Back), std::invalid_argument);
}

TEST_F(EnumContextTest, InitialStateTicksWithoutEntryInTheChosenPartOfTheFrame) {
    // A frame of 0.1 s with 0.02 s physics steps: five steps per frame.
    h.SetFrameSeconds(0.1f);
    const float fixed = Engine::Time::fixedDeltaTime();
    // Neither 0.1 nor 0.02 is exact as a float, so the quotient can land just under 5. The small
    // addition keeps the cast from cutting it to 4.
    const int stepsPerFrame = static_cast<int>(0.1f / fixed + 1e-4f);
    struct Case {
        Context::TickMode mode;
        int ticksPerFrame;
    } cases[] = {{Context::TickMode::Update, 1},
                 {Context::TickMode::PhysicsStep, stepsPerFrame},
                 {Context::TickMode::AfterUpdates, 1}};
    for (const Case& k : cases) {
        context->SetMode(k.mode);
        // Drops whatever the previous mode recorded, so the count belongs to this mode alone.
        Take();
        h.Step(2);
        const std::string ticks = Take();
        int count = 0;
        // No trigger is fired, so A stays current and its ticks are the ones to count: over two
        // frames 2 for Update, 10 for PhysicsStep and 2 for AfterUpdates.
        for (std::size_t at = ticks.find("A.tick"); at != std::string::npos;
             at = ticks.find("A.tick", at + 1))
            ++count;
        EXPECT_EQ(count, 2 * k.ticksPerFrame) << static_cast<int>(k.mode) << ": " << ticks;
        EXPECT_EQ(ticks.find("entry"), std::string::npos);
    }
}

TEST_F(EnumContextTest, StateWithoutContextThrowsNamingItsType) {
    auto* lone = Engine::GameObject::Create("Lone")->AddComponent<B>();
    try {
        lone->Fire(Trigger::Go);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Can't find a context of type ContextTest.StateB");
    }
}

// The state remembers its context after the first trigger; once that context is destroyed the
// state must not reach the freed component.
TEST_F(EnumContextTest, StateWhoseContextWasDestroyedThrowsInsteadOfCallingIt) {
    a->Fire(Trigger::Go);
    Engine::Object::Destroy(context);
    // Runs a frame after the destroy request, so that the context is gone before the state fires
    // again.
    h.Step(1);
    Take();
    try {
        a->Fire(Trigger::Go);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Can't find a context of type ContextTest.StateA");
    }
    // The failed trigger must not have run an exit or entry on its way to the error.
    EXPECT_EQ(Take(), "");
}

TEST_F(EnumContextTest, TickModeIsASceneSetting) {
    const Engine::TypeInfo& type = Engine::TypeRegistry::Get<Context>();
    const Engine::FieldInfo* field = type.FindField("_tickMode");
    ASSERT_NE(field, nullptr);
    Engine::NullReadContext none;
    // Sets the mode from its name in JSON through the reflected field, so a renamed field or enum
    // value fails here, which SetMode would not show.
    field->read(static_cast<Context*>(context), nlohmann::json("PhysicsStep"), none);
    Take();
    h.SetFrameSeconds(0.1f);
    h.Step(3);
    const std::string ticks = Take();
    // One tick in each of the three frames would give exactly the string compared with. Five
    // physics steps a frame make 15 ticks, so a longer trace shows that the setting took effect.
    EXPECT_GT(ticks.size(), std::string("A.tick A.tick A.tick").size()) << ticks;
}

} // namespace
