/*
 * Collects the suite's result rows in memory and prints them at the end as a Markdown table with a
 * pass count. Rows arrive through Add or AddSkipped and keep their order of arrival; PrintTable
 * only reads them, so it has to run after the groups have added theirs. The clock and the sample
 * statistics used to produce the figures are here too. The row list and the spikes switch are
 * plain globals without a lock.
 */
#include "GoalsTable.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace Goals {

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Takes its own copy to sort, so the caller's samples keep their order. An even count averages the
// middle two: 1, 2, 4, 9 gives 3.
double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    // Adding 0.999999 before truncating rounds the rank up: the 50th percentile of 5 samples is
    // 2.5, so rank 3, index 2. A whole rank stays as it is.
    const auto rank = static_cast<std::size_t>(p / 100.0 * static_cast<double>(v.size()) + 0.999999);
    return v[std::min(v.size() - 1, rank == 0 ? 0 : rank - 1)];
}

namespace {

// An empty `notMeasured` marks a measured row, so AddSkipped needs a non-empty reason.
struct Entry {
    Row row;
    std::string notMeasured;
};
std::vector<Entry> g_rows;
bool g_spikes = false;

// 394395 -> "394,395".
std::string Grouped(double v) {
    std::string digits = std::to_string(static_cast<long long>(v + 0.5));
    // Works from the right, so an inserted comma never shifts a position still to come: 1234567
    // becomes 1234,567 and then 1,234,567.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

std::string Fmt(double v, const std::string& unit) {
    char buf[64];
    if (unit == "us")
        std::snprintf(buf, sizeof buf, "%.2f us", v);
    else if (unit == "ns")
        std::snprintf(buf, sizeof buf, "%.1f ns", v);
    else if (unit == "ms")
        std::snprintf(buf, sizeof buf, "%.0f ms", v);
    else if (unit == "B")
        return Grouped(v) + " B";
    else
        std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}

} // namespace

bool Spikes() {
    return g_spikes;
}

void SetSpikes(bool on) {
    g_spikes = on;
}

void Add(Row row) {
    g_rows.push_back({std::move(row), {}});
}

void AddSkipped(Row row, std::string why) {
    g_rows.push_back({std::move(row), std::move(why)});
}

void PrintTable() {
    std::printf(
        "\n| figure | measured | peer or limit | ratio | goal | result |\n|---|---|---|---|---|---|\n");
    int failed = 0, skipped = 0;
    for (const auto& [r, why] : g_rows) {
        if (!why.empty()) {
            std::printf("| %s | SKIPPED: %s | %s | - | %s | FAIL |\n", r.figure.c_str(), why.c_str(),
                        r.against.c_str(), r.goal.c_str());
            ++skipped;
            continue;
        }
        char ratio[32] = "-";
        // A peer of 0 means a fixed limit, so there is nothing to divide by and the dash stays.
        if (r.peer > 0.0) std::snprintf(ratio, sizeof ratio, "%.2f", r.measured / r.peer);
        const std::string peer = r.peer > 0.0 ? r.against + " " + Fmt(r.peer, r.unit) : r.against;
        // A row only shown beside the goals has no result.
        const bool shown = r.goal == "(shown)";
        std::printf("| %s | %s | %s | %s | %s | %s |\n", r.figure.c_str(), Fmt(r.measured, r.unit).c_str(),
                    peer.c_str(), ratio, r.goal.c_str(),
                    shown    ? "-"
                    : r.pass ? "pass"
                             : "FAIL");
        // Shown rows never count as failed, so they are among the passes in the total below.
        failed += r.pass || shown ? 0 : 1;
    }
    const int rows = static_cast<int>(g_rows.size());
    std::printf("\n%d of %d rows pass", rows - failed - skipped, rows);
    if (skipped > 0) std::printf(", %d of the failures SKIPPED", skipped);
    std::printf("\n");
}

} // namespace Goals
