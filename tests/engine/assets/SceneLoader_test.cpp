/*
 * Feeds scenes, prefabs and data assets written as JSON text to the loader and checks both the
 * values that arrive and the messages that refuse bad input. The fixture registers the types and
 * adds a few virtual files first, since the scene texts refer to them by name and path. The tests
 * of bad input share one shape: load, report a failure if nothing was thrown, then compare the
 * AssetError text. Lifecycle calls are read from the recorder's journal, which the fixture empties
 * before each test and which must be emptied again wherever an earlier load has filled it.
 */
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LifecycleRecorder.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace Engine;

namespace {

// Narrow, so that a number past its range cannot pass for one of its values.
enum class Mode : std::uint8_t { Walk = 0, Run = 3 };
// The parameter is unnamed and serves only to pick this overload by type. The table is static
// because a reference to it is returned. The numbers 1 and 2 name nothing, which the case of a
// number without a value relies on.
inline const EnumTable<Mode>& ReflectEnum(Mode) {
    static const EnumTable<Mode> table{{"Walk", Mode::Walk}, {"Run", Mode::Run}};
    return table;
}

// Used both as a single field and as a list element. The reference inside it makes the loader
// resolve ids within nested values too, and high starts at a value other than zero so that an
// unset field can be told from a zeroed one.
struct Limits {
    float low = 0;
    float high = 1;
    Ref<GameObject> owner;
    static void Reflect(Fields<Limits>& f) {
        f.Name("Limits");
        f.Field("low", &Limits::low);
        f.Field("high", &Limits::high);
        f.Field("owner", &Limits::owner);
    }
};

// A data asset, not a component: one test refers to it by asset path, another lists it among an
// object's components and expects a refusal.
class Palette : public DataAsset {
public:
    static void Reflect(Fields<Palette>& f) {
        f.Name("Palette");
        f.Field("_colors", &Palette::_colors);
    }
    std::vector<Color> _colors;
};

// Every kind of setting the loader reads.
class Sampler : public Behaviour {
public:
    // The strings are the keys used in the JSON, and a key that is not listed here is refused as
    // an unknown field. A new setting needs both its member and its line here.
    static void Reflect(Fields<Sampler>& f) {
        f.Name("Sampler");
        f.Field("_flag", &Sampler::_flag);
        f.Field("_count", &Sampler::_count);
        f.Field("_speed", &Sampler::_speed);
        f.Field("_title", &Sampler::_title);
        f.Field("_mode", &Sampler::_mode);
        f.Field("_offset", &Sampler::_offset);
        f.Field("_turn", &Sampler::_turn);
        f.Field("_tint", &Sampler::_tint);
        f.Field("_tint32", &Sampler::_tint32);
        f.Field("_steps", &Sampler::_steps);
        f.Field("_limits", &Sampler::_limits);
        f.Field("_limitList", &Sampler::_limitList);
        f.Field("_other", &Sampler::_other);
        f.Field("_otherTransform", &Sampler::_otherTransform);
        f.Field("_recorder", &Sampler::_recorder);
        f.Field("_words", &Sampler::_words);
        f.Field("_palette", &Sampler::_palette);
        f.Field("_prefab", &Sampler::_prefab);
    }
    bool _flag = false;
    int _count = 0;
    float _speed = 0;
    std::string _title;
    Mode _mode = Mode::Walk;
    Vector3 _offset;
    Quaternion _turn = Quaternion::identity();
    Color _tint;
    Color32 _tint32;
    std::vector<int> _steps;
    Limits _limits;
    std::vector<Limits> _limitList;
    Ref<GameObject> _other;
    Ref<Transform> _otherTransform;
    // Filled from an object of the same scene, by id. The _prefab field below has the same type
    // but is filled from an asset path, so the two cover both sources of a component reference.
    Ref<LifecycleRecorder> _recorder;
    Ref<TextAsset> _words;
    Ref<Palette> _palette;
    Ref<LifecycleRecorder> _prefab;
};

class SceneLoaderTest : public ::testing::Test {
protected:
    // Registration comes first because files name their types as text. Both Register calls stand
    // in this file, and the messages about unknown types quote the place of the latest one, so
    // moving them elsewhere changes the text that a test below expects.
    void SetUp() override {
        TypeRegistry::Register<Sampler>();
        TypeRegistry::Register<Palette>();
        AssetDatabase::AddVirtualFile("words/few.txt", "cat\ndog");
        // The two colours use the two notations, a hex string and a list of numbers.
        AssetDatabase::AddVirtualFile("themes/warm.json",
                                      R"({"type": "Palette", "_colors": ["#FF8000", [0, 0, 1]]})");
        AssetDatabase::AddVirtualFile(
            "prefabs/rec.json",
            R"({"objects": [{"id": "r", "components": [{"type": "LifecycleRecorder"}]}]})");
        // The journal is reached through a static function and is not part of the fixture, so what
        // an earlier test recorded would otherwise still be there.
        LifecycleRecorder::Journal().clear();
    }
    Harness h;
};

TEST_F(SceneLoaderTest, ReadsEverySettingKind) {
    // The Sampler sets nearly all its fields to values unlike their defaults. In _limits the key
    // high is left out, and the entries of _limitList set one key each, to show what happens to
    // the rest.
    h.LoadSceneText(R"({ "objects": [
      { "id": "target", "name": "Target", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
        "components": [ { "type": "LifecycleRecorder", "_label": "t" } ] },
      { "id": "s", "components": [ { "type": "Sampler",
          "_flag": true, "_count": -7, "_speed": 2.5, "_title": "naïve", "_mode": "Run",
          "_offset": [0, 0.25, 0.5], "_turn": [0, 0, 0, 2], "_tint": [1, 0.5, 0], "_tint32": "#10203040",
          "_steps": [1, 2, 3], "_limits": { "low": -1, "owner": { "ref": "target" } },
          "_limitList": [ { "high": 4 }, { "low": 2 } ],
          "_other": { "ref": "target" }, "_otherTransform": { "ref": "target" },
          "_recorder": { "ref": "target", "component": "LifecycleRecorder" },
          "_words": { "asset": "words/few.txt" }, "_palette": { "asset": "themes/warm.json" },
          "_prefab": { "asset": "prefabs/rec.json", "component": "LifecycleRecorder" } } ] }
    ] })");
    // A failed ASSERT ends the test here, before the pointer is used in the many checks below.
    auto* s = Object::FindObjectOfType<Sampler>();
    ASSERT_NE(s, nullptr);
    GameObject* target = GameObject::Find("Target");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->tag(), "Player");
    EXPECT_EQ(target->transform().position(), Vector3(1, 2, 3));
    // Three numbers for a rotation are angles in degrees: 90 about y brings forward onto the x
    // axis.
    EXPECT_EQ(target->transform().forward(), Vector3(1, 0, 0));
    EXPECT_EQ(target->transform().localScale(), Vector3(2, 2, 2));
    EXPECT_TRUE(s->_flag);
    EXPECT_EQ(s->_count, -7);
    EXPECT_FLOAT_EQ(s->_speed, 2.5f);
    EXPECT_EQ(s->_title, "naïve");
    EXPECT_EQ(s->_mode, Mode::Run);
    EXPECT_EQ(s->_offset, Vector3(0, 0.25f, 0.5f));
    // The file gives [0, 0, 0, 2], of length 2; divided by that length it is [0, 0, 0, 1], the
    // identity.
    EXPECT_EQ(s->_turn, Quaternion::identity()); // normalised
    // The file gives three numbers; the alpha left out becomes 1.
    EXPECT_EQ(s->_tint, Color(1, 0.5f, 0, 1));
    // The hex pairs run red, green, blue, alpha: 10, 20, 30, 40. Checking the second and the last
    // is enough to catch a reversed order.
    EXPECT_EQ(s->_tint32.g, 0x20);
    EXPECT_EQ(s->_tint32.a, 0x40);
    EXPECT_EQ(s->_steps, (std::vector<int>{1, 2, 3}));
    EXPECT_FLOAT_EQ(s->_limits.low, -1);
    EXPECT_FLOAT_EQ(s->_limits.high, 1); // unset keeps its default
    // The id "target" is resolved inside the nested struct just as it is in a field of the
    // component itself.
    EXPECT_EQ(s->_limits.owner.Get(), target);
    ASSERT_EQ(s->_limitList.size(), 2u);
    EXPECT_FLOAT_EQ(s->_limitList[0].high, 4);
    EXPECT_FLOAT_EQ(s->_limitList[1].low, 2);
    EXPECT_EQ(s->_other.Get(), target);
    // A reference to a Transform needs no component name, only the object's id.
    EXPECT_EQ(s->_otherTransform.Get(), &target->transform());
    EXPECT_EQ(s->_recorder.Get(), target->GetComponent<LifecycleRecorder>());
    ASSERT_TRUE(s->_words);
    EXPECT_EQ(s->_words->text(), "cat\ndog");
    ASSERT_TRUE(s->_palette);
    ASSERT_EQ(s->_palette->_colors.size(), 2u);
    // The hex pair 80 is 128 of 255, about 0.502, and not exactly one half.
    EXPECT_NEAR(s->_palette->_colors[0].g, 128 / 255.0f, 1e-6);
    ASSERT_TRUE(s->_prefab);
    // The reference leads to the component of the prefab itself, which lives in the container
    // scene. No copy is placed in the scene being loaded.
    EXPECT_EQ(s->_prefab->gameObject().scene(), &AssetDatabase::PrefabContainer());
}

