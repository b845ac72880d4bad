// Data asset files that build on a base file ("extends") and override some of its settings.
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/DataAsset.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Ref.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// The defaults matter to the tests: the base file sets low to 0.25, so a low of 0 in a child shows
// that the field was read afresh from the type's defaults.
struct Band {
    float low = 0;
    float high = 1;
    static void Reflect(Fields<Band>& f) {
        f.Name("Band");
        f.Field("low", &Band::low);
        f.Field("high", &Band::high);
    }
};

class Swatch : public DataAsset {
public:
    static void Reflect(Fields<Swatch>& f) {
        f.Name("Swatch");
        f.Field("_title", &Swatch::_title);
        f.Field("_gain", &Swatch::_gain);
        f.Field("_colors", &Swatch::_colors);
        f.Field("_band", &Swatch::_band);
        f.Field("_weights", &Swatch::_weights);
        f.Field("_next", &Swatch::_next);
    }
    std::string _title = "untitled";
    float _gain = 1;
    std::vector<Color> _colors;
    Band _band;
    std::map<std::string, float> _weights;
    Ref<Swatch> _next;
    // Left out of Reflect, so it is no setting of a file. It counts OnLoaded calls on this one
    // object.
    int loads = 0;

protected:
    void OnLoaded() override { ++loads; }
};

// Files name this type "OtherAsset", the name given in Reflect, not the class name. It exists so
// that a child can name a registered type that differs from its base's.
class Other : public DataAsset {
public:
    static void Reflect(Fields<Other>& f) { f.Name("OtherAsset"); }
};

class DataAssetExtendsTest : public ::testing::Test {
protected:
    // The base gives each reflected setting a value unlike the type's default, so a test can tell
    // an inherited value from an unset one. It refers to leaf.json before that file is added,
    // which works because the reference is followed when the asset loads.
    void SetUp() override {
        TypeRegistry::Register<Swatch>();
        TypeRegistry::Register<Other>();
        AssetDatabase::AddVirtualFile("swatches/base.json", R"({
            "type": "Swatch", "_title": "base", "_gain": 2, "_colors": ["#FF0000", "#00FF00"],
            "_band": {"low": 0.25, "high": 0.75}, "_weights": {"a": 1, "b": 2},
            "_next": {"asset": "swatches/leaf.json"} })");
        AssetDatabase::AddVirtualFile("swatches/leaf.json", R"({"type": "Swatch", "_title": "leaf"})");
    }
    static void Add(const std::string& path, const std::string& text) {
        AssetDatabase::AddVirtualFile(path, text);
    }
    // Turns a load into text that can be searched. The word for success holds none of the expected
    // fragments, so a file that loads by mistake fails the search; an exception of another type is
    // not caught here and fails the test.
    static std::string LoadError(const std::string& path) {
        try {
            AssetDatabase::LoadAsset(path);
        } catch (const AssetError& e) {
            return e.what();
        }
        return "(loaded)";
    }
    Harness h;
};

