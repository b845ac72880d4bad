// Any bytes as a saved file. The loader must answer with the saved object or the fresh one,
// warning about anything it cannot use, and never crash, hang or ask for absurd memory. When it
// does accept the bytes, saving the object again and loading that must give it back unchanged.
//
// The stored type mixes what saves hold: numbers, a bool, strings, a list, a map and polymorphic
// pointers (a registered derived type, shared twice), a type that holds itself (nesting as deep as
// the bytes allow) and a list of elements far larger in memory than in the file.
#include "engine/services/NamedBinaryArchive.h"

#include "engine/core/LogCapture.h"
#include "engine/services/PersistentData.h"
#include "lib/utilities/SerializationUtility.h"

#include <cereal/types/map.hpp>
#include <cereal/types/memory.hpp>
#include <cereal/types/polymorphic.hpp>
#include <cereal/types/string.hpp>
#include <cereal/types/vector.hpp>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fuzz_save {

struct APart {
    virtual ~APart() = default;
    std::int32_t id = 0;
    template <class Archive>
    void serialize(Archive& ar) {
        ar(CEREAL_NVP(id));
    }
    virtual bool Equals(const APart& other) const { return id == other.id; }
};
struct Wheel : APart {
    double radius = 0;
    template <class Archive>
    void serialize(Archive& ar) {
        ar(cereal::base_class<APart>(this), CEREAL_NVP(radius));
    }
    bool Equals(const APart& other) const override {
        auto* w = dynamic_cast<const Wheel*>(&other);
        return w && APart::Equals(other) &&
               (w->radius == radius || (w->radius != w->radius && radius != radius));
    }
};

struct Node {
    std::int32_t v = 0;
    std::vector<Node> children;
    template <class Archive>
    void serialize(Archive& ar) {
        ar(CEREAL_NVP(v), CEREAL_NVP(children));
    }
    bool operator==(const Node&) const = default;
};

struct Big {
    std::array<char, 1024> pad{};
    std::uint8_t x = 0;
    template <class Archive>
    void serialize(Archive& ar) {
        ar(CEREAL_NVP(x));
    }
    bool operator==(const Big& o) const { return x == o.x; }
};

struct Save {
    std::uint8_t small = 0;
    std::int64_t big = 0;
    bool flag = false;
    std::string name = "fresh";
    std::vector<std::uint16_t> list;
    std::map<std::string, std::int32_t> table;
    std::vector<std::shared_ptr<APart>> parts;
    Node tree;
    std::vector<Big> bigs;
    template <class Archive>
    void serialize(Archive& ar) {
        ar(CEREAL_NVP(small), CEREAL_NVP(big), CEREAL_NVP(flag), CEREAL_NVP(name), CEREAL_NVP(list),
           CEREAL_NVP(table), CEREAL_NVP(parts), CEREAL_NVP(tree), CEREAL_NVP(bigs));
    }
    bool operator==(const Save& o) const {
        if (small != o.small || big != o.big || flag != o.flag || name != o.name || list != o.list ||
            table != o.table || parts.size() != o.parts.size() || !(tree == o.tree) || bigs != o.bigs)
            return false;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (!parts[i] != !o.parts[i]) return false;
            if (parts[i] && !parts[i]->Equals(*o.parts[i])) return false;
        }
        return true;
    }
};

} // namespace fuzz_save

CEREAL_REGISTER_TYPE(fuzz_save::Wheel)
CEREAL_REGISTER_POLYMORPHIC_RELATION(fuzz_save::APart, fuzz_save::Wheel)

using Brindle::Utilities::SerializationUtility;
using fuzz_save::Save;

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_save_loader: %s\n", what);
    std::abort();
}

Save Fresh() {
    Save s;
    s.name = "constructor";
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path folder = [] {
        auto f = std::filesystem::temp_directory_path() / "wordrace_fuzz_save_loader";
        std::filesystem::create_directories(f);
        Engine::PersistentData::SetPath(f.string());
        return f;
    }();
    Engine::LogCapture log;
    {
        std::FILE* file = std::fopen((folder / "input.sav").string().c_str(), "wb");
        if (!file) Fail("cannot write the input file");
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    const Save loaded = SerializationUtility::LoadFromPersistentDataPath<Save>("input.sav", Fresh);
    const bool warned = log.Count(Engine::LogLevel::Warning) > 0;
    if (warned) {
        if (!(loaded == Fresh())) Fail("a warning came with something else than the constructor's object");
        if (log.Count(Engine::LogLevel::Warning) != 1) Fail("more than one warning for one load");
        return 0;
    }
    // Accepted: it must survive its own round trip.
    SerializationUtility::SaveToPersistentDataPath("again.sav", loaded);
    const Save again = SerializationUtility::LoadFromPersistentDataPath<Save>("again.sav", Fresh);
    if (log.Count(Engine::LogLevel::Warning) != 0) Fail("a saved object did not load back");
    if (!(again == loaded)) Fail("a saved object came back different");
    return 0;
}