// A switched-off object hides everything below it, wherever the file lists the objects below, and
// a lone object follows its own switch.
TEST_F(SceneLoaderTest, ActiveStateFollowsTheHierarchyWhateverTheFileOrder) {
    // Both chains list the child before its parent, so the state cannot be settled in one pass
    // down the file. The object mid is off, so leaf is inactive though its own switch is on, while
    // top, above mid, stays active.
    h.LoadSceneText(R"({"objects": [
      {"id": "leaf", "parent": "mid"}, {"id": "mid", "parent": "top", "active": false}, {"id": "top"},
      {"id": "lone", "active": false}, {"id": "free"}, {"id": "under", "parent": "off"}, {"id": "off", "active": false}]})");
    // The rows follow the order of the file, not the hierarchy, because the loop below pairs them
    // with the scene's objects by index. No object has a "name", so each goes by its id.
    const struct {
        const char* name;
        bool self, inHierarchy;
    } expected[] = {{"leaf", true, false},  {"mid", false, false}, {"top", true, true},
                    {"lone", false, false}, {"free", true, true},  {"under", true, false},
                    {"off", false, false}};
    const Scene& scene = SceneManager::GetActiveScene();
    // This has to be an ASSERT: the loop runs to the scene's count and uses the same index on the
    // expected rows, so a longer scene would read past their end.
    ASSERT_EQ(scene.objectCount(), std::size(expected));
    for (std::size_t i = 0; i < scene.objectCount(); ++i) {
        const GameObject* go = scene.objectAt(i);
        SCOPED_TRACE(go->name());
        EXPECT_EQ(go->name(), expected[i].name);
        EXPECT_EQ(go->activeSelf(), expected[i].self);
        EXPECT_EQ(go->activeInHierarchy(), expected[i].inHierarchy);
    }
}

