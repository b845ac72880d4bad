#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

// Tells the analytics service when a game starts and finishes. By default each call becomes one
// JSON object on a line of analytics.jsonl in the persistent data folder; tests install a recorder.
class Analytics {
public:
    struct Call {
        enum class Kind { GameStarted, GameFinished } kind;
        std::optional<int> level; // GameStarted
        bool completed = false;   // GameFinished
        float score = 0.0f;       // GameFinished
    };
    using Sink = std::function<void(const Call&)>;

    static void GameStarted(std::optional<int> level = std::nullopt);
    static void GameFinished(bool completed, float score);

    // Replaces where calls go; an empty sink restores the file.
    static void SetSink(Sink sink);
    // The line a call becomes in the file.
    static std::string ToJsonLine(const Call& call);
};

} // namespace Engine
