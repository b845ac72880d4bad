// A worker that is idle, busy, or paused over either and back to where it was: the pushdown
// automaton's history makes "back to the previous state" one transition instead of two.
#include "docs/library/examples/Expect.h"
#include "lib/automaton/pushdown/AutomatonBuilder.h"
#include "lib/automaton/pushdown/IState.h"

#include <cstdio>
#include <string>

using namespace Brindle::PushdownAutomaton;

// guide:begin
// A state is any IState; the machine never owns its states, so they must outlive it.
struct Named : IState {
    explicit Named(const char* name) : name(name) {}
    void OnEntry() override { std::printf("enter %s\n", name); }
    void OnExit() override {}
    void OnTick() override { ++ticks; }
    const char* name;
    int ticks = 0;
};

int main() {
    Named idle("idle"), busy("busy"), paused("paused");
    bool work = false, pause = false;

    AutomatonBuilder builder;
    builder.From(&idle).To(&busy, [&] { return work; });
    builder.From(&busy).To(&idle, [&] { return !work; });
    builder.FromAny(&paused).To(&paused, [&] { return pause; }); // from every state but paused
    builder.From(&paused).ToPrevious([&] { return !pause; });    // pops the history
    auto machine = builder.Build(&idle);

    work = true;
    machine->Tick(); // idle -> busy
    pause = true;
    machine->Tick(); // busy -> paused, busy pushed
    pause = false;
    machine->Tick(); // paused -> busy again, popped
                     // guide:end
    std::printf("now %s, busy ticked %d times\n", static_cast<Named*>(machine->CurrentState())->name,
                busy.ticks);
    Expect(machine->CurrentState() == &busy, "the pause to return to the state it interrupted");
    IState* previous = nullptr;
    Expect(machine->TryGetPreviousState(previous) && previous == &idle,
           "the history to hold idle once the pause was popped");
}
