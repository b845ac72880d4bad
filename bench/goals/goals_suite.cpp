// The speed goals, each held against a peer or a limit measured in the same run, printed as one
// table (bench/README.md says how to read it). Times are CPU time of this thread; a figure is the
// median over repetitions that interleave the measured code with its peer, so a neighbour's load
// falls on both sides of a ratio alike. Allocations are counted inside the timed loops.
//
// goals_suite [repetitions] [--spikes] [--only group,group...]: the groups are race, ease,
// dictionary, frame, tween, scale, size and startup; all of them when --only is not given.
#include "GoalsRows.h"
#include "GoalsTable.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--parse-child") return Goals::ParseChild(argc, argv);
    int repetitions = 5;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--spikes") {
            Goals::SetSpikes(true);
        } else if (arg == "--only" && i + 1 < argc) {
            only = "," + std::string(argv[++i]) + ",";
        } else if (i == 1) {
            repetitions = std::max(1, std::atoi(argv[i]));
        } else {
            std::fprintf(stderr, "usage: goals_suite [repetitions] [--spikes] [--only group,...]\n");
            return 2;
        }
    }
    const auto wanted = [&](const char* group) {
        return only.empty() || only.find("," + std::string(group) + ",") != std::string::npos;
    };
    std::printf("goals suite: %d interleaved repetitions per figure, CPU time of this thread\n", repetitions);
    if (wanted("race")) Goals::RaceRows(repetitions);
    if (wanted("ease")) Goals::EaseRows(repetitions);
    if (wanted("dictionary")) Goals::DictionaryRows(repetitions);
    if (wanted("parse")) Goals::ParseRows(repetitions);
    if (wanted("frame")) Goals::FrameRows(repetitions);
    if (wanted("tween")) Goals::TweenRows(repetitions);
    if (wanted("scale")) Goals::ScaleRows(repetitions);
    if (wanted("size")) Goals::BuildSizeRows();
    if (wanted("startup")) Goals::StartupRows(repetitions);
    Goals::PrintTable();
    return 0;
}
