// The SCOWL word lists as one list, for the benchmarks that measure the dictionary at its largest.
#pragma once

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace Bench {

// The union of the SCOWL english-* and american-* lists up to size 95, one word a line; "" when
// the package is absent.
inline std::string ScowlList() {
    namespace fs = std::filesystem;
    std::error_code error;
    const char* const dir = "/usr/share/dict/scowl";
    if (!fs::is_directory(dir, error)) return {};
    std::set<std::string> words;
    for (const auto& entry : fs::directory_iterator(dir, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("english-", 0) != 0 && name.rfind("american-", 0) != 0) continue;
        const std::string level = name.substr(name.rfind('.') + 1);
        if (level.empty() || level.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(level) > 95)
            continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) words.insert(line);
    }
    std::string text;
    for (const std::string& w : words)
        text += w + '\n';
    return text;
}

} // namespace Bench
