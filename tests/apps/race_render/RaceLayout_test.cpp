// The race scene's screen layout at phone, full HD and landscape sizes: every control on screen
// and none covering another, so the race stays playable in any window shape.
#include "game/GameTypes.h"
#include "game/keyboard/LetterButton.h"
#include "game/keyboard/RadialKeyboard.h"
#include "game/stairs/Climber.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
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
