/*
 * Tests the fader that blends an image's colour between a start and an end colour over a set time.
 * Load builds a scene with the fader, its image and two buttons; the tests start fades from code
 * or through the buttons, step frames of fixed length and compare the image's colour. Timing rules
 * covered are the first write at the frame after the call, the restart of a running fade, and the
 * end of all writing once the fade is done.
 */
#include "lib/ui/ImageFaderUI.h"
#include "lib/ui/UITypes.h"

#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Brindle::UI::ImageFaderUI;
using Engine::Color;
using Engine::GameObject;
using Engine::LogLevel;

namespace {

// Has to match "_startColor" in the scene that Load builds, as kEnd has to match "_endColor". The
// two differ in all four channels, so a channel left out of the blend is noticed.
const Color kStart(1.0f, 0.0f, 0.0f, 1.0f);
const Color kEnd(0.0f, 0.5f, 1.0f, 0.0f);
const Color kUntouched = Color::white(); // the image's own colour

void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

class ImageFaderUITest : public ::testing::Test {
protected:
    // The argument is pasted in after the fader's last field. It is either empty, which keeps the
    // default duration, or begins with a comma.
    void Load(const std::string& seconds) {
        Brindle::UI::RegisterUITypes();
        h.LoadSceneText(R"({ "objects": [
          { "id": "canvas", "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ] },
          { "id": "fader", "parent": "canvas", "components": [
              { "type": "RectTransform" }, { "type": "Image" },
              { "type": "ImageFaderUI", "_startColor": [1, 0, 0, 1], "_endColor": [0, 0.5, 1, 0])" +
                        seconds + R"( },
              { "type": "Button", "_onClick": [
                  { "target": { "ref": "fader", "component": "ImageFaderUI" }, "method": "FadeIn" } ] } ] },
          { "id": "out", "components": [ { "type": "Button", "_onClick": [
                  { "target": { "ref": "fader", "component": "ImageFaderUI" }, "method": "FadeOut" } ] } ] }
        ] })");
        // Load runs once for each case, so both pointers are fetched again from the scene just
        // loaded.
        GameObject* go = GameObject::Find("fader");
        fader = go->GetComponent<ImageFaderUI>();
        image = go->GetComponent<Engine::Image>();
        h.Step();
    }

    Engine::Harness h;
    ImageFaderUI* fader = nullptr;
    Engine::Image* image = nullptr;
};

