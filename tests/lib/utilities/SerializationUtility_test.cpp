/*
 * Checks that objects saved to a data folder come back equal, and that damaged files, failed
 * writes and unsuitable names are handled without losing data. Tests either save through the
 * utility or build and edit the bytes by hand, then load with a function that makes a recognisable
 * object. Getting that object back together with one warning shows that the load was refused,
 * while a refused save throws instead. The folder path, the rename hook and the write listener
 * outlive a single fixture object, so the path is set before each test and the other two are
 * cleared after use.
 */
#include "engine/services/NamedBinaryArchive.h" // before cereal's polymorphic registration

#include "lib/utilities/SerializationUtility.h"

#include "engine/core/LogCapture.h"
#include "engine/services/AtomicFile.h"
#include "engine/services/PersistentData.h"
#include "engine/testing/alloc/AllocationCounter.h"

#include <cereal/types/map.hpp>
#include <cereal/types/memory.hpp>
#include <cereal/types/polymorphic.hpp>
#include <cereal/types/string.hpp>
#include <cereal/types/vector.hpp>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using Brindle::Utilities::SerializationUtility;
using Engine::LogLevel;
namespace fs = std::filesystem;

namespace save_test {

struct Settings {
    int level = 1;
    float volume = 0.5f;
    bool music = true;
    std::string player = "new";
    std::vector<int> scores;
    // Compares all the fields, floats exactly, so one EXPECT_EQ covers a whole round trip.
    bool operator==(const Settings&) const = default;
    template <class Archive>
    void serialize(Archive& ar) {
        // The field names go into the file, and tests search the bytes for "volume", "music" and
        // "player", so renaming a field breaks them. The scores stay last so that cutting off the
        // end of a file damages the list of numbers.
        ar(CEREAL_NVP(level), CEREAL_NVP(volume), CEREAL_NVP(music), CEREAL_NVP(player), CEREAL_NVP(scores));
    }
};

struct AShape {
    virtual ~AShape() = default;
    virtual float Area() const = 0;
    // Empty, but needed: the derived types pass their base part to the archive through
    // cereal::base_class, and cereal requires a serialization function for it.
    template <class Archive>
    void serialize(Archive&) {}
};
struct Circle : AShape {
    float radius = 0;
    // Using 3 as the factor keeps the area exact in float, so radius 2 can be compared with 12 by
    // plain equality.
    float Area() const override { return 3.0f * radius * radius; }
    template <class Archive>
    void serialize(Archive& ar) {
        ar(cereal::base_class<AShape>(this), CEREAL_NVP(radius));
    }
};
struct Square : AShape {
    float side = 0;
    float Area() const override { return side * side; }
    template <class Archive>
    void serialize(Archive& ar) {
        ar(cereal::base_class<AShape>(this), CEREAL_NVP(side));
    }
};
struct Drawing {
    std::string title;
    std::vector<std::shared_ptr<AShape>> shapes;
    template <class Archive>
    void serialize(Archive& ar) {
        ar(CEREAL_NVP(title), CEREAL_NVP(shapes));
    }
};

// Serializing a negative one fails half-way, as a type with an unsupported member would.
struct Refuses {
    int value = 0;
    template <class Archive>
    void save(Archive& ar) const {
        // The value is already in the archive when the check below throws, so the failure comes
        // with output half made. Only saving checks the sign, which is why save and load are
        // separate functions.
        ar(CEREAL_NVP(value));
        if (value < 0) throw std::runtime_error("cannot serialize a negative Refuses");
    }
    template <class Archive>
    void load(Archive& ar) {
        ar(CEREAL_NVP(value));
    }
};

// A type that holds itself: a file can nest it as deep as its bytes allow.
struct Node {
    int v = 0;
    std::vector<Node> children;
    template <class Archive>
    void serialize(Archive& ar) {
        ar(CEREAL_NVP(v), CEREAL_NVP(children));
    }
};

// Large in memory, a few bytes in a file.
struct Big {
    // The pad is never serialized. One element takes over 1 KB in memory but 13 bytes in the file:
    // 8 for the length of the name, 1 for "x" and 4 for the number.
    std::array<char, 1024> pad{};
    std::int32_t x = 0;
    template <class Archive>
    void serialize(Archive& ar) {
        ar(CEREAL_NVP(x));
    }
};
struct Bigs {
    // cereal sizes a vector from the stored count before it reads the elements, so a false count
    // alone could claim a great deal of memory.
    std::vector<Big> items;
    template <class Archive>
    void serialize(Archive& ar) {
        ar(CEREAL_NVP(items));
    }
};
struct BigMap {
    std::map<std::int32_t, Big> items;
    template <class Archive>
    void serialize(Archive& ar) {
        ar(CEREAL_NVP(items));
    }
};
struct Names {
    std::vector<std::string> names;
    template <class Archive>
    void serialize(Archive& ar) {
        ar(CEREAL_NVP(names));
    }
};

} // namespace save_test

