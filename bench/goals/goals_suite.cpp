// The speed goals, each held against a peer or a limit measured in the same run, printed as one
// table (bench/README.md says how to read it). Times are CPU time of this thread; a figure is the
// median over repetitions that interleave the measured code with its peer, so a neighbour's load
// falls on both sides of a ratio alike. Allocations are counted inside the timed loops.
#include "GoalsRows.h"
#include "GoalsTable.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--parse-child") return Goals::ParseChild(argc, argv);
    int repetitions = 5;
    if (argc > 1) repetitions = std::max(1, std::atoi(argv[1]));
    Goals::SetSpikes(argc > 2 && std::string(argv[2]) == "--spikes");
    std::printf("goals suite: %d interleaved repetitions per figure, CPU time of this thread\n", repetitions);
    Goals::RaceRows(repetitions);
    Goals::EaseRows(repetitions);
    Goals::DictionaryRows(repetitions);
    Goals::ParseRows(repetitions);
    Goals::FrameRows(repetitions);
    Goals::PrintTable();
    return 0;
}
