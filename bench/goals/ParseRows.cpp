// The dictionary's parse of a whole word list against a bare tokenizer over the same bytes and
// against Python's set(re.findall(...)), run both by an interpreter embedded in this program and by
// the standalone `python3 -c` (its start-up, timed on an empty file, subtracted). Two lists: the
// shipped checking list and SCOWL 95 (a row says SKIPPED without the scowl package). Then lists of
// 1, 10 and 100 MB of distinct random words, cold only, for a parse that grows with the list.
//
// Cold: each repetition starts this program again (`--parse-child`), so the parse writes into
// pages the process has never touched, as at the game's start; the tokenizer is timed in the same
// child, over the same bytes, just before. Python's cold run is a fresh interpreter in a child of
// its own. Warm: the same work again and again in this process, the parse waking a fresh copy of
// a dictionary each time. The child also counts the parse's allocations, the bytes it asks for,
// and its peak of resident memory (the high-water mark, reset just before the parse).
#include "GoalsRows.h"
#include "GoalsTable.h"
#include "bench/ScowlList.h"

#include "game/GameTypes.h"
#include "game/words/Dictionary.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/testing/alloc/AllocationCounter.h"

#include <Python.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace Goals {
namespace {

// The same words the dictionary takes (2 to 8 ASCII letters between non-letters), so the set
// Python builds is the dictionary's set.
const char* const PYTHON_SETUP = "import re\n"
                                 "pattern = re.compile(rb'(?<![A-Za-z])[A-Za-z]{2,8}(?![A-Za-z])')\n";
const char* const PYTHON_PARSE = "words = set(pattern.findall(data))\n";

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The floor any parse pays: every byte looked at once, each run of letters found, nothing kept.
std::size_t CountRuns(const std::string& bytes) {
    std::size_t runs = 0;
    const char* const end = bytes.data() + bytes.size();
    const char* run = bytes.data();
    for (const char* c = run; c != end; ++c) {
        if (IsAsciiLetter(*c)) continue;
        runs += c != run;
        run = c + 1;
    }
    return runs + (end != run);
}

std::size_t g_sink = 0;

double MicrosOf(double seconds) {
    return seconds * 1e6;
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A kB figure of /proc/self/status ("VmRSS", "VmHWM"), in bytes; -1 when it cannot be read.
long long StatusBytes(const char* key) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key, 0) == 0 && line[std::strlen(key)] == ':')
            return std::atoll(line.c_str() + std::strlen(key) + 1) * 1024;
    return -1;
}

// Python with `data` bound to the list's bytes and the pattern compiled.
void StartPython(const std::string& bytes) {
    Py_InitializeEx(0);
    PyRun_SimpleString(PYTHON_SETUP);
    PyObject* data = PyBytes_FromStringAndSize(bytes.data(), static_cast<Py_ssize_t>(bytes.size()));
    PyObject_SetAttrString(PyImport_AddModule("__main__"), "data", data);
    Py_DECREF(data);
}

// Seconds of one set(re.findall(...)) and the size of the set.
double TimePython(std::size_t& distinct) {
    const double t0 = ThreadSeconds();
    PyRun_SimpleString(PYTHON_PARSE);
    const double seconds = ThreadSeconds() - t0;
    PyObject* words = PyObject_GetAttrString(PyImport_AddModule("__main__"), "words");
    distinct = words ? static_cast<std::size_t>(PySet_Size(words)) : 0;
    Py_XDECREF(words);
    return seconds;
}

// A harness holding one inactive dictionary over `bytes`, to be woken (or copied and woken).
struct Stage {
    explicit Stage(const std::string& bytes) {
        RegisterGameTypes();
        Engine::AssetDatabase::AddVirtualFile("words/goals_parse.txt", bytes);
        h.LoadSceneText(R"({"objects": [{"name": "Parse", "active": false, "components": [
            {"type": "Dictionary", "_words": {"asset": "words/goals_parse.txt"}}]}]})");
        for (Dictionary* d : Engine::Object::FindObjectsOfType<Dictionary>(true))
            if (d->name() == "Parse") dictionary = &d->gameObject();
    }
    Engine::Harness h;
    Engine::GameObject* dictionary = nullptr;
};