// Objects "o0" ... "o<count - 1>", but the one at `at` repeats the id of the one at `repeated`.
std::string ManyObjectsRepeating(int count, int at, int repeated) {
    // With 40, 35 and 3 the ids run o0 to o34, then o3 again, then o36 to o39. The repeat lies 32
    // entries after the first use, well outside any group of a few entries.
    std::string text = R"({"objects": [)";
    // The comma follows each entry but the last, since JSON allows none before the closing
    // bracket.
    for (int i = 0; i < count; ++i)
        text += R"({"id": "o)" + std::to_string(i == at ? repeated : i) + (i + 1 < count ? "\"}, " : "\"}");
    return text + "]}";
}

// Each bad file is refused whole, with one message naming the place, and the running scene stays.
TEST_F(SceneLoaderTest, BadFilesAreRefusedWholeWithAClearMessage) {
    // The active scene is called "good" after this path, without folder and extension. The loop
    // below looks for that name to tell that the bad file, loaded under another path, has not
    // taken its place.
    h.LoadSceneText(
        R"({"objects": [{"id": "keep", "components": [{"type": "LifecycleRecorder", "_label": "keep"}]}]})",
        "scenes/good.json");
    // Held as a Ref and not as a plain pointer, because after each refused load the test asks it
    // whether the object is still there.
    Ref<GameObject> keep(GameObject::Find("keep"));
    // Loading the good scene woke its recorder. With those entries gone, whatever the journal
    // holds later must come from a bad file.
    LifecycleRecorder::Journal().clear();

    struct Case {
        const char* what;
        // A std::string, since one text contains a NUL and a plain C string would end there. That
        // case gives its length: 15 characters of valid JSON, the NUL in column 16, then 7 more
        // make 23.
        std::string json;
        // All fragments must occur in the one message. An object without an id is named by its
        // position in the list, as "object #0".
        std::vector<const char*> fragments;
    };
    // The large numbers are chosen around the limit of float, about 3.4e38. A position of 3e38
    // fits, but parent and child add up to 6e38; a scale of 1e20 fits, but two multiply to 1e40.
    // Both messages name b, where the overflow arises, even when its child c is listed first.
    // 2e308 is too large even for a double and so fails in the parser. For the enum, 259 is 256 +
    // 3 and would become 3, Run, if it were cut to eight bits before the lookup.
    const std::vector<Case> cases = {
        {"a NUL byte ending the text early",
         std::string("{\"objects\": []}\0garbage", 23),
         {"scenes/bad.json", "malformed JSON", "NUL byte at line 1, column 16"}},
        {"a NUL inside an asset path",
         R"({"objects": [{"id": "a", "components": [{"type": "Sampler", "_words": {"asset": "words/few.txt\u0000.json"}}]}]})",
         {"field \"_words\"", "may not contain a NUL byte"}},
        {"a key twice in an object",
         R"({"objects": [{"id": "a", "position": [1, 2, 3], "id": "b"}]})",
         {"scenes/bad.json", "malformed JSON", "the key \"id\" appears twice"}},
        {"a field twice in a component",
         R"({"objects": [{"id": "a", "components": [{"type": "Sampler", "_count": 1, "_count": 2}]}]})",
         {"the key \"_count\" appears twice"}},
        {"positions whose world sum overflows",
         R"({"objects": [{"id": "a", "position": [3e38, 0, 0]}, {"id": "b", "parent": "a", "position": [3e38, 0, 0]}]})",
         {"object \"b\"", "world position, rotation or scale overflows"}},
        {"scales whose world product overflows",
         R"({"objects": [{"id": "c", "parent": "b"}, {"id": "a", "scale": [1e20, 1, 1]}, {"id": "b", "parent": "a", "scale": [1e20, 1, 1]}]})",
         {"object \"b\"", "overflows"}},
        {"malformed JSON",
         R"({"objects": [ {"id": "a",, } ]})",
         {"scenes/bad.json", "malformed JSON", "line 1"}},
        {"number beyond double",
         R"({"objects": [{"id": "a", "position": [2e308, 0, 0]}]})",
         {"scenes/bad.json", "malformed JSON", "number overflow"}},
        {"not an object list", R"({"objects": 3})", {"\"objects\" must be a list"}},
        {"unknown top-level key", R"({"objects": [], "extra": 1})", {"unknown key \"extra\""}},
        {"unknown type",
         R"({"objects": [{"id": "a", "components": [{"type": "Nope"}]}]})",
         {"object \"a\"", "component \"Nope\"", "unknown type \"Nope\""}},
        {"data asset as component",
         R"({"objects": [{"id": "a", "components": [{"type": "Palette"}]}]})",
         {"\"Palette\" is not a component type"}},
        {"unknown field",
         R"({"objects": [{"id": "a", "components": [{"type": "Sampler", "_nope": 1}]}]})",
         {"object \"a\", component \"Sampler\"", "unknown field \"_nope\""}},
        {"wrong value type",
         R"({"objects": [{"id": "a", "components": [{"type": "Sampler", "_count": "three"}]}]})",
         {"component \"Sampler\", field \"_count\"", "expected a whole number, found a string"}},
        {"wrong value in a list",
         R"({"objects": [{"id": "a", "components": [{"type": "Sampler", "_steps": [1, true]}]}]})",
         {"field \"_steps[1]\""}},
        {"wrong nested value",
         R"({"objects": [{"components": [{"type": "Sampler", "_limitList": [{}, {"high": "x"}]}]}]})",
         {"object #0", "field \"_limitList[1].high\"", "expected a number"}},
        {"unknown enum value",
         R"({"objects": [{"id": "a", "components": [{"type": "Sampler", "_mode": "Fly"}]}]})",
         {"field \"_mode\"", "expected one of Walk, Run"}},
        {"enum number of no value",
         R"({"objects": [{"id": "a", "components": [{"type": "Sampler", "_mode": 1}]}]})",
         {"field \"_mode\"", "no value numbered 1; expected one of Walk, Run"}},
        {"enum number past its type, which cut down would name a value",
         R"({"objects": [{"id": "a", "components": [{"type": "Sampler", "_mode": 259}]}]})",
         {"field \"_mode\"", "no value numbered 259"}},
        {"dangling reference",
         R"({"objects": [{"id": "a", "components": [{"type": "Sampler", "_other": {"ref": "ghost"}}]}]})",
         {"field \"_other\"", "dangling reference", "\"ghost\""}},
        {"missing component on target",
         R"({"objects": [{"id": "a", "components": [{"type": "Sampler", "_recorder": {"ref": "a"}}]}]})",
         {"field \"_recorder\"", "has no component"}},
        {"missing asset",
         R"({"objects": [{"id": "a", "components": [{"type": "Sampler", "_words": {"asset": "words/none.txt"}}]}]})",
         {"field \"_words\"", "words/none.txt: missing asset"}},
        {"asset path leaving the folder",
         R"({"objects": [{"id": "a", "components": [{"type": "Sampler", "_words": {"asset": "../etc/passwd"}}]}]})",
         {"field \"_words\"", "may not contain"}},
        {"asset of the wrong type",
         R"({"objects": [{"id": "a", "components": [{"type": "Sampler", "_palette": {"asset": "words/few.txt"}}]}]})",
         {"field \"_palette\"", "not of the type this field needs"}},
        {"dangling parent",
         R"({"objects": [{"id": "a", "parent": "ghost"}]})",
         {"object \"a\"", "dangling parent"}},
        {"cyclic parents",
         R"({"objects": [{"id": "a", "parent": "b"}, {"id": "b", "parent": "a"}]})",
         {"cyclic parents"}},
        {"self parent", R"({"objects": [{"id": "a", "parent": "a"}]})", {"cyclic parents"}},
        {"duplicate id", R"({"objects": [{"id": "a"}, {"id": "a"}]})", {"the id \"a\" is used twice"}},
        // Ids are entered a few entries at a time: entries without one in between, and a later
        // fault in the same few, must not hide the repeat or shift it onto another id.
        {"duplicate id after an entry without one, before a later fault",
         R"({"objects": [{"id": "a"}, {}, {"id": "b"}, {"id": "a"}, 3]})",
         {"object \"a\"", "the id \"a\" is used twice"}},
        {"duplicate id far from the first", ManyObjectsRepeating(40, 35, 3), {"the id \"o3\" is used twice"}},
        {"bad position",
         R"({"objects": [{"id": "a", "position": [1, 2]}]})",
         {"object \"a\", \"position\"", "[x, y, z]"}},
        {"enabled on a transform",
         R"({"objects": [{"id": "a", "components": [{"type": "Transform", "enabled": false}]}]})",
         {"applies to behaviours only"}},
    };
    // The cases run one after another over the same good scene, so a refusal that damaged it would
    // show in the checks after that case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            h.LoadSceneText(c.json, "scenes/bad.json");
            // Reached only if the load returned without throwing.
            ADD_FAILURE() << "loaded";
        } catch (const AssetError& e) {
            const std::string message = e.what();
            for (const char* fragment : c.fragments)
                EXPECT_NE(message.find(fragment), std::string::npos) << message;
        }
        // Nothing of the bad file woke, and the running scene is untouched.
        EXPECT_TRUE(LifecycleRecorder::Journal().empty());
        // These checks stand after the catch so that they also run for a file that loaded by
        // mistake.
        EXPECT_TRUE(keep);
        EXPECT_EQ(SceneManager::GetActiveScene().name(), "good");
    }
}

