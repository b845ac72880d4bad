// The race scene as a player sees it, rendered on the offscreen backend at 360 x 640 while the
// robot plays: regions and colours with tolerances, never whole golden images.
#include "game/GameTypes.h"
#include "game/autoplay/RobotPlayer.h"
#include "game/race/DemoManager.h"

#include "engine/core/Color.h"
#include "engine/core/Color32.h"
#include "engine/platform/offscreen/OffscreenBackend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace {

constexpr int kWidth = 360, kHeight = 640;
constexpr float kFrame = 1.0f / 60.0f;

struct Box {
    int x0, y0, x1, y1; // inclusive-exclusive, screen pixels from the bottom left
};

// A colour as its share of red, green and blue: the same for a surface in light and in shade.
// "#RRGGBB" as the themes write it.
Color Hex(const char* hex) {
    const unsigned long v = std::stoul(hex + 1, nullptr, 16);
    return Color(((v >> 16) & 0xFF) / 255.0f, ((v >> 8) & 0xFF) / 255.0f, (v & 0xFF) / 255.0f, 1.0f);
}

std::array<float, 3> Chroma(float r, float g, float b) {
    const float sum = std::max(r + g + b, 1e-3f);
    return {r / sum, g / sum, b / sum};
}

float ChromaDistance(const std::array<float, 3>& a, const std::array<float, 3>& b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

class RaceRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameTypes();
        gl = std::make_unique<OffscreenBackend>(OffscreenBackend::Settings{kWidth, kHeight});
        if (!gl->Open()) GTEST_SKIP() << "EGL cannot render on this machine: " << h.log().Dump();
        h.LoadSceneFile("scenes/race.json");
        RobotPlayer::Settings settings;
        settings.seed = 7;
        settings.mistakeRate = 0.0f;
        robot = std::make_unique<RobotPlayer>(settings);
    }

    // Game time passes with the robot playing; only the last frame is drawn.
    void Play(float seconds) {
        const int frames = static_cast<int>(std::ceil(seconds / kFrame));
        for (int i = 0; i < frames; ++i) {
            robot->BeforeFrame(kFrame);
            h.StepWith(kFrame);
        }
        gl->Render();
        gl->EndFrame();
        gl->ReadPixels(pixels);
    }

    Color32 At(int x, int y) const {
        const std::size_t i = 4 * (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x));
        return Color32(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]);
    }
    static bool Near(Color32 c, const Color& expected, int tolerance) {
        const Color32 e(expected);
        return std::abs(c.r - e.r) <= tolerance && std::abs(c.g - e.g) <= tolerance &&
               std::abs(c.b - e.b) <= tolerance;
    }
    // Pixels in the box farther than `tolerance` from `background` on some channel.
    int CountOther(Box box, const Color& background, int tolerance) const {
        int count = 0;
        for (int y = std::max(box.y0, 0); y < std::min(box.y1, kHeight); ++y)
            for (int x = std::max(box.x0, 0); x < std::min(box.x1, kWidth); ++x)
                if (!Near(At(x, y), background, tolerance)) ++count;
        return count;
    }
    // Pixels in the box whose share of red, green and blue is that of one of `colors`.
    int CountHue(Box box, const std::vector<Color>& colors) const {
        int count = 0;
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x) {
                const Color32 c = At(x, y);
                if (c.r + c.g + c.b < 90) continue; // the dark sides say little about hue
                const auto chroma = Chroma(c.r, c.g, c.b);
                for (const Color& want : colors)
                    if (ChromaDistance(chroma, Chroma(want.r, want.g, want.b)) < 0.06f) {
                        ++count;
                        break;
                    }
            }
        return count;
    }
    static Box BoxOf(const char* name) {
        const auto* rect = dynamic_cast<const RectTransform*>(&GameObject::Find(name)->transform());
        const Engine::Rect r = rect->worldRect();
        return {static_cast<int>(std::lround(r.xMin())), static_cast<int>(std::lround(r.yMin())),
                static_cast<int>(std::lround(r.xMax())), static_cast<int>(std::lround(r.yMax()))};
    }
    static Color ImageColor(const std::string& id) {
        return GameObject::Find(id)->GetComponent<Image>()->color();
    }

    Harness h{Harness::Options{.screenWidth = kWidth, .screenHeight = kHeight, .seed = 7}};
    std::unique_ptr<OffscreenBackend> gl;
    std::unique_ptr<RobotPlayer> robot;
    std::vector<std::uint8_t> pixels;
};