TEST_F(ImageFaderUITest, BlendsOverItsSecondsAndStops) {
    enum class Do { FadeIn, FadeOut, Frames, Paint };
    struct Step {
        Do what;
        // Zero for the steps that only make a call, so their expected colour is the one seen
        // before another frame runs.
        int frames; // of 0.025 s
        Color expected;
    };
    struct Case {
        const char* name;
        const char* seconds; // setting, empty for the default 0.1 s
        std::vector<Step> steps;
    };
    // Halfway, each channel is the mean of both ends: (0.5, 0.25, 0.5, 0.5).
    const Color mid = Color::LerpUnclamped(kStart, kEnd, 0.5f);
    // With the default 0.1 s, each 0.025 s frame adds a quarter of the blend. Paint puts the
    // image's own colour back after a fade; if it is still there some frames later, the fader has
    // stopped writing. In the interrupted fade, red is 0.25 after three frames and 0.25 again one
    // frame after FadeOut, since the new blend starts at the end colour. A blend from the current
    // colour would give 0.25 + 0.25 x 0.75 = 0.4375.
    const std::vector<Case> cases = {
        {"fade in: the midpoint after 0.05 s, the end from 0.1 s on, then stopped",
         "",
         {{Do::Frames, 2, kUntouched},
          {Do::FadeIn, 0, kUntouched}, // the colour is first written at the next frame
          {Do::Frames, 1, Color::LerpUnclamped(kStart, kEnd, 0.25f)},
          {Do::Frames, 1, mid},
          {Do::Frames, 2, kEnd},
          {Do::Paint, 0, kUntouched},
          {Do::Frames, 3, kUntouched}}},
        {"fade out runs the other way",
         "",
         {{Do::FadeOut, 0, kUntouched}, {Do::Frames, 2, mid}, {Do::Frames, 2, kStart}}},
        {"a fade out during a fade in starts over from the end colour",
         "",
         {{Do::FadeIn, 0, kUntouched},
          {Do::Frames, 3, Color::LerpUnclamped(kStart, kEnd, 0.75f)},
          {Do::FadeOut, 0, Color::LerpUnclamped(kStart, kEnd, 0.75f)},
          {Do::Frames, 1, Color::LerpUnclamped(kEnd, kStart, 0.25f)},
          {Do::Frames, 3, kStart},
          {Do::Paint, 0, kUntouched},
          {Do::Frames, 1, kUntouched}}},
        {"a fade in restarted during itself starts over",
         "",
         {{Do::FadeIn, 0, kUntouched},
          {Do::Frames, 2, mid},
          {Do::FadeIn, 0, mid},
          {Do::Frames, 1, Color::LerpUnclamped(kStart, kEnd, 0.25f)}}},
        {"no duration: the end colour at the next frame",
         R"(, "_seconds": 0)",
         {{Do::FadeIn, 0, kUntouched},
          {Do::Frames, 1, kEnd},
          {Do::Paint, 0, kUntouched},
          {Do::Frames, 1, kUntouched}}},
        {"negative duration acts as none",
         R"(, "_seconds": -1)",
         {{Do::FadeOut, 0, kUntouched}, {Do::Frames, 1, kStart}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.seconds);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            switch (s.what) {
            case Do::FadeIn:
                fader->FadeIn();
                break;
            case Do::FadeOut:
                fader->FadeOut();
                break;
            case Do::Frames:
                h.StepWith(0.025f, s.frames);
                break;
            case Do::Paint:
                image->SetColor(kUntouched);
                break;
            }
            // Compared after each step, calls included, which is how a colour written inside
            // FadeIn or FadeOut itself would be caught.
            ExpectColor(image->color(), s.expected);
        }
    }
}

TEST_F(ImageFaderUITest, EndsOnTheExactEndColourAndAnswersSceneCalls) {
    Load(R"(, "_seconds": 0.3)");
    // Goes through the button's callback list, so it also proves that "FadeIn" can be called by
    // that name from a scene.
    GameObject::Find("fader")->GetComponent<Engine::Button>()->Press();
    // Three frames of 0.1 s fill the 0.3 s. Neither number is exact in binary, so the strict
    // comparison below needs the end colour itself to be written at the end.
    h.StepWith(0.1f, 3);
    EXPECT_EQ(image->color().g, kEnd.g); // exactly, not a rounded blend
    EXPECT_EQ(image->color().a, kEnd.a);
    GameObject::Find("out")->GetComponent<Engine::Button>()->Press();
    h.StepWith(0.1f, 3);
    EXPECT_EQ(image->color().r, kStart.r);
    EXPECT_EQ(image->color().b, kStart.b);
}

TEST(ImageFaderUI, WithoutAnImageReportsOnceAndCarriesOn) {
    Engine::Harness h;
    Brindle::UI::RegisterUITypes();
    h.LoadSceneText(R"({ "objects": [ { "id": "f", "components": [ { "type": "ImageFaderUI" } ] } ] })");
    // Checked right after loading, before any frame or fade, so the report doesn't wait for the
    // first use.
    EXPECT_EQ(h.log().Count(LogLevel::Error, "ImageFaderUI \"f\" needs an Image on its own object"), 1);
    auto* fader = GameObject::Find("f")->GetComponent<ImageFaderUI>();
    fader->FadeIn();
    h.Step(10);
    fader->FadeOut();
    h.Step(10);
    // Still one: both fades ran their frames with no image and reported nothing more.
    EXPECT_EQ(h.log().Count(LogLevel::Error), 1);
}

} // namespace