struct Cold {
    double tokenizer = 0, parse = 0;
    double allocations = 0, bytesAsked = 0, residentPeak = 0;
    std::size_t distinct = 0;
};

// Runs `argv` and reads what it prints; `cpuSeconds`, when given, gets the child's CPU time (user
// and system, all its threads).
std::string RunProgram(std::vector<std::string> args, double* cpuSeconds = nullptr) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string out;
    char buffer[256];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    if (spawned != 0) return {};
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    if (cpuSeconds)
        *cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    return out;
}

// Runs this program as `--parse-child MODE PATH` and reads the one line it prints.
std::string RunChild(const char* mode, const std::string& path) {
    return RunProgram({"/proc/self/exe", "--parse-child", mode, path});
}

// The standalone interpreter on the same pattern: CPU seconds of `python3 -c` over the file at
// `path`, the set's size in `distinct`; -1 when it did not run.
double StandalonePython(const std::string& path, std::size_t& distinct) {
    const std::string script = std::string("import sys\n") + PYTHON_SETUP +
                               "data = open(sys.argv[1], 'rb').read()\n" + PYTHON_PARSE +
                               "print(len(words))\n";
    double seconds = -1;
    const std::string out = RunProgram({"python3", "-c", script, path}, &seconds);
    return std::sscanf(out.c_str(), "%zu", &distinct) == 1 ? seconds : -1;
}

