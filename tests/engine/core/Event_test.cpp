/*
 * Pins down how an event stores, raises and drops its subscriptions. Handlers append their name
 * and the raised value to a log, and comparing the whole log checks both which handlers ran and in
 * what order. The tests cover plain objects, free functions, lambdas removed by id, and engine
 * objects whose subscriptions end when they are destroyed. Several of them change the event from
 * inside a running handler, or move it, since those are the cases where a stored position or
 * pointer could go stale.
 */
#include "engine/core/Event.h"
#include "engine/scene/NamedObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Engine::Event;

namespace {

// A plain object with no link to the engine's object lifetime, so it has to outlive the raises
// that reach it or be unsubscribed first.
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnValue(int v) { log->push_back(name + std::to_string(v)); }
};

// An engine Object listening: its subscriptions end with it.
struct ObjectListener : Engine::NamedObject {
    ObjectListener(std::vector<std::string>* l, std::string n) : log(l), label(std::move(n)) {}
    std::vector<std::string>* log;
    std::string label;
    void OnValue(int v) { log->push_back(label + std::to_string(v)); }
};

// A free function cannot capture a log, so the test points this at its own local one before
// raising. It still holds that address after the test ends, so another test using FreeHandler must
// set it again.
std::vector<std::string>* g_log = nullptr;
void FreeHandler(int v) {
    g_log->push_back("free" + std::to_string(v));
}

TEST(Event, MovedEventsKeepTheirSubscriptionsAndStaySafe) {
    std::vector<std::string> log;
    auto gone = std::make_unique<ObjectListener>(&log, "gone");
    auto kept = std::make_unique<ObjectListener>(&log, "kept");
    std::vector<Event<int>> events(1);
    events[0].Subscribe(gone.get(), &ObjectListener::OnValue);
    // A lambda cannot be named again for removal, so the returned id is kept for use after the
    // moves.
    const auto id = events[0].Subscribe([&](int v) { log.push_back("lambda" + std::to_string(v)); });
    events[0].Subscribe(kept.get(), &ObjectListener::OnValue);
    for (int i = 0; i < 10; ++i) // growth moves the first event
        events.emplace_back();
    // The object dies after its event has been moved, so the event at its new address must still
    // notice and skip it.
    gone.reset();
    events[0].Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"lambda1", "kept1"}));

    // Ids stay valid on the event a subscription moved to, and name nothing on any other event.
    Event<int> target;
    const auto targetId = target.Subscribe([&](int v) { log.push_back("target" + std::to_string(v)); });
    // The assignment replaces what target held: its own lambda goes, and the two live
    // subscriptions arrive in their old order.
    target = std::move(events[0]);
    EXPECT_EQ(events[0].Count(), 0u);
    // The id now belongs to target, so this must not disturb anything; target's raise below still
    // reaches the lambda.
    events[0].Unsubscribe(id);
    target.Unsubscribe(targetId); // gone with the assignment: nothing happens
    log.clear();
    target.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"lambda2", "kept2"}));
    target.Unsubscribe(id);
    log.clear();
    target.Invoke(3);
    // The moved-from event can still be raised and calls nobody.
    events[0].Invoke(3);
    EXPECT_EQ(log, (std::vector<std::string>{"kept3"}));
}

} // namespace

TEST(Event, RaisesInSubscriptionOrderAndUnsubscribeRemovesLastOccurrence) {
    std::vector<std::string> log;
    g_log = &log;
    Listener a{&log, "a"}, b{&log, "b"};
    Event<int> e;
    e.Subscribe(&a, &Listener::OnValue);
    e.Subscribe(&b, &Listener::OnValue);
    e.Subscribe(&FreeHandler);
    e.Subscribe(&a, &Listener::OnValue); // twice: runs twice
    e.Invoke(1);
    // One handler may be stored twice, and each entry keeps its own place: the second "a" runs
    // after the free function, not next to the first.
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "free1", "a1"}));

    log.clear();
    e.Unsubscribe(&a, &Listener::OnValue); // the last "a" goes, the first stays
    e.Unsubscribe(&FreeHandler);
    e.Unsubscribe(&b, &Listener::OnValue);
    e.Unsubscribe(&b, &Listener::OnValue); // not there any more: nothing happens
    e.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a2"}));
    EXPECT_EQ(e.Count(), 1u);
}

