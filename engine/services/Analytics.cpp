/*
 * Turns each game event into a Call and hands it to the installed sink or, without one, appends it
 * as a JSON line in the background. The time is read when the line is built, so a Call given to a
 * sink carries none.
 */
#include "engine/services/Analytics.h"

#include "engine/services/PersistentData.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace Engine {

namespace {
Analytics::Sink g_sink;

void Send(const Analytics::Call& call) {
    if (g_sink) {
        g_sink(call);
        return;
    }
    PersistentData::AppendLineInBackground("analytics.jsonl", Analytics::ToJsonLine(call));
}
} // namespace

std::string Analytics::ToJsonLine(const Call& call) {
    char time[32];
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
#if defined(_WIN32)
    gmtime_s(&utc, &now);
#else
    gmtime_r(&now, &utc);
#endif
    std::strftime(time, sizeof time, "%Y-%m-%dT%H:%M:%SZ", &utc);
    char line[160];
    if (call.kind == Call::Kind::GameStarted) {
        // Without a level the key is left out rather than written as null.
        if (call.level) {
            std::snprintf(line, sizeof line, "{\"event\":\"game_started\",\"time\":\"%s\",\"level\":%d}",
                          time, *call.level);
        } else {
            std::snprintf(line, sizeof line, "{\"event\":\"game_started\",\"time\":\"%s\"}", time);
        }
    } else {
        // JSON has no NaN or infinity, which %g would print as nan or inf, so a non-finite score
        // is written as 0.
        const double score = std::isfinite(call.score) ? static_cast<double>(call.score) : 0.0;
        std::snprintf(line, sizeof line,
                      "{\"event\":\"game_finished\",\"time\":\"%s\",\"completed\":%s,\"score\":%g}", time,
                      call.completed ? "true" : "false", score);
    }
    return line;
}

void Analytics::GameStarted(std::optional<int> level) {
    Call call{Call::Kind::GameStarted, level};
    Send(call);
}

void Analytics::GameFinished(bool completed, float score) {
    Call call{Call::Kind::GameFinished, std::nullopt, completed, score};
    Send(call);
}

void Analytics::SetSink(Sink sink) {
    g_sink = std::move(sink);
}

} // namespace Engine