// The mistakes of a first component of one's own: the message tells what to do about it, so it
// is held whole. The latest registration was the fixture's, so that is the file pointed to.
TEST_F(SceneLoaderTest, NewcomersMistakesAreToldWithTheirRemedy) {
    // The type Coin is not registered in this fixture, so the asset can be found but not made. The
    // case that uses it expects the place in the scene first, then the asset's path, then the
    // reason.
    AssetDatabase::AddVirtualFile("themes/coin.json", R"({"type": "Coin"})");
    // Here message is the entire text, compared for equality, unlike the fragments of the test
    // above. Changing a word of the loader's wording means changing it here.
    struct Case {
        const char* what;
        const char* json;
        const char* message;
    };
    // Two rows carry this file's own path, so renaming or moving the file changes what they must
    // say. The rows about a wrong type name the type that the field needs, not only the one it was
    // given.
    const Case cases[] = {
        {"unregistered component", R"({"objects": [{"id": "a", "components": [{"type": "Coin"}]}]})",
         "scenes/bad.json: object \"a\", component \"Coin\": unknown type \"Coin\"; register it with "
         "Engine::TypeRegistry::Register<Coin>() before the scene loads, beside the other registrations "
         "(tests/engine/assets/SceneLoader_test.cpp)"},
        {"unregistered data asset",
         R"({"objects": [{"id": "a", "components": [{"type": "Sampler", "_palette": {"asset": "themes/coin.json"}}]}]})",
         "scenes/bad.json: object \"a\", component \"Sampler\", field \"_palette\": themes/coin.json: "
         "unknown type \"Coin\"; register it with Engine::TypeRegistry::Register<Coin>() before the scene "
         "loads, beside the other registrations (tests/engine/assets/SceneLoader_test.cpp)"},
        {"named component of another type",
         R"({"objects": [{"id": "a", "components": [{"type": "Sampler", "_recorder": {"ref": "a", "component": "Sampler"}}]}]})",
         "scenes/bad.json: object \"a\", component \"Sampler\", field \"_recorder\": component \"Sampler\" "
         "of object \"a\" is not of the type this field needs (LifecycleRecorder)"},
        {"no component of the type",
         R"({"objects": [{"id": "a", "components": [{"type": "Sampler", "_recorder": {"ref": "a"}}]}]})",
         "scenes/bad.json: object \"a\", component \"Sampler\", field \"_recorder\": object \"a\" has no "
         "component of the type this field needs (LifecycleRecorder)"},
        {"asset of another type",
         R"({"objects": [{"id": "a", "components": [{"type": "Sampler", "_palette": {"asset": "words/few.txt"}}]}]})",
         "scenes/bad.json: object \"a\", component \"Sampler\", field \"_palette\": asset \"words/few.txt\" "
         "is not of the type this field needs (Palette)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            h.LoadSceneText(c.json, "scenes/bad.json");
            ADD_FAILURE() << "loaded";
        } catch (const AssetError& e) {
            // The conversion to std::string makes this a comparison of the characters and not of
            // two pointers.
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// Squared in float these components overflow and the rotation would normalise to zero.
TEST_F(SceneLoaderTest, AQuaternionOfHugeComponentsNormalisesToItsDirection) {
    // The components themselves fit in a float, but 3e38 squared is 9e76, far past its limit of
    // about 3.4e38. The length would be infinite, and dividing by it would give zeros.
    h.LoadSceneText(R"({"objects": [{"id": "a", "rotation": [3e38, 3e38, 3e38, 3e38]},
                                   {"id": "b", "rotation": [-3e38, 0, 0, 3e38]}]})",
                    "scenes/huge.json");
    // Four equal components have a length of twice one of them, so each becomes 0.5.
    const Quaternion a = GameObject::Find("a")->transform().localRotation();
    EXPECT_FLOAT_EQ(a.x, 0.5f);
    EXPECT_FLOAT_EQ(a.w, 0.5f);
    // Two components of equal size and opposite sign become minus and plus one over the square
    // root of 2. The sign of x must survive the scaling.
    const Quaternion b = GameObject::Find("b")->transform().localRotation();
    EXPECT_NEAR(b.x, -0.70710678f, 1e-6f);
    EXPECT_NEAR(b.w, 0.70710678f, 1e-6f);
}

