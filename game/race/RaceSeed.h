#pragma once

#include "game/race/CalendarDay.h"

#include "engine/scene/Behaviour.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {
template <typename T>
struct Fields;
}

// Which seed each race plays. Put first in the race scene: when it wakes it seeds
// Engine::Random, before any other component draws from it, so a seed replays its race (the
// same wheels in the same order, the same bot timings for the same player input).
//   - Fresh: a seed from the system's random source (std::random_device, or what the program
//     installs: the page's crypto.getRandomValues), and a new one for every race after.
//   - Fixed: the seed given (--seed, ?seed=), for every race.
//   - Daily: DailySeed of the day, for every race; the same for every player on that day.
//   - Unchanged (the start-up value, and the test harness's): Engine::Random is left alone.
class RaceSeed : public Engine::Behaviour {
public:
    enum class Mode { Unchanged, Fresh, Fixed, Daily };

    static void Reflect(Engine::Fields<RaceSeed>& fields);

    // The daily seed: the 32-bit FNV-1a hash of the day's ten ASCII characters "YYYY-MM-DD"
    // (offset basis 2166136261, prime 16777619).
    static std::uint32_t DailySeed(const CalendarDay& day);

    // Draws a fresh seed at once; the next race plays it, and each race after gets a new one.
    static void UseFresh();
    static void UseFixed(std::uint32_t seed);
    static void UseDaily(const CalendarDay& day);
    // Where fresh seeds come from; null: std::random_device. A plain function, as the page's
    // source needs no state, and a std::function costs the browser download its machinery.
    static void SetSystemSource(std::uint32_t (*source)());

    static Mode CurrentMode();
    static std::uint32_t Current();
    // The day of a daily race; empty in the other modes.
    static std::optional<CalendarDay> Day();
    // "seed 12345", or "daily 2027-01-05, seed 1498899764".
    static std::string Describe();
    // The query that opens this race in the page ("daily=2027-01-05", "seed=12345") and the
    // program's options that do ("--daily 2027-01-05", "--seed 12345").
    static std::string Query();
    static std::string Arguments();

    // Back to Unchanged with the start-up source (the harness between tests).
    static void Reset();

protected:
    void Awake() override;
};