TEST(Event, EmptyEventRaisesSafelyAndLambdaIsRemovedById) {
    Event<> e;
    // Raising with no subscribers is allowed and does nothing.
    e.Invoke();
    int calls = 0;
    auto id = e.Subscribe([&] { ++calls; });
    e.Invoke();
    e.Unsubscribe(id);
    e.Invoke();
    // Of the three raises only the middle one finds the lambda subscribed.
    EXPECT_EQ(calls, 1);
}

TEST(Event, HandlersMaySubscribeAndUnsubscribeWhileRaised) {
    Event<int> e;
    std::vector<std::string> log;
    Listener late{&log, "late"}, victim{&log, "victim"};
    // The first handler removes the third and adds a fourth, in the middle of the raise.
    e.Subscribe([&](int v) {
        log.push_back("first" + std::to_string(v));
        // The change is made on the first raise only; otherwise the second raise would subscribe
        // late again.
        if (v == 1) {
            e.Unsubscribe(&victim, &Listener::OnValue);
            e.Subscribe(&late, &Listener::OnValue);
        }
    });
    e.Subscribe([&](int v) { log.push_back("second" + std::to_string(v)); });
    e.Subscribe(&victim, &Listener::OnValue);
    e.Invoke(1);
    // Removed during the raise: not called later in it. Added during the raise: waits for the next.
    EXPECT_EQ(log, (std::vector<std::string>{"first1", "second1"}));
    log.clear();
    e.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first2", "second2", "late2"}));
}

TEST(Event, HandlerMayRemoveItselfAndRaiseAgain) {
    Event<int> e;
    std::vector<int> seen;
    // Declared before the lambda because the lambda captures it by reference. It receives the real
    // id once Subscribe returns, which is before the first raise.
    Event<int>::Id self = 0;
    self = e.Subscribe([&](int v) {
        seen.push_back(v);
        e.Unsubscribe(self);
        if (v == 1) e.Invoke(2); // nested raise after removing itself: not called again
    });
    e.Subscribe([&](int v) { seen.push_back(10 * v); });
    e.Invoke(1);
    // The first handler logs 1, removes itself and raises 2. That nested raise reaches only the
    // second handler, giving 20, and then the outer raise resumes and gives 10.
    EXPECT_EQ(seen, (std::vector<int>{1, 20, 10}));
    EXPECT_EQ(e.Count(), 1u);
}

TEST(Event, HandlersOfADestroyedObjectAreSkippedAndDropped) {
    std::vector<std::string> log;
    Listener plain{&log, "plain"};
    auto a = std::make_unique<ObjectListener>(&log, "a");
    auto b = std::make_unique<ObjectListener>(&log, "b");
    auto c = std::make_unique<ObjectListener>(&log, "c");
    Event<int> e;
    e.Subscribe(a.get(), &ObjectListener::OnValue);
    e.Subscribe(b.get(), &ObjectListener::OnValue);
    // Passing *c ties the lambda to that object's lifetime. The captured raw pointer is
    // dereferenced in the lambda, so it relies on the subscription ending with c.
    e.Subscribe(*c, [&, who = c.get()](int v) { log.push_back("lambda" + who->label + std::to_string(v)); });
    e.Subscribe(&plain, &Listener::OnValue);
    e.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "lambdac1", "plain1"}));

    log.clear();
    b.reset();
    c.reset();
    // The count already leaves out the dead subscribers, before any raise has had a chance to drop
    // them.
    EXPECT_EQ(e.Count(), 2u);
    e.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "plain2"}));

    // A new object at the freed address is not taken for the old subscriber.
    log.clear();
    auto reborn = std::make_unique<ObjectListener>(&log, "reborn");
    // This object never subscribed, so nothing may be removed, even if the allocator reused an old
    // address.
    e.Unsubscribe(reborn.get(), &ObjectListener::OnValue);
    e.Invoke(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a3", "plain3"}));
}

TEST(Event, AnObjectDestroyedByAnEarlierHandlerIsNotCalledLaterInTheRaise) {
    std::vector<std::string> log;
    auto victim = std::make_unique<ObjectListener>(&log, "victim");
    Event<int> e;
    e.Subscribe([&](int v) {
        log.push_back("first" + std::to_string(v));
        // The victim's subscription is still waiting in the current raise when it dies, so
        // liveness must be checked right before each call rather than once at the start.
        victim.reset();
    });
    e.Subscribe(victim.get(), &ObjectListener::OnValue);
    e.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first1"}));
    EXPECT_EQ(e.Count(), 1u);
}
