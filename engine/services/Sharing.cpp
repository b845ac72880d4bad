/*
 * Passes shared items to an installed handler, and keeps that handler, the last item and the count
 * in one function-local state that the static methods go through.
 */
#include "engine/services/Sharing.h"

namespace Engine {

namespace {

struct ShareState {
    Sharing::Handler handler;
    Sharing::Item last;
    int count = 0;
};

ShareState& HeldShare() {
    static ShareState state;
    return state;
}

} // namespace

Sharing::Outcome Sharing::Share(const Item& item) {
    ShareState& state = HeldShare();
    // Recorded before the handler runs, so last() and the count hold even without one.
    state.last = item;
    ++state.count;
    return state.handler ? state.handler(item) : Outcome::None;
}

void Sharing::SetHandler(Handler handler) {
    HeldShare().handler = std::move(handler);
}

const Sharing::Item& Sharing::last() {
    return HeldShare().last;
}

int Sharing::shareCount() {
    return HeldShare().count;
}

void Sharing::Reset() {
    HeldShare() = ShareState();
}

} // namespace Engine
