// What the asset folder hands out: only regular files whose real path lies inside it, up to the
// size limit. A folder of links, a FIFO and an oversized (sparse) file is made for each run.
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/TextAsset.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

using namespace Engine;
namespace fs = std::filesystem;

namespace {

class AssetFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        _base = fs::path(::testing::TempDir()) / ("wordrace-assets-" + std::to_string(::getpid()));
        fs::remove_all(_base);
        fs::create_directories(_base / "assets/words");
        fs::create_directories(_base / "outside");
        Write(_base / "assets/words/list.txt", "cart\ntrace\n");
        Write(_base / "outside/secret.txt", "root:x:0:0\n");
        _root = AssetDatabase::Root();
        AssetDatabase::SetRoot((_base / "assets").string());
    }
    void TearDown() override {
        AssetDatabase::SetRoot(_root);
        fs::remove_all(_base);
    }
    static void Write(const fs::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
    }
    // The message ReadFile refuses with; empty when it reads the file.
    static std::string Refusal(const std::string& path) {
        try {
            AssetDatabase::ReadFile(path);
        } catch (const AssetError& e) {
            return e.what();
        }
        return "";
    }

    Harness _h;
    fs::path _base;
    std::string _root;
};

TEST_F(AssetFolderTest, LinksOutFifosDevicesAndFoldersAreRefusedByName) {
    const fs::path words = _base / "assets/words";
    fs::create_symlink(_base / "outside/secret.txt", words / "link_out.txt");
    fs::create_symlink("../../outside/secret.txt", words / "relative_out.txt");
    fs::create_symlink("/dev/zero", words / "zero.txt");
    fs::create_symlink("list.txt", words / "link_in.txt");
    fs::create_directories(words / "folder.txt");
    ASSERT_EQ(::mkfifo((words / "fifo.txt").c_str(), 0600), 0);

    struct Case {
        const char* path;
        const char* refusal; // empty: read
    } const cases[] = {
        {"words/list.txt", ""},
        {"words/link_in.txt", ""}, // a link that stays inside is fine
        {"words/link_out.txt", "leads outside the asset folder"},
        {"words/relative_out.txt", "leads outside the asset folder"},
        {"words/zero.txt", "leads outside the asset folder"},
        {"words/fifo.txt", "not a regular file (a FIFO)"}, // and without waiting for a writer
        {"words/folder.txt", "not a regular file (a folder)"},
        {"words/none.txt", "missing asset"},
    };
    for (const Case& c : cases) {
        const std::string refusal = Refusal(c.path);
        if (*c.refusal == '\0') {
            EXPECT_EQ(refusal, "") << c.path;
            EXPECT_EQ(AssetDatabase::ReadFile(c.path), "cart\ntrace\n");
            continue;
        }
        EXPECT_NE(refusal.find(c.path), std::string::npos) << refusal;
        EXPECT_NE(refusal.find(c.refusal), std::string::npos) << c.path << ": " << refusal;
    }
}

TEST_F(AssetFolderTest, ADeviceInsideTheFolderIsRefused) {
    // Device nodes cannot be made without privileges, so the asset root is /dev itself.
    if (!fs::exists("/dev/null")) GTEST_SKIP() << "no /dev/null on this machine";
    AssetDatabase::SetRoot("/dev");
    const std::string refusal = Refusal("null");
    EXPECT_NE(refusal.find("null: refused, not a regular file (a character device)"), std::string::npos)
        << refusal;
}

TEST_F(AssetFolderTest, FilesAboveTheSizeLimitAreRefusedBeforeReading) {
    const fs::path big = _base / "assets/words/big.txt";
    Write(big, "cart\n");
    fs::resize_file(big, AssetDatabase::kMaxFileBytes + 1); // sparse: no disk is used
    const std::string refusal = Refusal("words/big.txt");
    EXPECT_NE(refusal.find("words/big.txt: refused, 134217729 bytes is above the asset size limit"),
              std::string::npos)
        << refusal;
}

TEST_F(AssetFolderTest, ATextAssetLinkedOutOfTheFolderIsNotLoaded) {
    fs::create_symlink(_base / "outside/secret.txt", _base / "assets/words/passwd.txt");
    EXPECT_THROW(AssetDatabase::LoadAsset("words/passwd.txt"), AssetError);
    EXPECT_NE(dynamic_cast<TextAsset*>(AssetDatabase::LoadAsset("words/list.txt")), nullptr);
}

} // namespace

namespace {

int g_probeLoads = 0;
bool g_probeFails = false;

// A file kind of a module above the database: its text, marked, or a refusal when asked for one.
std::unique_ptr<Object> LoadProbe(std::string_view path) {
    ++g_probeLoads;
    if (g_probeFails) throw AssetError(std::string(path) + ": probe refused");
    return std::make_unique<TextAsset>("probe", "probed " + AssetDatabase::ReadFile(path));
}

} // namespace

TEST(AssetKinds, ARegisteredKindLoadsItsFilesOnceAndOnlyThose) {
    Harness h;
    AssetDatabase::RegisterKind(".probe", &LoadProbe);
    AssetDatabase::AddVirtualFile("data/a.probe", "a");
    AssetDatabase::AddVirtualFile("data/b.probe.txt", "b");
    AssetDatabase::AddVirtualFile("data/c.probe", "c");
    struct Case {
        const char* path;
        bool fails;
        const char* text; // null: refused
        int loadsAfter;
    };
    const Case cases[] = {
        {"data/a.probe", false, "probed a", 1},
        {"data/a.probe", false, "probed a", 1}, // kept from the first load
        {"data/b.probe.txt", false, "b", 1},    // another extension: plain text
        {"data/c.probe", true, nullptr, 2},
        {"data/c.probe", false, "probed c", 3}, // a refusal is not kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        g_probeFails = c.fails;
        if (c.text) {
            EXPECT_EQ(AssetDatabase::Load<TextAsset>(c.path)->text(), c.text);
        } else {
            EXPECT_THROW(AssetDatabase::LoadAsset(c.path), AssetError);
        }
        EXPECT_EQ(g_probeLoads, c.loadsAfter);
    }
    g_probeFails = false;
    AssetDatabase::ClearVirtualFiles();
}
