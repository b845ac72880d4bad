/*
 * Holds one seed choice for the whole program and applies it to Engine::Random whenever a RaceSeed
 * component wakes. The choice lives in a static, not in the component, so it carries over from one
 * race scene to the next. The Use functions only change what is held; a race already under way
 * keeps its random sequence until the next Awake.
 */
#include "game/race/RaceSeed.h"

#include "game/race/RaceKey.h"

#include "engine/core/Random.h"
#include "engine/reflect/FieldCodec.h"

#include <random>

namespace {

struct SeedState {
    RaceSeed::Mode mode = RaceSeed::Mode::Unchanged;
    std::uint32_t seed = 1;
    std::optional<CalendarDay> day;
    // A fresh seed drawn but not played yet: the next race takes it instead of drawing again.
    bool fresh = false;
    std::uint32_t (*source)() = nullptr;
};

SeedState& HeldSeed() {
    static SeedState state;
    return state;
}

std::uint32_t DrawSystemSeed() {
    SeedState& state = HeldSeed();
    if (state.source) return state.source();
    std::random_device device;
    return static_cast<std::uint32_t>(device());
}

} // namespace

void RaceSeed::Reflect(Engine::Fields<RaceSeed>& fields) {
    fields.Name("RaceSeed");
}

std::uint32_t RaceSeed::DailySeed(const CalendarDay& day) {
    std::uint32_t hash = 2166136261u;
    for (const char c : day.ToString()) {
        // The byte goes in before the multiplication, and the product is meant to wrap at 32 bits.
        // Changing either would give every day a different seed.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

void RaceSeed::UseFresh() {
    SeedState& state = HeldSeed();
    state.mode = Mode::Fresh;
    state.day.reset();
    // Drawn here and not in Awake, so that Current, Describe and Query already tell the coming
    // race's seed.
    state.seed = DrawSystemSeed();
    state.fresh = true;
}

// The fresh flag may stay set from an earlier UseFresh; Awake looks at it only in Fresh mode.
void RaceSeed::UseFixed(std::uint32_t seed) {
    SeedState& state = HeldSeed();
    state.mode = Mode::Fixed;
    state.day.reset();
    state.seed = seed;
}

void RaceSeed::UseDaily(const CalendarDay& day) {
    SeedState& state = HeldSeed();
    state.mode = Mode::Daily;
    state.day = day;
    state.seed = DailySeed(day);
}

void RaceSeed::SetSystemSource(std::uint32_t (*source)()) {
    HeldSeed().source = source;
}

RaceSeed::Mode RaceSeed::CurrentMode() {
    return HeldSeed().mode;
}

std::uint32_t RaceSeed::Current() {
    return HeldSeed().seed;
}

std::optional<CalendarDay> RaceSeed::Day() {
    return HeldSeed().day;
}

std::string RaceSeed::Describe() {
    const SeedState& state = HeldSeed();
    std::string text = "seed " + std::to_string(state.seed);
    if (state.day) text = "daily " + state.day->ToString() + ", " + text;
    return text;
}

std::string RaceSeed::Query() {
    const SeedState& state = HeldSeed();
    // A day is held only in Daily mode, so its presence stands in for a check of the mode.
    return state.day ? "daily=" + state.day->ToString() : "seed=" + std::to_string(state.seed);
}

std::string RaceSeed::Arguments() {
    const SeedState& state = HeldSeed();
    return state.day ? "--daily " + state.day->ToString() : "--seed " + std::to_string(state.seed);
}

void RaceSeed::Reset() {
    HeldSeed() = SeedState();
}

void RaceSeed::Awake() {
    SeedState& state = HeldSeed();
    // Returns before the key is set too, so RaceKey also keeps what it had.
    if (state.mode == Mode::Unchanged) return;
    // If UseFresh drew 7, the first race plays 7 and clears the flag, and the second race finds it
    // cleared and draws again.
    if (state.mode == Mode::Fresh && !state.fresh) state.seed = DrawSystemSeed();
    state.fresh = false;
    Engine::Random::InitState(state.seed);
    // What is kept about this race (the ghost of the best run) is found again by this key.
    RaceKey::SetCurrent(state.day ? "daily-" + state.day->ToString() : RaceKey::ForSeed(state.seed));
}
