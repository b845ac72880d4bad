// The race scene's screen layout at phone, full HD and landscape sizes: every control on screen
// and none covering another, so the race stays playable in any window shape.
#include "game/GameTypes.h"
#include "game/autoplay/RobotPlayer.h"
#include "game/keyboard/LetterButton.h"
#include "game/keyboard/RadialKeyboard.h"
#include "game/race/DemoManager.h"
#include "game/race/GhostRun.h"
#include "game/race/GhostStore.h"
#include "game/race/RaceKey.h"
#include "game/race/RaceSeed.h"
#include "game/settings/GameSettings.h"
#include "game/stairs/Climber.h"
#include "tests/apps/race_render/TextInk.h"

#include "engine/assets/AssetDatabase.h"

#include "engine/render/Camera.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/services/PersistentData.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using namespace Engine;

namespace {

Engine::Rect WorldRect(const std::string& name) {
    // Switched-off objects too: the place badge waits for "Go!".
    for (const RectTransform* rect : Object::FindObjectsOfType<RectTransform>(true))
        if (rect->gameObject().name() == name) return rect->worldRect();
    ADD_FAILURE() << "no object " << name;
    return Engine::Rect();
}

bool Inside(const Engine::Rect& r, float width, float height) {
    return r.xMin() >= 0 && r.yMin() >= 0 && r.xMax() <= width && r.yMax() <= height;
}

bool Overlap(const Engine::Rect& a, const Engine::Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

} // namespace

TEST(RaceLayout, ControlsStayOnScreenAndApartInPortraitAndLandscape) {
    for (const auto& [w, h] :
         {std::pair{360, 640}, std::pair{540, 960}, std::pair{1080, 1920}, std::pair{960, 540},
          std::pair{1920, 1080}, std::pair{2400, 1080}, std::pair{540, 1200}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        Harness harness{Harness::Options{.screenWidth = w, .screenHeight = h}};
        RegisterGameTypes();
        harness.LoadSceneFile("scenes/race.json");
        harness.Step(2);
        const float fw = static_cast<float>(w), fh = static_cast<float>(h);
        const std::vector<std::string> controls = {"Wheel",      "Shuffle Button", "Word Count Panel",
                                                   "Word Entry", "Progress Bar",   "Start Button"};
        for (const std::string& name : controls)
            EXPECT_TRUE(Inside(WorldRect(name), fw, fh)) << name;
        EXPECT_FALSE(Overlap(WorldRect("Wheel"), WorldRect("Shuffle Button")));
        EXPECT_FALSE(Overlap(WorldRect("Wheel"), WorldRect("Word Count Panel")));
        EXPECT_FALSE(Overlap(WorldRect("Shuffle Button"), WorldRect("Word Count Panel")));
        EXPECT_FALSE(Overlap(WorldRect("Wheel"), WorldRect("Word Entry")));
        EXPECT_FALSE(Overlap(WorldRect("Start Button"), WorldRect("Wheel")));
        EXPECT_FALSE(Overlap(WorldRect("Progress Bar"), WorldRect("Word Entry")));
        // Big enough for a finger: the shuffle button at least about 7 mm on a phone of 360 px.
        EXPECT_GE(WorldRect("Shuffle Button").height, 0.05f * std::min(fw, fh));

        // The typed word is never behind the start panel, and the streak badge beside it is clear
        // of everything it could hide.
        for (const char* name : {"Multiplier", "Difficulty", "Place Badge"})
            EXPECT_TRUE(Inside(WorldRect(name), fw, fh)) << name;
        EXPECT_FALSE(Overlap(WorldRect("Word Entry"), WorldRect("Start Button")));
        EXPECT_FALSE(Overlap(WorldRect("Word Entry"), WorldRect("Difficulty")));
        EXPECT_FALSE(Overlap(WorldRect("Start Button"), WorldRect("Difficulty")));
        for (const char* name : {"Word Entry", "Wheel", "Start Button", "Shuffle Button", "Word Count Panel"})
            EXPECT_FALSE(Overlap(WorldRect("Multiplier"), WorldRect(name))) << name;
        EXPECT_FALSE(Overlap(WorldRect("Place Badge"), WorldRect("Progress Bar")));
        for (const char* name :
             {"Keyboard Root", "Word Entry", "Multiplier", "Shuffle Button", "Pause Button"})
            EXPECT_FALSE(Overlap(WorldRect("Place Badge"), WorldRect(name))) << name;

        // Landscape puts the race view beside the controls, using the width: the camera draws
        // only left of the wheel and over at least half the screen.
        const Engine::Rect view = Camera::main()->pixelRect();
        if (w > h) {
            EXPECT_LE(view.xMax(), WorldRect("Wheel").xMin());
            EXPECT_LE(view.xMax(), WorldRect("Word Entry").xMin());
            EXPECT_GE(view.width, 0.5f * fw);
            EXPECT_LE(WorldRect("Progress Bar").xMax(), view.xMax());
            EXPECT_LE(WorldRect("Start Button").xMax(), view.xMax());
        } else {
            EXPECT_EQ(view.width, fw);
        }
    }
}

// The start screen shows the four racers side by side before anything else happens: each one's
// feet and head in the race view, none under a button of the start panel, and no standings yet;
// held sideways, the wheel is big.
TEST(RaceLayout, TheRacersStandInViewAndClearOfTheStartButtonsBeforeGo) {
    for (const auto& [w, h] : {std::pair{360, 640}, std::pair{390, 844}, std::pair{640, 360},
                               std::pair{1080, 1920}, std::pair{2400, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        Harness harness{Harness::Options{.screenWidth = w, .screenHeight = h}};
        RegisterGameTypes();
        harness.LoadSceneFile("scenes/race.json");
        harness.Step(2);
        const Camera* camera = Camera::main();
        ASSERT_NE(camera, nullptr);
        const Engine::Rect view = camera->pixelRect();
        std::vector<Engine::Rect> buttons;
        for (const Button* button : Object::FindObjectsOfType<Button>())
            if (const Graphic* g = button->targetGraphic(); g && g->IsShown())
                buttons.push_back(g->rectTransform()->worldRect());
        const std::vector<Climber*> racers = Object::FindObjectsOfType<Climber>();
        ASSERT_EQ(racers.size(), 4u);
        for (const Climber* racer : racers) {
            for (const float up : {0.0f, 0.6f}) {
                const Vector3 p =
                    camera->WorldToScreenPoint(racer->transform().position() + Vector3(0, up, 0));
                const Vector2 at(p.x, p.y);
                EXPECT_TRUE(p.z > 0 && at.x >= view.xMin() && at.x <= view.xMax() && at.y >= view.yMin() &&
                            at.y <= view.yMax())
                    << racer->gameObject().name() << " out of view at " << at.x << ", " << at.y;
                for (const Engine::Rect& b : buttons)
                    EXPECT_FALSE(b.Contains(at)) << racer->gameObject().name() << " under a button";
            }
        }
        // Held sideways (CSS px at the ratio the size stands for: 3 for 2400 x 1080), the wheel
        // takes at least 40 % of the height and its letters are at least 40 CSS px.
        if (w > h) {
            const float ratio = w >= 1200 ? 3.0f : 1.0f;
            EXPECT_GE(WorldRect("Wheel").height, 0.4f * static_cast<float>(h));
            for (const LetterButton* letter :
                 Object::FindObjectOfType<RadialKeyboard>()->ActiveLetterButtons()) {
                const Text* text = letter->GetComponentInChildren<Text>();
                ASSERT_NE(text, nullptr);
                EXPECT_GE(static_cast<float>(text->drawnFontSize()) * text->canvas()->scaleFactor() / ratio,
                          40.0f);
            }
        }
        EXPECT_EQ(GameObject::Find("Place Badge"), nullptr);
        EXPECT_EQ(GameObject::Find("Rival Arrows"), nullptr);
    }
}

// Turning the phone and back lays the race out as it was: sizes, places, canvas scales and the
// camera's view, on the screen and in the windows not open yet.
TEST(RaceLayout, TurningSidewaysAndBackRestoresThePortraitLayout) {
    Harness harness{Harness::Options{.screenWidth = 390, .screenHeight = 844}};
    RegisterGameTypes();
    harness.LoadSceneFile("scenes/race.json");
    harness.Step(2);
    const std::vector<std::string> names = {"Keyboard Root", "Word Entry", "Start Button", "Difficulty",
                                            "Progress Bar",  "Panel",      "Summary",      "Rules"};
    auto snapshot = [&] {
        std::vector<float> values;
        for (const RectTransform* rect : Object::FindObjectsOfType<RectTransform>(true))
            if (std::find(names.begin(), names.end(), rect->gameObject().name()) != names.end()) {
                const Engine::Rect r = rect->worldRect();
                values.insert(values.end(), {r.x, r.y, r.width, r.height});
            }
        for (const Canvas* canvas : Object::FindObjectsOfType<Canvas>(true))
            values.push_back(canvas->scaleFactor());
        values.push_back(Camera::main()->fieldOfView());
        return values;
    };
    const std::vector<float> upright = snapshot();
    harness.SetScreenSize(844, 390);
    harness.Step(2);
    const std::vector<float> sideways = snapshot();
    harness.SetScreenSize(390, 844);
    harness.Step(2);
    EXPECT_NE(sideways, upright);
    EXPECT_EQ(snapshot(), upright);
}

namespace {

// A best run of `key` kept before the race, finished at `seconds`.
void StoreBestRun(const std::string& key, float seconds) {
    GhostRun run;
    ASSERT_TRUE(run.Add(seconds * 0.5f, 3));
    ASSERT_TRUE(run.Finish(seconds));
    GhostStore store = GhostStore::Load();
    ASSERT_TRUE(store.Record(key, run));
    PersistentData::FinishWrites();
}

// The window's object right under it that holds `t`: its panel or its share bar.
const RectTransform* PanelOf(const Transform& window, const Transform& t) {
    const Transform* at = &t;
    while (at->parent() && at->parent() != &window)
        at = at->parent();
    return at->parent() ? at->gameObject().GetComponent<RectTransform>() : nullptr;
}

// Every line shown in the open window `name`: inside its panel and the screen, and clear of each
// other line by a quarter of the smaller one's height, so that no two read as one block. (The
// lines of one text follow each other with no gap at all.)
void CheckEndScreenLines(const std::string& name, float width, float height, FontAtlas& font) {
    const GameObject* window = GameObject::Find(name);
    ASSERT_NE(window, nullptr) << name << " is not open";
    struct Line {
        Engine::Rect ink;
        float lineHeight;
        std::string name;
    };
    std::vector<Line> lines;
    for (const Text* text : window->GetComponentsInChildren<Text>()) {
        if (text->text().empty() || !text->IsShown() || !(text->color().a > 0.99f)) continue;
        const RectTransform* rt = text->rectTransform();
        ASSERT_NE(rt, nullptr);
        const std::string what = text->gameObject().name() + " \"" + text->text() + "\"";
        const Engine::Rect ink = TextInk(*text, *rt, font);
        const RectTransform* panel = PanelOf(window->transform(), text->gameObject().transform());
        ASSERT_NE(panel, nullptr) << what;
        const Engine::Rect p = panel->worldRect();
        EXPECT_TRUE(ink.xMin() >= p.xMin() && ink.xMax() <= p.xMax() && ink.yMin() >= p.yMin() &&
                    ink.yMax() <= p.yMax())
            << what << " leaves its panel " << panel->gameObject().name() << ": ink x " << ink.xMin() << ".."
            << ink.xMax() << ", y " << ink.yMin() << ".." << ink.yMax() << ", panel x " << p.xMin() << ".."
            << p.xMax() << ", y " << p.yMin() << ".." << p.yMax();
        EXPECT_TRUE(Inside(p, width, height)) << panel->gameObject().name() << " leaves the screen";
        lines.push_back({ink, TextLineHeight(*text, *rt, font), what});
    }
    for (std::size_t i = 0; i < lines.size(); ++i)
        for (std::size_t j = i + 1; j < lines.size(); ++j) {
            const Line &a = lines[i], &b = lines[j];
            const float margin = 0.25f * std::min(a.lineHeight, b.lineHeight);
            const bool apart = a.ink.xMax() + margin <= b.ink.xMin() ||
                               b.ink.xMax() + margin <= a.ink.xMin() ||
                               a.ink.yMax() + margin <= b.ink.yMin() || b.ink.yMax() + margin <= a.ink.yMin();
            EXPECT_TRUE(apart) << a.name << " touches " << b.name << " (less than " << margin << " px apart)";
        }
}

} // namespace

// The end screen of a race with a best run of it kept (the ghost): the ghost's line stands with
// the summary and "New best!", won and lost, upright and sideways, at both text sizes; and the
// longest message, of a player the bots all beat to the finish, which has no ghost's line.
TEST(RaceLayout, EveryEndScreenLineStaysApartAndInItsPanelWithTheGhostsLineToo) {
    struct Race {
        const char* window;
        RobotPlayer::Settings robot;
        float bestRunSeconds;
        bool finishes;
    };
    const Race races[] = {
        // Far ahead of a slow best run, for the widest gap the line can show.
        {"Win Window",
         {.thinkSecondsMin = 0.4f, .thinkSecondsMax = 0.9f, .mistakeRate = 0.0f, .seed = 3},
         999.0f,
         true},
        // Through the finish after a bot, behind a quick best run.
        {"Defeat Window", {.seed = 3}, 1.0f, true},
        // Presses Start and never plays: "All players finished", with a blank line, over the place.
        {"Defeat Window", {.thinkSecondsMin = 1e6f, .thinkSecondsMax = 1e6f, .seed = 3}, 60.0f, false},
    };
    constexpr std::uint32_t seed = 5;
    FontAtlas font;
    std::string error;
    for (const auto& [w, h] :
         {std::pair{360, 640}, std::pair{390, 844}, std::pair{640, 360}, std::pair{1280, 720}})
        for (const bool large : {false, true})
            for (const Race& race : races) {
                SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) +
                             (large ? ", large text, " : ", ") + race.window);
                Harness harness{Harness::Options{.screenWidth = w, .screenHeight = h}};
                RegisterGameTypes();
                if (!font.ready()) {
                    ASSERT_TRUE(font.Build(AssetDatabase::ReadFile(GLRenderer::kFontPath), error)) << error;
                }
                GameSettings settings;
                settings.howToPlaySeen = true;
                settings.largeText = large;
                GameSettings::Apply(settings);
                RaceSeed::UseFixed(seed);
                StoreBestRun(RaceKey::ForSeed(seed), race.bestRunSeconds);
                harness.LoadBuildIndex(0);
                harness.Step(2);
                RobotPlayer robot(race.robot);
                const auto* manager = Object::FindObjectOfType<DemoManager>();
                ASSERT_NE(manager, nullptr);
                const float frame = 1.0f / 30.0f;
                for (int i = 0; i < 30 * 400 && !manager->GameOver(); ++i) {
                    robot.BeforeFrame(frame);
                    harness.StepWith(frame);
                }
                ASSERT_TRUE(manager->GameOver());
                ASSERT_EQ(manager->Player()->FinishLineReached(), race.finishes);
                harness.StepSeconds(1.5f);
                const GameObject* window = GameObject::Find(race.window);
                ASSERT_NE(window, nullptr) << race.window << " is not open";
                const Transform* panel = window->transform().Find("Panel");
                const Transform* line = panel ? panel->Find("Ghost Verdict") : nullptr;
                ASSERT_NE(line, nullptr);
                // Only a finished run is set against the best.
                ASSERT_EQ(line->gameObject().GetComponent<Text>()->text().empty(), !race.finishes);
                CheckEndScreenLines(race.window, static_cast<float>(w), static_cast<float>(h), font);
            }
}