TEST_F(SceneLoaderTest, PrefabAndAssetFilesAreCheckedToo) {
    AssetDatabase::AddVirtualFile("prefabs/two_roots.json", R"({"objects": [{"id": "a"}, {"id": "b"}]})");
    // This prefab and the next refer to each other through their _prefab fields. This one can be
    // added while loop_b.json does not exist yet, as the reference is followed only on loading.
    AssetDatabase::AddVirtualFile(
        "prefabs/loop_a.json",
        R"({"objects": [{"components": [{"type": "Sampler", "_prefab": {"asset": "prefabs/loop_b.json"}}]}]})");
    AssetDatabase::AddVirtualFile(
        "prefabs/loop_b.json",
        R"({"objects": [{"components": [{"type": "Sampler", "_prefab": {"asset": "prefabs/loop_a.json"}}]}]})");
    // A colour of two numbers: valid JSON, so the fault is found when the field is read. The
    // overflow files below fail earlier, in the parser, as -1e999 and 1e400 lie beyond the range
    // of double.
    AssetDatabase::AddVirtualFile("themes/bad.json", R"({"type": "Palette", "_colors": [[1, 2]]})");
    AssetDatabase::AddVirtualFile("prefabs/overflow.json", R"({"objects": [{"position": [0, -1e999, 0]}]})");
    AssetDatabase::AddVirtualFile("themes/overflow.json",
                                  R"({"type": "Palette", "_colors": [[1e400, 0, 0]]})");
    struct Case {
        const char* path;
        const char* fragment;
    };
    // The path prefabs/missing.json is deliberately not added by this test or by the fixture.
    for (const Case& c : {Case{"prefabs/two_roots.json", "exactly one root"},
                          Case{"prefabs/loop_a.json", "cyclic asset reference"},
                          Case{"prefabs/missing.json", "missing asset"},
                          Case{"prefabs/overflow.json", "malformed JSON: number overflow"}}) {
        SCOPED_TRACE(c.path);
        try {
            AssetDatabase::LoadPrefab(c.path);
            ADD_FAILURE() << "loaded";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
    // Data assets go through LoadAsset, so they stand outside the loop above. With no scene
    // involved, the message starts at the asset's own file, then names its type and the list
    // element, counted from 0.
    try {
        AssetDatabase::LoadAsset("themes/bad.json");
        ADD_FAILURE() << "loaded";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("themes/bad.json: Palette, field \"_colors[0]\""),
                  std::string::npos)
            << e.what();
    }
    try {
        // The text is refused before its type or fields are looked at, so the message names the
        // file but no field.
        AssetDatabase::LoadAsset("themes/overflow.json");
        ADD_FAILURE() << "loaded";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("themes/overflow.json: malformed JSON: number overflow"),
                  std::string::npos)
            << e.what();
    }
    // A failed load leaves nothing behind; a later good load still works.
    EXPECT_EQ(AssetDatabase::PrefabContainer().objectCount(), 0u);
    // Tried only after the failures, and after the container was found empty, so that leftovers of
    // the refused prefabs could not pass for this one.
    EXPECT_NE(AssetDatabase::LoadPrefab("prefabs/rec.json"), nullptr);
}

