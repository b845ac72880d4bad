// The goals table every row of the suite writes into, and the timing helpers the rows share.
#pragma once

#include <string>
#include <vector>

namespace Goals {

// CPU time of the calling thread, so time the scheduler gives other processes is not counted.
double ThreadSeconds();

double Median(std::vector<double> v);

// Nearest-rank percentile of an unsorted sample.
double Percentile(std::vector<double> v, double p);

struct Row {
    std::string figure;
    std::string against;
    double measured = 0.0;
    double peer = 0.0; // 0: a fixed limit
    std::string unit;
    std::string goal;
    bool pass = false;
};

void Add(Row row);
// A row that could not run (a build or a peer that is absent, say): it prints as SKIPPED with
// `why`, and counts as a failure, so that a missing row cannot pass for a met goal.
void AddSkipped(Row row, std::string why);
void PrintTable();

// `goals_suite N --spikes`: the race rows also list frames over 20 us or allocating.
bool Spikes();
void SetSpikes(bool on);

} // namespace Goals