TEST_F(DataAssetExtendsTest, ChildTakesTheBaseSettingsAndReplacesOnlyThoseItNames) {
    Add("swatches/blue.json",
        R"({"extends": "swatches/base.json", "_colors": ["#0000FF"], "_band": {"high": 0.5}})");
    // Two levels, the middle one naming the type as well.
    Add("swatches/pale.json", R"({"extends": "swatches/blue.json", "type": "Swatch", "_gain": 0.5})");

    auto* blue = AssetDatabase::Load<Swatch>("swatches/blue.json");
    EXPECT_EQ(blue->name(), "blue.json");
    EXPECT_EQ(blue->_title, "base");
    EXPECT_EQ(blue->_gain, 2);
    // A list is replaced, not added to: the base has two colours, the child names one, and one
    // remains.
    EXPECT_EQ(blue->_colors, (std::vector<Color>{Color(0, 0, 1, 1)}));
    // A nested settings object is read as the field reads it, whole: what the child leaves out of
    // it takes the type's default, not the base's value.
    EXPECT_EQ(blue->_band.low, 0);
    EXPECT_EQ(blue->_band.high, 0.5f);
    EXPECT_EQ(blue->_weights, (std::map<std::string, float>{{"a", 1}, {"b", 2}}));
    // The reference comes from the base, and following it gives the same leaf object that a direct
    // load returns.
    EXPECT_EQ(blue->_next.Get(), AssetDatabase::Load<Swatch>("swatches/leaf.json"));
    // Two files were read to make this asset, yet OnLoaded ran once on it.
    EXPECT_EQ(blue->loads, 1);

    // Here _gain is the file's own 0.5 over the 2 that blue passes on from the base, while the
    // colours and the band's 0.5 come from blue, the nearer base, not from base.json.
    auto* pale = AssetDatabase::Load<Swatch>("swatches/pale.json");
    EXPECT_EQ(pale->_gain, 0.5f);
    EXPECT_EQ(pale->_colors, blue->_colors);
    EXPECT_EQ(pale->_band.high, 0.5f);
    // The base stays an asset of its own, untouched by its children.
    auto* base = AssetDatabase::Load<Swatch>("swatches/base.json");
    EXPECT_EQ(base->_colors.size(), 2u);
    EXPECT_EQ(base->_band.low, 0.25f);
    EXPECT_NE(base, blue);
}

TEST_F(DataAssetExtendsTest, BadChainsAreRefusedNamingTheFiles) {
    // These two extend each other, so the walk along the bases comes back to where it began. The
    // expected message lists the whole path, first file repeated at the end.
    Add("swatches/a.json", R"({"extends": "swatches/b.json", "_gain": 3})");
    Add("swatches/b.json", R"({"extends": "swatches/a.json"})");
    Add("swatches/self.json", R"({"extends": "swatches/self.json"})");
    Add("swatches/orphan.json", R"({"extends": "swatches/missing.json", "_gain": 3})");
    Add("swatches/typo.json", R"({"extends": "swatches/base.json", "_gian": 3})");
    Add("swatches/badvalue.json", R"({"extends": "swatches/base.json", "_band": {"low": "x"}})");
    Add("swatches/retyped.json", R"({"extends": "swatches/base.json", "type": "OtherAsset"})");
    Add("swatches/notpath.json", R"({"extends": 7})");
    Add("swatches/outside.json", R"({"extends": "../base.json"})");
    Add("swatches/words.json", R"({"extends": "words/list.txt"})");
    Add("swatches/prefab.json", R"({"extends": "prefabs/p.json"})");
    Add("prefabs/p.json", R"({"objects": []})");
    Add("swatches/untyped.json", R"({"extends": "swatches/typeless.json"})");
    Add("swatches/typeless.json", R"({"_gain": 1})");
    // With the limit at 8 this adds deep0 to deep8, each extending the next number.
    for (int i = 0; i <= AssetDatabase::MAX_EXTENDS_DEPTH; ++i)
        Add("swatches/deep" + std::to_string(i) + ".json",
            R"({"extends": "swatches/deep)" + std::to_string(i + 1) + R"(.json"})");
    // Ends the chain at base.json: deep9 extends it, so deep0 has ten bases, deep1 has nine and
    // deep2 has eight.
    Add("swatches/deep" + std::to_string(AssetDatabase::MAX_EXTENDS_DEPTH + 1) + ".json",
        R"({"extends": "swatches/base.json"})");

    // All parts must occur in the message, in whatever order. The untyped case expects
    // typeless.json, the end of the chain where the type is lacking, rather than the file that was
    // asked for.
    struct Case {
        const char* file;
        std::vector<std::string> parts;
    };
    // The limit of 8 and the names deep8 and deep9 are written out here though the files are made
    // from MAX_EXTENDS_DEPTH, so changing that constant means changing these texts as well.
    const Case cases[] = {
        {"swatches/a.json", {"cycle", "swatches/a.json -> swatches/b.json -> swatches/a.json"}},
        {"swatches/self.json", {"cycle", "swatches/self.json -> swatches/self.json"}},
        {"swatches/orphan.json", {"swatches/orphan.json: extends swatches/missing.json", "missing asset"}},
        {"swatches/typo.json", {"swatches/typo.json", "unknown field \"_gian\""}},
        {"swatches/badvalue.json", {"swatches/badvalue.json", "_band.low"}},
        {"swatches/retyped.json", {"swatches/retyped.json", "Swatch", "swatches/base.json"}},
        {"swatches/notpath.json", {"swatches/notpath.json", "\"extends\""}},
        {"swatches/outside.json", {"swatches/outside.json: extends ../base.json", "\"..\""}},
        {"swatches/words.json", {"swatches/words.json", "words/list.txt", "not a .json"}},
        {"swatches/prefab.json", {"swatches/prefab.json", "prefabs/p.json", "prefab"}},
        {"swatches/untyped.json", {"swatches/typeless.json", "\"type\""}},
        {"swatches/deep0.json",
         {"swatches/deep0.json", "more than 8 bases", "swatches/deep8.json -> swatches/deep9.json"}},
    };
    for (const Case& c : cases) {
        const std::string error = LoadError(c.file);
        for (const std::string& part : c.parts)
            EXPECT_NE(error.find(part), std::string::npos)
                << c.file << ": " << error << "\n  lacks: " << part;
    }
    // A refused file is not kept half-made: it is refused again. Eight bases are allowed.
    EXPECT_NE(LoadError("swatches/a.json").find("cycle"), std::string::npos);
    // Nine bases, deep2 to deep9 and then base.json: one too many.
    EXPECT_NE(LoadError("swatches/deep1.json").find("more than 8 bases"), std::string::npos);
    // Eight bases, deep3 to deep9 and then base.json: exactly at the limit. The same files were
    // part of the refused chains above, which must not spoil them for this load.
    EXPECT_EQ(LoadError("swatches/deep2.json"), "(loaded)");
}

} // namespace