// Saving through a pointer to AShape writes the registered name of the real type, and loading uses
// that name to choose the class to build. Without these lines cereal throws for both shapes.
CEREAL_REGISTER_TYPE(save_test::Circle)
CEREAL_REGISTER_TYPE(save_test::Square)

using namespace save_test;

namespace {

// Gives each test its own data folder and log capture, with helpers that read and write files
// directly, past the utility under test.
class SerializationTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name is part of the path, so two different tests never work in the same
        // folder.
        folder = fs::temp_directory_path() / (std::string("wordrace_saves_") + info->name());
        // Removes what an interrupted earlier run may have left. SetUp itself does not create the
        // folder again, so the first save or WriteRaw has to cope with its absence.
        fs::remove_all(folder);
        Engine::PersistentData::SetPath(folder.string());
    }
    void TearDown() override {
        // The hook is static and would otherwise still be in force for the next test.
        Engine::AtomicFile::beforeRename = nullptr;
        fs::remove_all(folder);
    }
    void WriteRaw(const std::string& name, const std::string& bytes) {
        // Some tests write raw bytes before any save has made the folder.
        fs::create_directories(folder);
        // Binary mode keeps the bytes exactly as given. The stream is a temporary, so the file is
        // flushed and closed by the end of this statement.
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    std::string ReadRaw(const std::string& name) {
        std::ifstream in(folder / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // A file that starts like ours but with format version 9.
    static std::string OtherVersion() {
        // The mark is followed by a field laid out like any other: an 8-byte length of 7, the name
        // "version", then the number 9 in 4 bytes, low byte first. The explicit lengths 8 and 4
        // are needed because a plain literal would stop at its first zero byte.
        std::string bytes = "WRSV";
        bytes += std::string("\x07\0\0\0\0\0\0\0", 8) + "version" + std::string("\x09\0\0\0", 4);
        return bytes;
    }
    static Settings Sentinel() {
        Settings s;
        // -7 is neither the default level 1 nor the saved level 12, so this object can only have
        // come from the function passed to the load.
        s.level = -7;
        return s;
    }
    static Settings Saved() {
        // Every field differs from its default, so a field that was skipped on saving or loading
        // shows up in the comparison. 0.25 is exact in float.
        Settings s;
        s.level = 12;
        s.volume = 0.25f;
        s.music = false;
        s.player = "Ada";
        s.scores = {3, 1, 4, 1, 5};
        return s;
    }

    fs::path folder;
    // gtest builds a new fixture object for each test. Tests that go through several cases call
    // Clear between them so that each count covers one load.
    Engine::LogCapture log;
};

// A temporary file of a save of `name` in the folder (its name carries the writer's process).
bool HasTemporary(const fs::path& folder, const std::string& name) {
    // The iterator throws if the folder does not exist, so call this after a save. Searching
    // backwards from position 0 can match only at the start of the name, which makes it a prefix
    // test.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind(name + ".tmp", 0) == 0) return true;
    return false;
}

TEST_F(SerializationTest, SaveThenLoadGivesAnEqualObjectAndNeverSavedGivesTheConstructorsSilently) {
    // Nothing has been saved yet. With a function the load returns that function's object, without
    // one a default-constructed object, and neither counts as a problem worth a warning.
    EXPECT_EQ(SerializationUtility::LoadFromPersistentDataPath<Settings>("settings.sav", Sentinel),
              Sentinel());
    EXPECT_EQ(SerializationUtility::LoadFromPersistentDataPath<Settings>("settings.sav"), Settings());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    SerializationUtility::SaveToPersistentDataPath("settings.sav", Saved());
    EXPECT_EQ(SerializationUtility::LoadFromPersistentDataPath<Settings>("settings.sav", Sentinel), Saved());
    // A shorter object over a longer one.
    SerializationUtility::SaveToPersistentDataPath("settings.sav", Settings());
    // "Ada" and "new" are equally long, so the second file is shorter by the five scores, 20
    // bytes. If the old tail stayed behind, the load would be refused for trailing bytes.
    EXPECT_EQ(SerializationUtility::LoadFromPersistentDataPath<Settings>("settings.sav", Sentinel),
              Settings());
    // Field names are in the file beside their values.
    EXPECT_NE(ReadRaw("settings.sav").find("player"), std::string::npos);
    // A finished save has renamed its temporary file, so none may remain.
    EXPECT_FALSE(HasTemporary(folder, "settings.sav"));
    // A subfolder of the data folder is made when needed.
    SerializationUtility::SaveToPersistentDataPath("slots/one.sav", Saved());
    EXPECT_EQ(SerializationUtility::LoadFromPersistentDataPath<Settings>("slots/one.sav", Sentinel), Saved());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.Dump();
}

TEST_F(SerializationTest, PolymorphicObjectsComeBackWithTheirTypes) {
    Drawing drawing;
    drawing.title = "two shapes";
    auto circle = std::make_shared<Circle>();
    circle->radius = 2;
    auto square = std::make_shared<Square>();
    square->side = 3;
    drawing.shapes = {circle, square, circle}; // shared: loaded as one object, twice
    SerializationUtility::SaveToPersistentDataPath("drawing.sav", drawing);
    const Drawing loaded = SerializationUtility::LoadFromPersistentDataPath<Drawing>("drawing.sav");
    EXPECT_EQ(loaded.title, "two shapes");
    ASSERT_EQ(loaded.shapes.size(), 3u);
    // dynamic_cast gives null for a null pointer as well as for a wrong type, so these checks also
    // protect the Area calls below.
    ASSERT_NE(dynamic_cast<const Circle*>(loaded.shapes[0].get()), nullptr);
    ASSERT_NE(dynamic_cast<const Square*>(loaded.shapes[1].get()), nullptr);
    EXPECT_EQ(loaded.shapes[0]->Area(), 12.0f);
    EXPECT_EQ(loaded.shapes[1]->Area(), 9.0f);
    // Compares pointers, not areas: the circle was saved twice through one shared_ptr and must
    // come back as one object.
    EXPECT_EQ(loaded.shapes[2], loaded.shapes[0]);
    // The root may be the polymorphic pointer itself.
    std::shared_ptr<AShape> one = square;
    SerializationUtility::SaveToPersistentDataPath("shape.sav", one);
    auto back = SerializationUtility::LoadFromPersistentDataPath<std::shared_ptr<AShape>>("shape.sav");
    ASSERT_NE(dynamic_cast<const Square*>(back.get()), nullptr);
    EXPECT_EQ(back->Area(), 9.0f);
}

// Whatever the file holds, a load that cannot use it warns and gives the constructor's object.
TEST_F(SerializationTest, UnusableFilesWarnAndGiveTheConstructorsObject) {
    SerializationUtility::SaveToPersistentDataPath("good.sav", Saved());
    const std::string good = ReadRaw("good.sav");
    Drawing drawing;
    drawing.title = "not settings";
    SerializationUtility::SaveToPersistentDataPath("drawing.sav", drawing);

    std::string wrongBool = good;
    // Skips the five letters of the name to reach the single byte of the bool. Saved() has music
    // off, so the check for zero below confirms that the position is right before the byte is
    // changed.
    const std::size_t musicAt = good.find("music") + 5;
    ASSERT_EQ(wrongBool[musicAt], '\0');
    wrongBool[musicAt] = '\2';
    std::string hugeCount = good;
    // The 8-byte length of the string follows the name. Filling all eight bytes with 0x7f makes a
    // length far larger than any file.
    const std::size_t playerAt = good.find("player") + 6;
    for (int i = 0; i < 8; ++i)
        hugeCount[playerAt + static_cast<std::size_t>(i)] = '\x7f';
    std::string renamedField = good;
    // Changes one letter and keeps the length, so everything after the name still lines up and
    // only the name itself can be at fault.
    renamedField[good.find("volume")] = 'W';

    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // Each reason is a part of the expected warning, which proves that the intended check refused
    // the file and not an earlier one. Cutting 3 bytes leaves 17 of the 20 that five scores need,
    // so the count is refused before any score is read. Cutting 8 bytes after the start of
    // "volume" leaves its 6 letters and 2 of the 4 bytes of the float.
    const std::vector<Case> cases = {
        {"empty", "", "no WRSV mark"},
        {"garbage", "\x13\x37 these are not the bytes you saved", "no WRSV mark"},
        {"truncated in a list of numbers", good.substr(0, good.size() - 3), "larger than the data left"},
        {"truncated in a number", good.substr(0, good.find("volume") + 8), "too early"},
        {"a trailing byte", good + "x", "bytes follow the saved object"},
        {"a bool of 2", wrongBool, "a bool holds 2"},
        {"a count past the end", hugeCount, "larger than the data left"},
        {"a field of another name", renamedField, "expected the field \"volume\""},
        {"another type", ReadRaw("drawing.sav"), "not a save_test::Settings"},
        {"another format version", OtherVersion(), "format version 9 is not known"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        WriteRaw("bad.sav", c.bytes);
        EXPECT_EQ(SerializationUtility::LoadFromPersistentDataPath<Settings>("bad.sav", Sentinel),
                  Sentinel());
        // Stops here if there is no entry, since the next lines read the first one.
        ASSERT_EQ(log.Count(LogLevel::Warning), 1) << log.Dump();
        EXPECT_NE(log.Entries()[0].message.find(c.reason), std::string::npos) << log.Entries()[0].message;
        EXPECT_NE(log.Entries()[0].message.find("\"bad.sav\""), std::string::npos);
    }
    // A folder where the file should be.
    log.Clear();
    // The path exists but cannot be read as a file, which must end in the same fallback as bad
    // bytes.
    fs::create_directories(folder / "folder.sav");
    EXPECT_EQ(SerializationUtility::LoadFromPersistentDataPath<Settings>("folder.sav", Sentinel), Sentinel());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

// The bytes of a field's name as the archive stores it.
std::string NameBytes(const std::string& name) {
    std::string bytes;
    // The length goes first, low byte first: "v" becomes 1, seven zero bytes, then the letter.
    for (int i = 0; i < 8; ++i)
        bytes.push_back(static_cast<char>((name.size() >> (8 * i)) & 0xff));
    return bytes + name;
}
// Element counts are stored in the same 8-byte form as name lengths, so Count(1) is 1 followed by
// seven zero bytes.
std::string Count(std::uint64_t n) {
    std::string bytes;
    for (int i = 0; i < 8; ++i)
        bytes.push_back(static_cast<char>((n >> (8 * i)) & 0xff));
    return bytes;
}

TEST_F(SerializationTest, DeepNestingIsRefusedWithoutUsingUpTheStack) {
    // A leaf saved for real gives the file's head; each level more is a node with one child.
    SerializationUtility::SaveToPersistentDataPath("leaf.sav", Node{});
    // 9 bytes for the name "v", 4 for its number, 16 for the name "children" and 8 for the count
    // make 37 bytes.
    const std::string leaf = NameBytes("v") + std::string(4, '\0') + NameBytes("children") + Count(0);
    const std::string saved = ReadRaw("leaf.sav");
    // Confirms that the hand-built layout matches what the archive really writes. Without this,
    // the deep file could be refused merely for being malformed.
    ASSERT_EQ(saved.substr(saved.size() - leaf.size()), leaf);
    const std::string head = saved.substr(0, saved.size() - leaf.size());
    const std::string level = NameBytes("v") + std::string(4, '\0') + NameBytes("children") + Count(1);
    // Each level announces one child and the bytes that follow are that child, so nesting is plain
    // repetition closed by a leaf. nested(2) is head, level, level, leaf: three nodes.
    auto nested = [&](std::size_t depth) {
        std::string bytes = head;
        for (std::size_t i = 0; i < depth; ++i)
            bytes += level;
        return bytes + leaf;
    };
    // The nodes in the files all hold 0, so -1 marks the fallback.
    const Node sentinel{-1, {}};
    // Deep as real data nests: loads.
    WriteRaw("shallow.sav", nested(40));
    Node shallow =
        SerializationUtility::LoadFromPersistentDataPath<Node>("shallow.sav", [&] { return sentinel; });
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.Dump();
    std::size_t depth = 0;
    // Follows the only child until the leaf, which has none: 40 steps through 41 nodes.
    for (const Node* n = &shallow; !n->children.empty(); n = &n->children[0])
        ++depth;
    EXPECT_EQ(depth, 40u);
    // 50,000 levels (about 1.8 MB) overflowed the stack.
    WriteRaw("deep.sav", nested(50000));
    const Node deep =
        SerializationUtility::LoadFromPersistentDataPath<Node>("deep.sav", [&] { return sentinel; });
    // The marked node without children shows that no partly read tree is handed back.
    EXPECT_EQ(deep.v, -1);
    EXPECT_TRUE(deep.children.empty());
    ASSERT_EQ(log.Count(LogLevel::Warning), 1) << log.Dump();
    EXPECT_NE(log.Entries()[0].message.find("nest deeper than"), std::string::npos) << log.Dump();
}

TEST_F(SerializationTest, CountsOfLargeElementsAreRefusedBeforeTheirMemoryIsTaken) {
    // A count then a megabyte of anything: a count no larger than the bytes left, of elements far
    // larger in memory than in the file.
    const std::string filler(1u << 20, '\0');
    // An empty list ends its file with its 8-byte count. Saving one therefore gives a correct head
    // whose last 8 bytes can be replaced below.
    SerializationUtility::SaveToPersistentDataPath("bigs.sav", Bigs{});
    SerializationUtility::SaveToPersistentDataPath("names.sav", Names{});
    struct Case {
        const char* file;
        std::uint64_t count;
    };
    // The count 1,048,576 equals the number of filler bytes, so a check against the data left lets
    // it through. As Big elements it would need about 1 GB, so only a limit on memory can refuse
    // it.
    for (const Case& c : {Case{"bigs.sav", 1u << 20}, Case{"names.sav", 1u << 20}}) {
        SCOPED_TRACE(c.file);
        log.Clear();
        std::string bytes = ReadRaw(c.file);
        bytes = bytes.substr(0, bytes.size() - 8) + Count(c.count) + filler;
        WriteRaw("hostile.sav", bytes);
        // Opened after the file's bytes are built, so the test's own megabyte is not counted.
        const Engine::AllocationCounter::Scope scope;
        // The type loaded must match the one saved, or the file would be refused for its type name
        // before the count is reached.
        if (std::string(c.file) == "bigs.sav")
            EXPECT_TRUE(SerializationUtility::LoadFromPersistentDataPath<Bigs>("hostile.sav").items.empty());
        else
            EXPECT_TRUE(SerializationUtility::LoadFromPersistentDataPath<Names>("hostile.sav").names.empty());
        // The file and a little more, not a gigabyte of elements (or 32 MB of empty strings).
        EXPECT_LT(scope.Bytes(), 4u << 20);
        ASSERT_EQ(log.Count(LogLevel::Warning), 1) << log.Dump();
        EXPECT_NE(log.Entries()[0].message.find("memory allowed"), std::string::npos) << log.Dump();
    }
    // A map's elements are made one by one, each as it is read: 100,000 well-formed ones of 41 bytes
    // each in the file, 1 KB each in memory.
    {
        log.Clear();
        SerializationUtility::SaveToPersistentDataPath("map.sav", BigMap{});
        std::string bytes = ReadRaw("map.sav");
        bytes = bytes.substr(0, bytes.size() - 8) + Count(100000);
        for (std::int32_t i = 0; i < 100000; ++i) {
            // 11 bytes for the name "key", 4 for the number, 13 for "value", 9 for "x" and 4 for
            // its number give the 41. The keys are distinct, so each entry would add a node to the
            // map.
            bytes += NameBytes("key");
            for (int b = 0; b < 4; ++b)
                bytes.push_back(static_cast<char>((i >> (8 * b)) & 0xff));
            bytes += NameBytes("value") + NameBytes("x") + std::string(4, '\0');
        }
        WriteRaw("hostile.sav", bytes);
        const Engine::AllocationCounter::Scope scope;
        // Some entries may have been read before the refusal, yet the result must be an empty map
        // and not a partial one.
        EXPECT_TRUE(SerializationUtility::LoadFromPersistentDataPath<BigMap>("hostile.sav").items.empty());
        EXPECT_LT(scope.Bytes(), 64u << 20) << "about 8 x the file, not 100 MB of nodes";
        ASSERT_EQ(log.Count(LogLevel::Warning), 1) << log.Dump();
        EXPECT_NE(log.Entries()[0].message.find("memory allowed"), std::string::npos) << log.Dump();
    }
    // Real saves of these types load: many short names, a few large elements.
    Names names;
    // Each string takes 10 bytes in the file, 8 for its length and 2 for its letters, but more
    // than that in memory. An honest file like this must stay within the limit.
    names.names.assign(100000, "ab");
    Bigs bigs;
    // 50 elements take about 50 KB in memory against some 650 bytes in the file. The ratio is high
    // but the total small, so the load has to allow it.
    bigs.items.resize(50);
    // Only the last element is marked, so finding the 7 again shows that reading stayed in step
    // through the whole list.
    bigs.items.back().x = 7;
    SerializationUtility::SaveToPersistentDataPath("names.sav", names);
    SerializationUtility::SaveToPersistentDataPath("bigs.sav", bigs);
    // The refused map left a warning that would spoil the count below.
    log.Clear();
    EXPECT_EQ(SerializationUtility::LoadFromPersistentDataPath<Names>("names.sav").names, names.names);
    const Bigs back = SerializationUtility::LoadFromPersistentDataPath<Bigs>("bigs.sav");
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.Dump();
    ASSERT_EQ(back.items.size(), 50u);
    EXPECT_EQ(back.items.back().x, 7);
}

TEST_F(SerializationTest, ACrashBetweenWriteAndRenameLeavesTheOldFileLoadable) {
    SerializationUtility::SaveToPersistentDataPath("settings.sav", Saved());
    // The block runs in a child process, so the hook set there does not reach this one, while the
    // files it leaves do. _Exit ends the child without running destructors, so nothing can tidy up
    // the temporary file, just as in a crash.
    EXPECT_EXIT(
        {
            Engine::AtomicFile::beforeRename = [](const std::string&) { std::_Exit(3); };
            SerializationUtility::SaveToPersistentDataPath("settings.sav", Settings());
        },
        ::testing::ExitedWithCode(3), "");
    EXPECT_TRUE(HasTemporary(folder, "settings.sav")) << "the crash came after the new bytes were written";
    // The rename never happened, so the name still leads to the complete earlier save.
    EXPECT_EQ(SerializationUtility::LoadFromPersistentDataPath<Settings>("settings.sav", Sentinel), Saved());
    // The next save goes through beside the dead process's leftover.
    SerializationUtility::SaveToPersistentDataPath("settings.sav", Settings());
    EXPECT_EQ(SerializationUtility::LoadFromPersistentDataPath<Settings>("settings.sav", Sentinel),
              Settings());
}

TEST_F(SerializationTest, AFailedSaveRaisesAndLeavesTheOldFile) {
    SerializationUtility::SaveToPersistentDataPath("refuses.sav", Refuses{5});
    const std::string before = ReadRaw("refuses.sav");
    // Serializing fails before anything is written.
    Engine::AtomicFile::beforeRename = [](const std::string&) { FAIL() << "nothing should be renamed"; };
    // Refuses{-1} throws after its value has gone into the archive. The hook set above would fail
    // the test if the save still got as far as renaming.
    EXPECT_THROW(SerializationUtility::SaveToPersistentDataPath("refuses.sav", Refuses{-1}),
                 std::runtime_error);
    // The next save is meant to reach the rename, so the hook has to be gone by then.
    Engine::AtomicFile::beforeRename = nullptr;
    EXPECT_EQ(ReadRaw("refuses.sav"), before);
    // The rename fails: a non-empty folder stands where the file goes.
    fs::create_directories(folder / "taken.sav" / "inside");
    try {
        SerializationUtility::SaveToPersistentDataPath("taken.sav", Saved());
        // Records a failure without throwing, so the handler below cannot swallow it.
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        // The caller must be able to tell from the message which file failed.
        EXPECT_NE(std::string(e.what()).find("taken.sav"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs::exists(folder / "taken.sav.tmp"));
    EXPECT_TRUE(fs::is_directory(folder / "taken.sav" / "inside"));
}

TEST_F(SerializationTest, NamesThatLeaveTheFolderAreRefused) {
    // The list covers climbing out directly or through a subfolder, an absolute path, and names
    // with no file at the end. "slots/../inside.sav" would end up inside the folder and is still
    // refused, so ".." is not allowed even when it does no harm.
    for (const std::string name : {"..", "../outside.sav", "a/../../outside.sav", "slots/../inside.sav",
                                   "/tmp/outside.sav", "", "slots/", "."}) {
        SCOPED_TRACE(name);
        log.Clear();
        // A bad name raises std::invalid_argument, which is not a std::runtime_error, so callers
        // can tell it from a failed write.
        try {
            SerializationUtility::SaveToPersistentDataPath(name, Saved());
            ADD_FAILURE() << "saved";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("\"" + name + "\""), std::string::npos) << e.what();
        }
        // Loading under the same name does not throw: it warns once and falls back, as for an
        // unusable file.
        EXPECT_EQ(SerializationUtility::LoadFromPersistentDataPath<Settings>(name, Sentinel), Sentinel());
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.Dump();
    }
    EXPECT_FALSE(fs::exists(folder.parent_path() / "outside.sav"));
}

TEST_F(SerializationTest, NamesWithANulAndLinksOutOfTheFolderAreRefused) {
    // A sibling of the data folder, named after it. TearDown does not remove it, so the test
    // clears it both before and after use.
    const fs::path outside = folder.parent_path() / (folder.filename().string() + "_outside");
    fs::remove_all(outside);
    fs::create_directories(outside);
    fs::create_directories(folder);
    // The utility cannot write outside its folder, so the save is made inside and then moved.
    SerializationUtility::SaveToPersistentDataPath("theirs.sav", Saved()); // a save of the player's, outside
    fs::rename(folder / "theirs.sav", outside / "theirs.sav");
    // Three links are set up: a folder leading out, a file leading out, and inner.sav, whose
    // target stays inside.
    fs::create_symlink(outside, folder / "slots");
    fs::create_symlink(outside / "theirs.sav", folder / "link.sav");
    SerializationUtility::SaveToPersistentDataPath("real.sav", Saved());
    fs::create_symlink(folder / "real.sav", folder / "inner.sav");
    // The explicit length keeps the zero byte inside the first name. Read as a C string, that name
    // would end at "a.sav".
    for (const std::string& name : {std::string("a.sav\0.txt", 11), std::string("slots/new.sav"),
                                    std::string("slots/theirs.sav"), std::string("link.sav")}) {
        SCOPED_TRACE(name);
        log.Clear();
        EXPECT_THROW(SerializationUtility::SaveToPersistentDataPath(name, Settings()), std::invalid_argument);
        EXPECT_EQ(SerializationUtility::LoadFromPersistentDataPath<Settings>(name, Sentinel), Sentinel());
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.Dump();
    }
    // This file would appear if the name had been cut at its zero byte instead of refused.
    EXPECT_FALSE(fs::exists(folder / "a.sav"));
    EXPECT_FALSE(fs::exists(outside / "new.sav"));
    // A link as such is no reason to refuse: what counts is that its target lies within the
    // folder.
    EXPECT_EQ(SerializationUtility::LoadFromPersistentDataPath<Settings>("inner.sav", Sentinel), Saved());
    fs::remove_all(outside);
}

TEST_F(SerializationTest, EverySaveTellsTheDataFolderListener) {
    int heard = 0;
    Engine::PersistentData::SetWriteListener([&] { ++heard; });
    SerializationUtility::SaveToPersistentDataPath("a.sav", Saved());
    // This save fails while serializing and writes nothing, so the listener must stay silent and
    // the count remains 1.
    EXPECT_THROW(SerializationUtility::SaveToPersistentDataPath("a.sav", Refuses{-1}), std::runtime_error);
    // The listener refers to a local variable, so it has to be removed before this test returns.
    Engine::PersistentData::SetWriteListener({});
    EXPECT_EQ(heard, 1);
}

} // namespace