TEST_F(SceneLoaderTest, AFailedSceneLoadDuringPlayIsLoggedAndTheSceneKeepsRunning) {
    // The position in this list is the build index: 0 is the good scene, 1 the one that cannot
    // load.
    AssetDatabase::AddVirtualFile("scenes/build.json",
                                  R"({"scenes": ["scenes/ok.json", "scenes/broken.json"]})");
    AssetDatabase::AddVirtualFile(
        "scenes/ok.json", R"({"objects": [{"id": "keep", "components": [{"type": "LifecycleRecorder"}]}]})");
    AssetDatabase::AddVirtualFile("scenes/broken.json",
                                  R"({"objects": [{"components": [{"type": "Missing"}]}]})");
    h.LoadBuildIndex(0);
    h.Step();
    // Unlike LoadSceneText in the tests above, this request does not throw for a broken file. The
    // frame stepped after it gives the load its chance to happen, and the failure is then looked
    // for in the log.
    SceneManager::LoadScene(1);
    h.Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "ok");
    EXPECT_NE(GameObject::Find("keep"), nullptr);
    // Counted before the request for index 7 below, which logs a message of its own.
    EXPECT_EQ(h.log().Count(LogLevel::Error), 1) << h.log().Dump();
    EXPECT_TRUE(h.log().Contains("scenes/broken.json: object #0, component \"Missing\": unknown type"));
    // The list has two entries, so 7 is out of range. The log is checked with no step in between:
    // the index is refused at the call itself.
    SceneManager::LoadScene(7);
    EXPECT_TRUE(h.log().Contains("build index 7 is not in the build list"));
}

} // namespace

