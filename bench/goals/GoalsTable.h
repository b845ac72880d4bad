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
// A row where nothing could be measured (a build that is absent, say): `why` stands in the
// measured column, and the row counts neither as a pass nor as a failure.
void AddNotMeasured(Row row, std::string why);
void PrintTable();

// `goals_suite N --spikes`: the race rows also list frames over 20 us or allocating.
bool Spikes();
void SetSpikes(bool on);

} // namespace Goals
