/*
 * Checks the player's settings from the file up to the buttons: they must survive a save and a
 * load, give way to the defaults when the file is damaged, reach audio, haptics and difficulty
 * when applied, and be saved by a single click. Each test makes its own Harness and then registers
 * the game types before it touches any settings. The two helpers go straight to the file in the
 * harness's data folder, so the saved text and the loading can be tested apart.
 */
#include "game/settings/GameSettings.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/scene/GameObject.h"
#include "engine/services/Haptics.h"
#include "engine/services/PersistentData.h"
#include "engine/testing/Harness.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/race/SettingsMenu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Engine;
using namespace std::string_view_literals;

namespace {

// Reads the file without going through Load, so the check sees the text that was saved. If the
// file cannot be opened, the result is an empty string.
std::string ReadBack(const Harness& h) {
    std::ifstream in(std::filesystem::path(h.dataFolder()) / GameSettings::FILE_NAME);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// An output stream does not create folders, so the data folder is made first. The temporary stream
// closes at the end of its statement, which puts the text on disk before a following Load.
void WriteRaw(const Harness& h, const std::string& text) {
    std::filesystem::create_directories(h.dataFolder());
    std::ofstream(std::filesystem::path(h.dataFolder()) / GameSettings::FILE_NAME) << text;
}

TEST(GameSettings, EveryChoiceSurvivesTheFileAndLoadsBack) {
    Harness h;
    RegisterGameTypes();
    GameSettings changed;
    changed.sound = false;
    changed.haptics = false;
    changed.reducedMotion = true;
    changed.difficulty = Difficulty::Level::Hard;
    changed.howToPlaySeen = true;
    changed.ghost = false;
    changed.largeText = true;
    GameSettings::Change(changed);
    // Difficulty is stored as a word, not as its number. The search includes the space after the
    // colon, so it also depends on how the writer lays out its JSON.
    EXPECT_NE(ReadBack(h).find("\"difficulty\": \"hard\""), std::string::npos) << ReadBack(h);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(h.dataFolder()) / "settings.json.tmp"));
    // A field that was not written or not read would come back at its default, and wherever that
    // differs from the value chosen above, the comparison fails.
    EXPECT_EQ(GameSettings::Load(), changed);
    EXPECT_EQ(h.log().Count(LogLevel::Warning), 0) << h.log().Dump();

    // A missing file is the defaults, quietly.
    std::filesystem::remove(std::filesystem::path(h.dataFolder()) / GameSettings::FILE_NAME);
    EXPECT_EQ(GameSettings::Load(), GameSettings());
    EXPECT_EQ(h.log().Count(LogLevel::Warning), 0) << h.log().Dump();
}

TEST(GameSettings, ADamagedFileGivesTheDefaultsAndOneWarning) {
    Harness h;
    RegisterGameTypes();
    const struct {
        // A string_view carries its length, so the row with the sv suffix keeps the text after its
        // NUL byte. A plain C string would end at the NUL and look like a valid object.
        std::string_view text;
        const char* says;
    } damaged[] = {
        {"", "not JSON"},
        {"{\"sound\": false", "not JSON"},
        {"[true, false]", "not a JSON object"},
        {"{\"sound\": \"no\"}", "\"sound\""},
        {"{\"haptics\": 0}", "\"haptics\""},
        {"{\"howToPlaySeen\": null}", "\"howToPlaySeen\""},
        {"{\"ghost\": 1}", "\"ghost\""},
        {"{\"difficulty\": \"expert\"}", "\"difficulty\""},
        {"{\"difficulty\": 2}", "\"difficulty\""},
        {"{\"sound\": false}\0garbage after the object"sv, "NUL byte"},
        {"{\"sound\": false, \"sound\": true}", "\"sound\" appears twice"},
    };
    // The log is not emptied between rows, so the expected count runs on: every row must add
    // exactly one warning, 11 by the end of the table.
    int warnings = 0;
    for (const auto& c : damaged) {
        WriteRaw(h, std::string(c.text));
        // One bad entry rejects the whole file. The NUL row opens with a complete object that
        // turns sound off, yet Load must still return plain defaults.
        EXPECT_EQ(GameSettings::Load(), GameSettings()) << c.text;
        EXPECT_EQ(h.log().Count(LogLevel::Warning), ++warnings) << c.text;
        EXPECT_TRUE(h.log().Contains(c.says)) << c.text << "\n" << h.log().Dump();
    }
    // Unknown keys are ignored and absent ones keep their defaults.
    WriteRaw(h, "{\"reducedMotion\": true, \"colourTheme\": \"dark\"}");
    GameSettings expected;
    expected.reducedMotion = true;
    EXPECT_EQ(GameSettings::Load(), expected);
    EXPECT_EQ(h.log().Count(LogLevel::Warning), warnings);
}