TEST_F(RaceRenderTest, MidRaceShowsTheWheelItsLettersAndEveryStaircaseColour) {
    // Early in the race, while the camera still has every lane in view (it closes in on the
    // player while the player keeps up with its stairs): 10 s after the 3 s countdown.
    Play(13.0f);
    ASSERT_NE(robot->wordsAccepted(), 0) << "the race must be under way";

    // The disc shows its colour between the letter buttons, near its rim, on at least three of
    // the four diagonals (the trace line to the finger may cross one).
    const Box wheel = BoxOf("Wheel");
    const float cx = (wheel.x0 + wheel.x1) / 2.0f, cy = (wheel.y0 + wheel.y1) / 2.0f;
    const float reach = 0.42f * static_cast<float>(wheel.x1 - wheel.x0);
    int discSeen = 0;
    for (const auto& [dx, dy] : {std::pair{1, 1}, std::pair{1, -1}, std::pair{-1, 1}, std::pair{-1, -1}}) {
        const Color32 c =
            At(static_cast<int>(cx + dx * reach * 0.7071f), static_cast<int>(cy + dy * reach * 0.7071f));
        if (c.r > 215 && c.g > 215 && c.b > 215) ++discSeen;
    }
    EXPECT_GE(discSeen, 3);

    // Each of the four buttons holds a glyph: ink that is not the disc inside its box.
    for (const char* button : {"Letter 0", "Letter 1", "Letter 2", "Letter 3"}) {
        const Box box = BoxOf(button);
        const int area = (box.x1 - box.x0) * (box.y1 - box.y0);
        const int ink = CountOther(box, Color(0.96f, 0.97f, 0.99f, 1.0f), 60);
        EXPECT_GT(ink, area / 25) << button;
    }

    // The upper half shows the four staircases, each in its own colours.
    const Box upper{0, kHeight / 2, kWidth, kHeight};
    const std::vector<std::vector<Color>> staircases = {
        {Hex("#9E2B35"), Hex("#B8454E")},
        {Hex("#F6AE2D"), Hex("#F9C74F")},
        {Hex("#2EE8C8"), Hex("#7AEBD9")},
        {Hex("#4A36B0"), Hex("#6654C4")},
    };
    for (std::size_t i = 0; i < staircases.size(); ++i)
        EXPECT_GT(CountHue(upper, staircases[i]), 800) << "staircase " << i;
    EXPECT_EQ(h.log().Count(LogLevel::Error), 0) << h.log().Dump();
}

TEST_F(RaceRenderTest, AfterTheRaceItsWindowShowsWithPlacementAndPlayAgain) {
    DemoManager* manager = Object::FindObjectsOfType<DemoManager>().at(0);
    float played = 0.0f;
    while (!manager->GameOver() && played < 400.0f) {
        Play(5.0f);
        played += 5.0f;
    }
    ASSERT_TRUE(manager->GameOver());
    Play(1.5f); // the window opens after its delay

    const bool won = GameObject::Find("Win Window")->GetComponent<Canvas>() &&
                     GameObject::Find("Win Window")->GetComponent<Canvas>()->enabled();
    const std::string window = won ? "win" : "defeat";
    SCOPED_TRACE(window + " window");
    const Box card = [&] {
        const auto* rect = dynamic_cast<const RectTransform*>(
            &GameObject::Find(won ? "Win Window" : "Defeat Window")->transform().Find("Panel")->transform());
        const Engine::Rect r = rect->worldRect();
        return Box{static_cast<int>(r.xMin()), static_cast<int>(r.yMin()), static_cast<int>(r.xMax()),
                   static_cast<int>(r.yMax())};
    }();
    // The white card, inset from its rounded corners, and the darkened race around it.
    EXPECT_TRUE(Near(At(card.x0 + 30, (card.y0 + card.y1) / 2), Color(1, 1, 1, 1), 4)) << window;
    EXPECT_TRUE(Near(At(card.x1 - 30, card.y1 - 40), Color(1, 1, 1, 1), 4)) << window;
    const Color32 outside = At(4, 4);
    EXPECT_LT(outside.r + outside.g + outside.b, 3 * 180) << window;

    const Text* message = GameObject::Find(won ? "Win Window" : "Defeat Window")
                              ->transform()
                              .Find("Panel")
                              ->Find("Message")
                              ->gameObject()
                              .GetComponent<Text>();
    EXPECT_NE(message->text().find("placed"), std::string::npos) << message->text();
    const Box messageBox = [&] {
        const auto* rect = dynamic_cast<const RectTransform*>(&message->transform());
        const Engine::Rect r = rect->worldRect();
        return Box{static_cast<int>(r.xMin()), static_cast<int>(r.yMin()), static_cast<int>(r.xMax()),
                   static_cast<int>(r.yMax())};
    }();
    EXPECT_GT(CountOther(messageBox, Color(1, 1, 1, 1), 80), 300) << "the placement text is drawn";

    // The button in its colour at its left end, its white label in the middle.
    const Transform* restart =
        GameObject::Find(won ? "Win Window" : "Defeat Window")->transform().Find("Panel")->Find("Play Again");
    const Color buttonColor = restart->gameObject().GetComponent<Image>()->color();
    const auto* restartRect = dynamic_cast<const RectTransform*>(restart);
    const Engine::Rect r = restartRect->worldRect();
    EXPECT_TRUE(Near(At(static_cast<int>(r.xMin() + 12), static_cast<int>(r.center().y)), buttonColor, 4));
    // Inset past the rounded corners, where the card shows through.
    const Box label{static_cast<int>(r.xMin()) + 24, static_cast<int>(r.yMin()) + 4,
                    static_cast<int>(r.xMax()) - 24, static_cast<int>(r.yMax()) - 4};
    EXPECT_GT(CountOther(label, buttonColor, 60), 200) << "the label is drawn";
}

} // namespace