// A temporary file holding `bytes`, removed with the object; `path` is empty when it could not
// be written.
struct TempFile {
    explicit TempFile(const std::string& bytes) {
        char name[] = "/tmp/goals_parse_XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0) return;
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        close(fd);
        if (done == bytes.size())
            path = name;
        else
            unlink(name);
    }
    ~TempFile() {
        if (!path.empty()) unlink(path.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    std::string path;
};

// One cold parse in a fresh child; false when the child did not answer.
bool ColdParse(const std::string& path, Cold& c) {
    const std::string line = RunChild("dictionary", path);
    return std::sscanf(line.c_str(), "%lf %lf %lf %lf %lf %zu", &c.tokenizer, &c.parse, &c.allocations,
                       &c.bytesAsked, &c.residentPeak, &c.distinct) == 6;
}

void MemoryRows(const std::string& label, double resident, double asked, double file, bool agree) {
    Add({"parse peak resident bytes, " + label, "file bytes", resident, file, "", "<= 2.5x",
         agree && resident <= 2.5 * file});
    Add({"parse heap bytes asked, " + label, "file bytes", asked, file, "", "<= 2.5x",
         agree && asked <= 2.5 * file});
}

// `megabytes` of distinct words of 3 to 8 random lower-case letters, one a line; `count` gets how
// many. Word k of a length is the k-th value of a fixed permutation of that length's 26^n
// spellings, so no word repeats without a set to check; a length whose spellings run out passes
// its draws to the next.
std::string RandomWords(std::size_t megabytes, std::size_t& count) {
    std::mt19937_64 random(megabytes);
    std::uint64_t used[9] = {}, spellings[9] = {};
    for (std::size_t n = 3, s = 26 * 26 * 26; n <= 8; ++n, s *= 26)
        spellings[n] = s;
    std::string text;
    text.reserve(megabytes << 20);
    count = 0;
    char word[9];
    while (text.size() + 9 <= megabytes << 20) {
        std::size_t n = 3 + random() % 6;
        while (used[n] == spellings[n])
            ++n;
        // A multiplier prime to 2 and 13 permutes the residues modulo 26^n.
        __extension__ using Wide = unsigned __int128;
        const Wide scrambled = static_cast<Wide>(used[n]++) * (0x9e3779b97f4a7c15ull % spellings[n]);
        std::uint64_t v = static_cast<std::uint64_t>(scrambled % spellings[n]);
        for (std::size_t i = 0; i < n; ++i, v /= 26)
            word[i] = static_cast<char>('a' + v % 26);
        word[n] = '\n';
        text.append(word, n + 1);
        ++count;
    }
    return text;
}

// A generated list, cold only: the parse against the tokenizer over the same bytes, and its memory.
void ParseGenerated(std::size_t megabytes, int repetitions) {
    const std::string label = "random words of 3-8 letters, " + std::to_string(megabytes) + " MB";
    std::size_t count = 0;
    const std::string bytes = RandomWords(megabytes, count);
    const TempFile file(bytes);
    std::vector<double> tokenizer, parse, allocations, asked, resident;
    bool agree = !file.path.empty();
    for (int r = 0; r < repetitions && agree; ++r) {
        Cold c;
        agree = ColdParse(file.path, c) && c.distinct == count;
        tokenizer.push_back(c.tokenizer);
        parse.push_back(c.parse);
        asked.push_back(c.bytesAsked);
        resident.push_back(c.residentPeak);
    }
    const double ct = Median(tokenizer), cp = Median(parse);
    Add({"parse cold (fresh pages), " + label, "tokenizer", cp, ct, "us", "<= 3x", agree && cp <= 3 * ct});
    MemoryRows(label, Median(resident), Median(asked), static_cast<double>(bytes.size()), agree);
    if (!agree)
        std::printf("  %s: the child did not answer, or did not find the %zu words\n", label.c_str(), count);
}

void ParseAgainstPeers(const std::string& label, const std::string& bytes, int repetitions) {
    // The children read the list from a file of their own.
    const TempFile list(bytes), empty("");
    if (list.path.empty() || empty.path.empty()) {
        std::printf("  %s: could not write the list for the child processes, skipped\n", label.c_str());
        return;
    }

    std::vector<double> coldTokenizer, coldParse, coldPython, standalone, allocations, asked, resident;
    std::size_t coldDistinct = 0, pythonDistinct = 0, standaloneDistinct = 0, none = 0;
    bool childrenAnswered = true;
    for (int r = 0; r < repetitions; ++r) {
        Cold c;
        if (!ColdParse(list.path, c)) {
            childrenAnswered = false;
            continue;
        }
        coldTokenizer.push_back(c.tokenizer);
        coldParse.push_back(c.parse);
        allocations.push_back(c.allocations);
        asked.push_back(c.bytesAsked);
        resident.push_back(c.residentPeak);
        coldDistinct = c.distinct;
        double python = 0;
        if (std::sscanf(RunChild("python", list.path).c_str(), "%lf %zu", &python, &pythonDistinct) != 2) {
            childrenAnswered = false;
            continue;
        }
        coldPython.push_back(python);
        // The interpreter's start-up and exit, timed on an empty file, are not the parse's work.
        const double whole = StandalonePython(list.path, standaloneDistinct);
        const double startUp = StandalonePython(empty.path, none);
        if (whole < 0 || startUp < 0) {
            childrenAnswered = false;
            continue;
        }
        standalone.push_back(MicrosOf(whole - startUp));
    }

    // Warm, in this process: the tokenizer, a fresh dictionary's wake and Python, in turn.
    std::vector<double> warmTokenizer, warmParse, warmPython;
    std::size_t warmDistinct = 0;
    {
        Stage stage(bytes);
        StartPython(bytes);
        std::size_t distinct = 0;
        TimePython(distinct); // the first run makes the interpreter's memory warm
        for (int r = 0; r < repetitions + 1; ++r) {
            g_sink += CountRuns(bytes); // both timed parts start with the bytes in the caches
            double t0 = ThreadSeconds();
            g_sink += CountRuns(bytes);
            const double tokenizer = ThreadSeconds() - t0;
            Engine::GameObject* copy = Engine::Object::Instantiate(*stage.dictionary);
            t0 = ThreadSeconds();
            copy->SetActive(true);
            // A long list is read at its first question, not as it wakes: the question is timed.
            warmDistinct = copy->GetComponent<Dictionary>()->DistinctCount();
            const double parse = ThreadSeconds() - t0;
            Engine::Object::DestroyImmediate(copy);
            const double python = TimePython(distinct);
            if (r == 0) continue; // the first copy's wake fills the allocator's free lists
            warmTokenizer.push_back(MicrosOf(tokenizer));
            warmParse.push_back(MicrosOf(parse));
            warmPython.push_back(MicrosOf(python));
        }
        Py_FinalizeEx();
    }

    const bool agree = childrenAnswered && coldDistinct == warmDistinct && pythonDistinct == warmDistinct &&
                       standaloneDistinct == warmDistinct;
    const double file = static_cast<double>(bytes.size());
    const double ct = Median(coldTokenizer), cp = Median(coldParse), cy = Median(coldPython);
    const double wt = Median(warmTokenizer), wp = Median(warmParse), wy = Median(warmPython);
    Add({"parse cold (fresh pages), " + label, "tokenizer", cp, ct, "us", "<= 2.86x (0.35 of its speed)",
         agree && cp * 0.35 <= ct});
    Add({"parse warm, " + label, "tokenizer", wp, wt, "us", "<= 2.0x (0.5 of its speed)",
         agree && wp * 0.5 <= wt});
    Add({"parse cold, " + label, "Python set(re.findall) embedded, cold", cp, cy, "us", "<= 0.2x (5x faster)",
         agree && cp * 5 <= cy});
    const double sy = Median(standalone);
    Add({"parse cold, " + label, "python3 -c set(re.findall), start-up subtracted", cp, sy, "us",
         "<= 0.2x (5x faster)", agree && cp * 5 <= sy});
    Add({"parse warm, " + label, "Python set(re.findall) embedded, warm", wp, wy, "us", "(shown)", agree});
    Add({"parse allocations, " + label, "limit", Median(allocations), 0.0, "", "<= 200",
         agree && Median(allocations) <= 200});
    MemoryRows(label, Median(resident), Median(asked), file, agree);
    if (!agree)
        std::printf(
            "  %s: the children did not answer, or the word counts differ (cold %zu, warm %zu, Python %zu)\n",
            label.c_str(), coldDistinct, warmDistinct, pythonDistinct);
}

} // namespace

int ParseChild(int argc, char** argv) {
    if (argc < 4) return 2;
    const std::string mode = argv[2];
    const std::string bytes = ReadWhole(argv[3]);
    if (mode == "python") {
        StartPython(bytes);
        std::size_t distinct = 0;
        const double seconds = TimePython(distinct);
        std::printf("%.3f %zu\n", MicrosOf(seconds), distinct);
        Py_FinalizeEx();
        return 0;
    }
    Stage stage(bytes);
    if (!stage.dictionary) return 3;
    g_sink += CountRuns(bytes);
    double t0 = ThreadSeconds();
    g_sink += CountRuns(bytes);
    const double tokenizer = ThreadSeconds() - t0;
    // Writing 5 resets the high-water mark to what is resident now.
    { std::ofstream("/proc/self/clear_refs") << "5"; }
    const long long before = StatusBytes("VmRSS");
    Engine::AllocationCounter::Scope scope;
    t0 = ThreadSeconds();
    stage.dictionary->SetActive(true);
    // A long list is read at its first question, not as it wakes: the question is timed.
    const std::size_t distinct = stage.dictionary->GetComponent<Dictionary>()->DistinctCount();
    const double parse = ThreadSeconds() - t0;
    const std::uint64_t allocations = scope.Allocations(), asked = scope.Bytes();
    const long long peak = StatusBytes("VmHWM");
    std::printf("%.3f %.3f %llu %llu %lld %zu\n", MicrosOf(tokenizer), MicrosOf(parse),
                static_cast<unsigned long long>(allocations), static_cast<unsigned long long>(asked),
                before < 0 || peak < 0 ? -1 : peak - before, distinct);
    return 0;
}

void ParseRows(int repetitions) {
    ParseAgainstPeers("checking list", Engine::AssetDatabase::ReadFile("words/check.txt"), repetitions);
    const std::string scowl = Bench::ScowlList();
    if (scowl.empty())
        AddSkipped({"parse, SCOWL 95", "tokenizer, Python, file bytes", 0, 0, "", "all its rows", false},
                   "no SCOWL lists (tools/setup-deps.sh bench installs scowl)");
    else
        ParseAgainstPeers("SCOWL 95", scowl, repetitions);
    for (const std::size_t megabytes : {1, 10, 100})
        ParseGenerated(megabytes, repetitions);
}

} // namespace Goals
