// Start-up of the real program: the built wordrace is started offscreen for one frame, as a new
// player's first launch (an empty data folder each time), and timed on the wall clock from the
// spawn until it has drawn that frame and exited. Its exit is counted too, so the figure is an
// upper bound of the time to the first frame.
#include "GoalsRows.h"
#include "GoalsTable.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace Goals {
namespace {

// One run; the seconds it took on the wall clock, or a negative number when it could not start or
// failed. `cpuSeconds` gets the process's user and system time, all its threads together.
double TimedRun(const std::string& program, const std::filesystem::path& dataFolder, double& cpuSeconds,
                std::string& error) {
    std::vector<std::string> args = {program, "--offscreen", "--frames", "1"};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "WORDRACE_DATA=", 14) != 0) envStrings.emplace_back(*e);
    }
    envStrings.push_back("WORDRACE_DATA=" + dataFolder.string());
    std::vector<char*> envp;
    for (std::string& e : envStrings)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        error = "cannot start " + program + ": " + std::strerror(spawned);
        return -1.0;
    }
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            error = std::string("waiting for the program: ") + std::strerror(errno);
            return -1.0;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto toSeconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    cpuSeconds = toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = program + " --offscreen --frames 1 failed (status " + std::to_string(status) + ")";
        return -1.0;
    }
    return seconds;
}

} // namespace

void StartupRows(int repetitions) {
    const std::string program = WORDRACE_GAME_PROGRAM;
    const std::string figure = "start-up to first frame, offscreen 540 x 960 (exit included)";
    if (!std::filesystem::exists(program)) {
        AddSkipped({figure, "limit 300 ms", 0.0, 0.0, "ms", "<= 300 ms", false},
                   "not built (" + program + ")");
        return;
    }
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::temp_directory_path(ec) / ("goals-startup-" + std::to_string(getpid()));
    std::vector<double> times, cpuTimes;
    std::string error;
    // The first run warms the file cache and is not counted.
    const int runs = std::max(repetitions, 5) + 1;
    for (int r = 0; r < runs && error.empty(); ++r) {
        const std::filesystem::path data = base / std::to_string(r);
        std::filesystem::create_directories(data, ec);
        double cpu = 0.0;
        const double seconds = TimedRun(program, data, cpu, error);
        if (seconds >= 0.0 && r > 0) {
            times.push_back(seconds);
            cpuTimes.push_back(cpu);
        }
    }
    std::filesystem::remove_all(base, ec);
    if (!error.empty() || times.empty()) {
        Add({figure, error, 0.0, 0.0, "", "<= 300 ms", false});
        return;
    }
    const double ms = Median(times) * 1e3;
    Add({figure, "limit 300 ms", ms, 0.0, "ms", "<= 300 ms", ms <= 300.0});
    // Beside the wall clock, which a loaded machine stretches: the work the run itself did.
    Add({"start-up to first frame, CPU time of the process (user + system)", "-", Median(cpuTimes) * 1e3, 0.0,
         "ms", "(shown)", true});
}

} // namespace Goals