TEST(GameSettings, ApplyingThemSilencesSoundStopsVibrationAndSetsTheLevel) {
    Harness h;
    RegisterGameTypes();
    GameSettings quiet;
    quiet.sound = false;
    quiet.haptics = false;
    quiet.difficulty = Difficulty::Level::Easy;
    GameSettings::Apply(quiet);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_FLOAT_EQ(Audio::Null()->masterGain(), 0.0f);
    Haptics::LightImpact();
    // The impact was requested while haptics were off, so it must not be counted. After the
    // defaults are applied below, the same call brings the count to 1.
    EXPECT_EQ(Haptics::lightImpactCount(), 0);
    EXPECT_EQ(Difficulty::Current(), Difficulty::Level::Easy);
    EXPECT_FALSE(PersistentData::ReadFile(GameSettings::FILE_NAME)) << "Apply writes nothing";
    GameSettings::Apply(GameSettings());
    Haptics::LightImpact();
    EXPECT_EQ(Haptics::lightImpactCount(), 1);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
}

TEST(GameSettings, ThePanelsTogglesAndTheDifficultyButtonsSaveAtOnce) {
    Harness h;
    RegisterGameTypes();
    h.LoadBuildIndex(0);
    h.Step();
    // Clicks the centre of the first active object with this name, then runs a frame so the click
    // has taken effect before the next check. Hidden objects are searched too, but skipped. A name
    // with no active match fails the test without stopping it.
    auto click = [&](const char* name) {
        for (RectTransform* rect : Object::FindObjectsOfType<RectTransform>(true)) {
            if (rect->gameObject().name() != name || !rect->gameObject().activeInHierarchy()) continue;
            h.Click(Harness::ScreenCenter(*rect));
            h.Step();
            return;
        }
        ADD_FAILURE() << "no active " << name;
    };
    click("Settings Button");
    click("Sound");
    click("Reduced Motion");
    click("Ghost");
    // This label belongs to the button outside the window, so comparing its size before and after
    // the click shows that the text scale reaches beyond the settings panel.
    const Text* label = GameObject::Find("Settings Button")->GetComponentInChildren<Text>();
    const int normalSize = label->drawnFontSize();
    click("Text Size");
    EXPECT_EQ(GameObject::Find("Text Size")->GetComponentInChildren<Text>()->text(), "Text size: Large");
    // Half a unit is allowed for rounding: with a scale of 1.5, a label drawn at 15 would need
    // 22.5 and pass at 22.
    EXPECT_GE(label->drawnFontSize(), GameSettings::LARGE_TEXT_SCALE * normalSize - 0.5f);
    EXPECT_FALSE(GameSettings::Current().sound);
    EXPECT_FALSE(GameSettings::Current().ghost);
    EXPECT_EQ(GameObject::Find("Ghost")->GetComponentInChildren<Text>()->text(), "Race your best: Off");
    EXPECT_TRUE(GameSettings::Current().reducedMotion);
    EXPECT_EQ(GameObject::Find("Sound")->GetComponentInChildren<Text>()->text(), "Sound: Off");
    click("Done");
    EXPECT_EQ(GameObject::Find("Settings Window"), nullptr) << "closed";
    click("Hard");
    // Loading again reads what the clicks left on disk, not the settings in memory. Haptics was
    // never clicked and must still be on.
    const GameSettings saved = GameSettings::Load();
    EXPECT_FALSE(saved.sound);
    EXPECT_TRUE(saved.haptics);
    EXPECT_TRUE(saved.reducedMotion);
    EXPECT_FALSE(saved.ghost);
    EXPECT_TRUE(saved.largeText);
    EXPECT_EQ(saved.difficulty, Difficulty::Level::Hard);
}

} // namespace