namespace {

TEST_F(SceneLoaderTest, PrefabInstancesTakeTheEntrysValuesOnTop) {
    // The recorder on body points at leg, an object inside the same prefab. That makes it possible
    // to see whether a copy's reference leads to its own child or back into the prefab.
    AssetDatabase::AddVirtualFile("prefabs/runner.json", R"({"objects": [
      {"id": "body", "name": "Runner", "tag": "Bot", "position": [0, 1, 0],
       "components": [{"type": "LifecycleRecorder", "_label": "runner", "_target": {"ref": "leg"}}]},
      {"id": "leg", "name": "Leg", "parent": "body", "position": [0, -0.5, 0]}]})");
    // The entry p1 changes the name, tag, parent and position and lists two components: the
    // recorder, which the prefab already has and which is altered in place, and a Sampler, which
    // is added. The entry p2 changes nothing and serves as the comparison.
    h.LoadSceneText(R"({"objects": [
      {"id": "track"},
      {"id": "p1", "prefab": "prefabs/runner.json", "name": "Player", "tag": "Player", "parent": "track", "position": [2, 0, 0],
       "components": [{"type": "LifecycleRecorder", "_label": "player"}, {"type": "Sampler", "_other": {"ref": "p1"}}]},
      {"id": "p2", "prefab": "prefabs/runner.json"}]})");
    GameObject* player = GameObject::Find("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->tag(), "Player");
    // The entry's position replaces the prefab's [0, 1, 0] and is not added to it, which would
    // give (2, 1, 0). The parent sits at the origin, so the world position equals the local one.
    EXPECT_EQ(player->transform().position(), Vector3(2, 0, 0));
    auto* recorder = player->GetComponent<LifecycleRecorder>();
    EXPECT_EQ(recorder->label(), "player");
    // The prefab's own reference now names the instance's child.
    EXPECT_EQ(recorder->target().Get(), &player->transform().GetChild(0)->gameObject());
    EXPECT_EQ(player->GetComponent<Sampler>()->_other.Get(), player); // a component the prefab lacked
    // A second instance keeps the prefab's values.
    auto runners = GameObject::FindGameObjectsWithTag("Bot");
    // One object carries the tag: the player's was replaced, and the prefab's own object is not
    // found by the search. The ASSERT also guards the index 0 used below.
    ASSERT_EQ(runners.size(), 1u);
    EXPECT_EQ(runners[0]->name(), "Runner");
    EXPECT_EQ(runners[0]->transform().position(), Vector3(0, 1, 0));
    // Two instances woke and the prefab's own recorder did not. The first is listed under the
    // label from its entry.
    EXPECT_EQ(LifecycleRecorder::Who("Awake"), (std::vector<std::string>{"player", "runner"}));

    // A fault in the prefab's file is told with the place in the scene that asked for it in front.
    try {
        h.LoadSceneText(R"({"objects": [{"id": "x", "prefab": "prefabs/none.json"}]})", "scenes/bad.json");
        ADD_FAILURE() << "loaded";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find(
                      "scenes/bad.json: object \"x\", \"prefab\": prefabs/none.json: missing asset"),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(SceneLoaderTest, PrefabInstancesOverrideTheirOtherObjectsById) {
    // The tree is body with arm and leg, and foot below leg. The foot is two levels down and
    // refers to the arm in another branch, so both reaching a deep object and remapping a
    // reference across branches are tried.
    AssetDatabase::AddVirtualFile("prefabs/limbs.json", R"({"objects": [
      {"id": "body", "name": "Body", "components": [{"type": "LifecycleRecorder", "_label": "body"}]},
      {"id": "arm", "name": "Arm", "parent": "body", "components": [{"type": "LifecycleRecorder", "_label": "arm"}]},
      {"id": "leg", "name": "Leg", "parent": "body"},
      {"id": "foot", "name": "Foot", "parent": "leg", "position": [0, -1, 0],
       "components": [{"type": "LifecycleRecorder", "_label": "foot", "_target": {"ref": "arm"}}]}]})");
    // The keys under "overrides" are ids from the prefab's file. The Sampler added to p1's foot
    // refers to p2, an id of the scene that is listed only later, so it can be resolved only once
    // the later entry is known.
    h.LoadSceneText(R"({"objects": [
      {"id": "p1", "prefab": "prefabs/limbs.json", "name": "P1",
       "overrides": {
         "foot": {"name": "Left Foot", "tag": "Foot", "position": [0, -2, 0],
                  "components": [{"type": "LifecycleRecorder", "_label": "p1 foot"},
                                 {"type": "Sampler", "_other": {"ref": "p2"}}]},
         "arm": {"active": false}}},
      {"id": "p2", "prefab": "prefabs/limbs.json", "name": "P2"}]})");
    GameObject* p1 = GameObject::Find("P1");
    GameObject* p2 = GameObject::Find("P2");
    ASSERT_TRUE(p1 && p2);
    // Find follows names, not ids, so the path has to use the new name that the override gave.
    GameObject* foot = &p1->transform().Find("Leg/Left Foot")->gameObject();
    ASSERT_NE(foot, nullptr);
    EXPECT_EQ(foot->tag(), "Foot");
    EXPECT_EQ(foot->transform().localPosition(), Vector3(0, -2, 0));
    // The override listed a recorder with only a label, and the foot already had one. That one is
    // altered, so its _target remains.
    auto* recorder = foot->GetComponent<LifecycleRecorder>();
    EXPECT_EQ(recorder->label(), "p1 foot");
    // Settings the override leaves alone stay the prefab's, references remapped into the copy.
    EXPECT_EQ(recorder->target().Get(), &p1->transform().Find("Arm")->gameObject());
    // Within an override a "ref" is looked up among the scene's ids, as p2 shows, while the
    // prefab's own references were looked up in its file.
    EXPECT_EQ(foot->GetComponent<Sampler>()->_other.Get(), p2); // an added component, a scene reference
    EXPECT_FALSE(p1->transform().Find("Arm")->gameObject().activeSelf());
    // The other instance and the prefab itself keep the prefab's values.
    for (GameObject* untouched : {&p2->transform().Find("Leg/Foot")->gameObject(),
                                  AssetDatabase::FindPrefabObject("prefabs/limbs.json", "foot")}) {
        // Both a second instance and the prefab's stored object are checked, since an override
        // written into the shared prefab instead of the copy would show in one or the other.
        EXPECT_EQ(untouched->name(), "Foot");
        EXPECT_EQ(untouched->transform().localPosition(), Vector3(0, -1, 0));
        EXPECT_EQ(untouched->GetComponent<LifecycleRecorder>()->label(), "foot");
        EXPECT_EQ(untouched->GetComponent<Sampler>(), nullptr);
    }
    // The first two belong to p1, whose arm is switched off and so does not wake; the last three
    // are p2's body, arm and foot. A parent comes before its children.
    EXPECT_EQ(LifecycleRecorder::Who("Awake"),
              (std::vector<std::string>{"body", "p1 foot", "body", "arm", "foot"}));

    // Here entry is only the part of the object after its "prefab" key; the loop below puts the
    // rest of the scene around it.
    struct Case {
        const char* what;
        const char* entry;
        const char* fragment;
    };
    // The root is refused as a key because its settings are written on the entry itself. The
    // parent key is refused too, so an override can change an object's settings but not its place
    // in the prefab's tree.
    const Case cases[] = {
        {"unknown id", R"("overrides": {"hand": {}})",
         "object \"x\", \"overrides\", \"hand\": prefab \"prefabs/limbs.json\" has no object with id "
         "\"hand\""},
        {"the root", R"("overrides": {"body": {"name": "B"}})", "\"body\": that is the prefab's root"},
        {"not an object", R"("overrides": ["leg"])", "\"overrides\": expected an object"},
        {"parent of a prefab's object", R"("overrides": {"leg": {"parent": "x"}})", "unknown key \"parent\""},
        {"bad setting",
         R"("overrides": {"foot": {"components": [{"type": "LifecycleRecorder", "_label": 3}]}})",
         "object \"x\", \"overrides\", \"foot\", component \"LifecycleRecorder\", field \"_label\""},
        {"bad placement", R"("overrides": {"foot": {"scale": [1]}})", "\"foot\", \"scale\""},
        {"unknown type", R"("overrides": {"foot": {"components": [{"type": "Nope"}]}})",
         "unknown type \"Nope\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The closing text ends the entry, the list and the file, in that order, so each row must
        // leave its own braces balanced.
        const std::string scene =
            std::string(R"({"objects": [{"id": "x", "prefab": "prefabs/limbs.json", )") + c.entry + "}]}";
        try {
            h.LoadSceneText(scene, "scenes/bad.json");
            ADD_FAILURE() << "loaded";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
    // Kept out of the table because the loop's text always names a prefab, and this entry must
    // not. The object under "overrides" is empty and is refused all the same: the key alone is the
    // mistake.
    try {
        h.LoadSceneText(R"({"objects": [{"id": "x", "overrides": {}}]})", "scenes/bad.json");
        ADD_FAILURE() << "loaded";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("object \"x\": \"overrides\" belong to prefab instances"),
                  std::string::npos)
            << e.what();
    }
    // The two roots are p1 and p2; their arms, legs and feet lie below them and do not count.
    EXPECT_EQ(SceneManager::GetActiveScene().GetRootGameObjects().size(), 2u); // the good scene stays
}

} // namespace
