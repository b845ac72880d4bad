// What the wheel lets a player see and keep around a pause, through the race scene as shipped:
// letters only while the clock runs, a pause that leaves nothing of the word it cut off, and a
// slip that is told plainly.

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILineRenderer.h"
#include "game/GameTypes.h"
#include "game/keyboard/LetterButton.h"
#include "game/keyboard/RadialKeyboard.h"
#include "game/race/DemoManager.h"
#include "game/race/PauseMenu.h"
#include "game/race/RaceCountdown.h"
#include "game/settings/Difficulty.h"
#include "game/words/WordChecker.h"
#include "tests/game/race/RaceTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

using namespace Engine;

namespace {

using RaceTestKit::KeyFor;

// One harness frame at 60 a second, used as the unit of timing tolerance.
constexpr float FRAME = 1.0f / 60.0f;

// The list keeps the order in which the canvases hand over their graphics. BackingOf depends on
// that being the drawing order.
std::vector<Graphic*> DrawnGraphics() {
    std::vector<Graphic*> drawn;
    for (const Canvas* canvas : Canvas::RootCanvases())
        canvas->CollectGraphics(drawn);
    return drawn;
}

// Whatever text the canvases draw on the wheel now (in a visible colour), sorted.
std::string DrawnLetters(const RadialKeyboard& wheel) {
    std::string letters;
    for (Graphic* g : DrawnGraphics()) {
        const auto* text = dynamic_cast<const Text*>(g);
        // Fully transparent text counts as not drawn, so letters may be hidden by colour as well
        // as by switching them off.
        if (!text || text->color().a <= 0.0f) continue;
        // The walk starts at the text and climbs its parents, so a letter counts at any depth
        // below the wheel. The wheel can occur only once on that path, so no text is added twice.
        for (const Transform* t = &text->transform(); t; t = t->parent())
            if (t == &wheel.transform()) letters += text->text();
    }
    // Sorting removes the drawing order, so the result can be compared with the sorted output of
    // Upper.
    std::sort(letters.begin(), letters.end());
    return letters;
}

// The whole text must match. Unlike DrawnLetters this ignores alpha, so a caller that needs the
// text to be visible checks the colour itself.
const Text* DrawnText(const std::string& content) {
    for (Graphic* g : DrawnGraphics())
        if (const auto* text = dynamic_cast<const Text*>(g); text && text->text() == content) return text;
    return nullptr;
}

// WCAG relative luminance and contrast ratio.
float Luminance(Color c) {
    auto channel = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}
float Contrast(Color a, Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    // Taking the larger luminance first makes the argument order irrelevant. Black on white gives
    // 1.05 / 0.05 = 21, and two equal colours give 1.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// The topmost drawn image under the centre of `text`, drawn before it (what the text sits on).
const Image* BackingOf(const Text* text) {
    const std::vector<Graphic*> drawn = DrawnGraphics();
    const Rect r = text->rectTransform()->worldRect();
    const float x = r.x + r.width * 0.5f, y = r.y + r.height * 0.5f;
    // The walk goes backwards from the text, so the first hit is the nearest image beneath it. If
    // the text is not in the list, the walk starts at the end and covers every graphic.
    auto at = std::find(drawn.begin(), drawn.end(), text);
    while (at != drawn.begin()) {
        --at;
        const auto* image = dynamic_cast<const Image*>(*at);
        // Any alpha above zero qualifies, so a faint image can be returned; the caller has to
        // check that the backing is opaque.
        if (!image || image->color().a <= 0.0f) continue;
        const Rect b = image->rectTransform()->worldRect();
        if (x >= b.x && x <= b.x + b.width && y >= b.y && y <= b.y + b.height) return image;
    }
    return nullptr;
}

// Passing true takes in inactive objects too, which is needed to look at a closed pause window.
// The first object with the name wins.
GameObject* Named(const std::string& name) {
    for (RectTransform* rect : Object::FindObjectsOfType<RectTransform>(true))
        if (rect->gameObject().name() == name) return &rect->gameObject();
    return nullptr;
}

// Loads the race scene and records verdicts and confirmed words in one list, so tests can check
// their order as well as their number. The pointers are looked up once and hold only while that
// scene stays loaded.
class FairPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        RaceTestKit::LoadRaceScene(h);
        keyboard = Object::FindObjectOfType<RadialKeyboard>();
        // A fatal failure during set-up makes the framework skip the test body, so the tests can
        // use the pointer without checking it.
        ASSERT_NE(keyboard, nullptr);
        checker = keyboard->GetComponent<WordChecker>();
        manager = Object::FindObjectOfType<DemoManager>();
        menu = Object::FindObjectOfType<PauseMenu>();
        ASSERT_NE(menu, nullptr);
        checker->OnWordSubmitted.Subscribe(
            [this](bool ok) { events.push_back(ok ? "accepted" : "refused"); });
        // The word is read while the event fires, so the entry holds what was confirmed and not
        // what the wheel shows later.
        keyboard->OnWordConfirmed.Subscribe(
            [this] { events.push_back("confirmed:" + keyboard->GetTypedWord(false)); });
    }
    // Goes through a real pointer click at the button's centre, so the button must be active and
    // reachable there. The extra frame lets the click take effect.
    void Click(const char* name) {
        GameObject* target = Named(name);
        ASSERT_NE(target, nullptr) << name;
        ASSERT_TRUE(target->activeInHierarchy()) << name;
        h.Click(Harness::ScreenCenter(*target->GetComponent<RectTransform>()));
        h.Step();
    }
    // Waits out the countdown for at most 300 frames, then runs one more so that tests begin in a
    // frame after the start.
    void StartRace() {
        Click("Start Button");
        for (int i = 0; i < 60 * 5 && !manager->RaceStarted(); ++i)
            h.Step();
        ASSERT_TRUE(manager->RaceStarted());
        h.Step();
    }
    // Press and release fall in separate frames, so the game sees each as its own change.
    void PressKey(KeyCode key) {
        h.KeyDown(key);
        h.Step();
        h.KeyUp(key);
        h.Step();
    }
    // The screen centres of the buttons spelling `word`, each button once.
    std::vector<Vector2> Spell(const std::string& word) {
        std::vector<Vector2> points;
        const auto& wheel = keyboard->ActiveLetterButtons();
        // Marks buttons already taken, so a word with a repeated letter gets a different button
        // for each occurrence.
        std::vector<bool> used(wheel.size(), false);
        for (char c : word)
            for (std::size_t i = 0; i < wheel.size(); ++i)
                if (!used[i] && wheel[i]->Letter() == c) {
                    used[i] = true;
                    points.push_back(Harness::ScreenCenter(*wheel[i]->RectTransform()));
                    break;
                }
        // A letter missing from the wheel adds no point, and the sizes then differ.
        EXPECT_EQ(points.size(), word.size()) << word;
        return points;
    }
    // A finger down on the first point, sliding on to each next one; it stays down.
    void Slide(const std::vector<Vector2>& points) {
        // At least one point is needed. With a single point the loops below do nothing and this is
        // just a press.
        h.PointerDown(points[0]);
        h.Step();
        for (std::size_t i = 1; i < points.size(); ++i)
            for (int k = 1; k <= 6; ++k) {
                // Each stretch is covered in sixths, one a frame, so the finger passes over the
                // wheel and does not jump. At k = 6 the fraction is 1, which lands exactly on the
                // next button.
                h.PointerMove(Vector2::Lerp(points[i - 1], points[i], k / 6.0f));
                h.Step();
            }
    }
    void Trace(const std::string& word) {
        const std::vector<Vector2> points = Spell(word);
        Slide(points);
        // The lift is what ends a traced word, so it happens over the last letter.
        h.PointerUp(points.back());
        h.Step();
    }
    // Leaves the word open; unlike Trace, it takes a Return press afterwards to confirm it.
    void Type(const std::string& word) {
        for (char c : word)
            PressKey(KeyFor(c));
    }
    // Resume, then the count until play goes on.
    void ResumePlay() {
        Click("Resume");
        // 180 frames are 3 seconds, twice the length of the count after Resume.
        for (int i = 0; i < 60 * 3 && menu->Paused(); ++i)
            h.Step();
        ASSERT_FALSE(menu->Paused());
    }

    Harness h;
    RadialKeyboard* keyboard = nullptr;
    WordChecker* checker = nullptr;
    DemoManager* manager = nullptr;
    PauseMenu* menu = nullptr;
    // Entries such as "accepted" and "confirmed:" with the word, in the order the events fired.
    std::vector<std::string> events;
};

// Also sorts, to match DrawnLetters: "tca" becomes "ACT". The cast to unsigned char is needed
// because toupper is undefined for negative char values.
std::string Upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::sort(s.begin(), s.end());
    return s;
}

TEST_F(FairPlayTest, NoLetterIsDrawnBeforeGoNorFromThePauseToTheEndOfTheCountAfterResume) {
    const std::string wheel =
        Upper(std::string(keyboard->CurrentLetters().begin(), keyboard->CurrentLetters().end()));
    ASSERT_EQ(wheel.size(), 4u);
    EXPECT_EQ(DrawnLetters(*keyboard), "") << "the start screen";
    for (const LetterButton* b : keyboard->ActiveLetterButtons()) {
        // Takes the first image below the button as its disc, so the order of the button's
        // children matters here.
        const Image* disc = b->GetComponentsInChildren<Image>()[0];
        EXPECT_TRUE(disc->IsShown() && disc->color().a > 0.0f) << "a blank disc stands for the letter";
    }

    Click("Start Button");
    int countdownFrames = 0;
    while (!manager->RaceStarted() && countdownFrames < 60 * 5) {
        EXPECT_EQ(DrawnLetters(*keyboard), "") << "countdown frame " << countdownFrames;
        h.Step();
        ++countdownFrames;
    }
    // Nearly three seconds of frames, which also proves that the check inside the loop ran
    // throughout the countdown.
    EXPECT_GT(countdownFrames, 170);
    EXPECT_EQ(DrawnLetters(*keyboard), wheel) << "the letters come with \"Go!\"";

    h.StepSeconds(1.0f);
    h.KeyDown(KeyCode::Escape);
    h.Step();
    h.KeyUp(KeyCode::Escape);
    ASSERT_TRUE(menu->Paused());
    // The game clock must hold this exact value until the count after Resume has ended.
    const float clock = Time::time();
    h.StepSeconds(2.0f);
    EXPECT_EQ(DrawnLetters(*keyboard), "") << "under the pause panel";

    Click("Resume");
    const Text* count = Named("Count")->GetComponent<Text>();
    std::vector<std::string> shown;
    // Measured in unscaled time, because the game clock stands still during the count.
    const float resumed = Time::unscaledTime();
    while (menu->Paused() && Time::unscaledTime() - resumed < 5.0f) {
        EXPECT_EQ(DrawnLetters(*keyboard), "") << "counting, " << Time::unscaledTime() - resumed << " s";
        EXPECT_EQ(Time::time(), clock) << "the clock waits for the count";
        // A number is stored only when it differs from the last one stored, so frames showing 3,
        // 3, 2 leave "3" and "2".
        if (count->IsShown() && (shown.empty() || shown.back() != count->text()))
            shown.push_back(count->text());
        h.Step();
    }
    // The count may miss 1.5 s by two and a half frames, about 0.04 s, since it can only end on a
    // frame.
    EXPECT_NEAR(Time::unscaledTime() - resumed, 1.5f, 2.5f * FRAME);
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(DrawnLetters(*keyboard), wheel);
    EXPECT_FALSE(count->IsShown());
    h.Step();
    EXPECT_GT(Time::time(), clock);

    // Escape in the count, or the program sent away, goes back to the panel.
    PressKey(KeyCode::Escape);
    Click("Resume");
    PressKey(KeyCode::Escape);
    EXPECT_TRUE(menu->Paused());
    EXPECT_FALSE(menu->CountingToResume());
    EXPECT_TRUE(Named("Pause Window")->activeSelf());
    Click("Resume");
    Application::NotifyApplicationPause(true);
    EXPECT_FALSE(menu->CountingToResume());
    EXPECT_TRUE(Named("Pause Window")->activeSelf());
    // Longer than the whole count, so a count still running unseen would have ended the pause by
    // now.
    h.StepSeconds(2.0f);
    EXPECT_TRUE(menu->Paused()) << "the count does not run on behind the panel";
    EXPECT_EQ(DrawnLetters(*keyboard), "");
}

// The four ways to pause, each cutting into a word made by a finger and into one made by keys.
enum class Way { PauseButton, Escape, HiddenTab, MinimisedWindow };

// The parameter pairs the way to pause with whether the word is made by a finger (true) or by keys
// (false).
class FairPlayPauseTest : public FairPlayTest, public ::testing::WithParamInterface<std::tuple<Way, bool>> {};

TEST_P(FairPlayPauseTest, APauseDropsTheWordItCutsAndTheNextWordsAreTheirOwn) {
    const auto [way, byFinger] = GetParam();
    StartRace();
    const std::string target = checker->WordToFind();
    // Kept to show that a pause neither breaks the streak nor adds to it.
    const int multiplier = checker->CurrentBonusStairsMultiplier();
    // Two letters of the target: the last is one a new word would also pass through.
    const std::vector<Vector2> cut = Spell(target.substr(0, 2));
    if (byFinger) {
        Slide(cut);
    } else {
        Type(target.substr(0, 2));
    }
    // Makes sure a word really is open; otherwise the checks after the pause would pass with
    // nothing to drop.
    ASSERT_EQ(keyboard->GetTypedWord(false), target.substr(0, 2));

    switch (way) {
    case Way::PauseButton:
        // A second finger cannot reach the button while one drags, so it is pressed as
        // the button's own click would.
        ASSERT_TRUE(Named("Pause Button")->GetComponent<Button>()->Press());
        h.Step(3);
        break;
    case Way::Escape:
        if (!byFinger) {
            // Escape drops a typed word first; the next one pauses.
            PressKey(KeyCode::Escape);
            EXPECT_FALSE(menu->Paused());
            EXPECT_EQ(keyboard->GetTypedWord(false), "");
        }
        h.KeyDown(KeyCode::Escape);
        h.Step();
        h.KeyUp(KeyCode::Escape);
        h.Step(3);
        break;
    case Way::HiddenTab:
        // No frame runs while the tab is hidden; the finger lifts meanwhile.
        Application::NotifyApplicationPause(true);
        break;
    case Way::MinimisedWindow:
        Application::NotifyApplicationPause(true);
        h.Step(10);
        break;
    }
    ASSERT_TRUE(menu->Paused());
    // The finger lifts only once the game is paused, and that lift must not confirm the word.
    if (byFinger) h.PointerUp(cut.back());
    // Coming back to the program does not resume play, which is why ResumePlay still has to press
    // Resume.
    if (way == Way::HiddenTab || way == Way::MinimisedWindow) Application::NotifyApplicationPause(false);
    h.Step(3);

    EXPECT_EQ(keyboard->GetTypedWord(false), "");
    EXPECT_FALSE(keyboard->WordOpen());
    for (const LetterButton* b : keyboard->ActiveLetterButtons())
        EXPECT_EQ(b->State(), LetterButtonState::Deselected) << b->Letter();
    // The cast gives null for every other kind of graphic, so only a drawn trace line fails this.
    for (Graphic* g : DrawnGraphics())
        EXPECT_EQ(dynamic_cast<UILineRenderer*>(g), nullptr) << "a trace line is drawn";
    EXPECT_EQ(DrawnText("Too short"), nullptr) << "a pause is not a slip";
    EXPECT_EQ(events, std::vector<std::string>{}) << "no confirmation, no verdict";
    EXPECT_EQ(checker->CurrentBonusStairsMultiplier(), multiplier);

    ResumePlay();
    EXPECT_EQ(checker->CurrentBonusStairsMultiplier(), multiplier);
    // Copied before tracing, so the comparison does not depend on what the target becomes once the
    // word is accepted.
    const std::string traced = checker->WordToFind();
    Trace(traced);
    // The verdict comes before the confirmation. A leftover from the cut word would show here:
    // "CA" kept ahead of "CART" would confirm "CACART".
    EXPECT_EQ(events, (std::vector<std::string>{"accepted", "confirmed:" + traced}));
    events.clear();
    const std::string typed = checker->WordToFind();
    Type(typed);
    // The typed word stays open until Return, so it can still be read here.
    EXPECT_EQ(keyboard->GetTypedWord(false), typed);
    PressKey(KeyCode::Return);
    EXPECT_EQ(events, (std::vector<std::string>{"accepted", "confirmed:" + typed}));
}

std::string WayName(const ::testing::TestParamInfo<std::tuple<Way, bool>>& info) {
    // Indexed by the value of Way, so the names must keep the order of the enum. Escape with a
    // finger gives "Escape_FingerWord".
    static const char* const names[] = {"PauseButton", "Escape", "HiddenTab", "MinimisedWindow"};
    return std::string(names[static_cast<int>(std::get<0>(info.param))]) +
           (std::get<1>(info.param) ? "_FingerWord" : "_TypedWord");
}

// Four ways times two kinds of word make eight tests.
INSTANTIATE_TEST_SUITE_P(EachWayToPause, FairPlayPauseTest,
                         ::testing::Combine(::testing::Values(Way::PauseButton, Way::Escape, Way::HiddenTab,
                                                              Way::MinimisedWindow),
                                            ::testing::Bool()),
                         WayName);

TEST_F(FairPlayTest, TypingLightsTheLettersWithoutATraceLine) {
    StartRace();
    auto* line = Named("Trace Line")->GetComponent<UILineRenderer>();
    const std::string word = checker->WordToFind();
    Type(word.substr(0, 3));
    EXPECT_FALSE(line->IsShown());
    ASSERT_EQ(keyboard->SelectedLetterButtons().size(), 3u);
    const auto& wheel = keyboard->ActiveLetterButtons();
    // The result is used without a check, so some button must be unselected: three letters typed
    // on a wheel of four leave one.
    const LetterButton* unused = *std::find_if(wheel.begin(), wheel.end(), [&](const LetterButton* b) {
        const auto& selected = keyboard->SelectedLetterButtons();
        return std::find(selected.begin(), selected.end(), b) == selected.end();
    });
    // The unselected disc supplies the colour to compare with, so the test need not know either
    // colour.
    const Color plain = unused->GetComponentsInChildren<Image>()[0]->color();
    for (const LetterButton* b : keyboard->SelectedLetterButtons())
        EXPECT_NE(b->GetComponentsInChildren<Image>()[0]->color(), plain) << "the typed letters light up";
    // A finger's word still draws it.
    PressKey(KeyCode::Escape);
    Slide(Spell(word.substr(0, 2)));
    EXPECT_TRUE(line->IsShown());
}

// "Too short" for a word ended with one or two letters, on a backing it can be read against,
// for at least 0.8 s; nothing for a lift with no letter, a Backspace to empty, or Escape.
TEST_F(FairPlayTest, ASlipIsToldReadablyForLongEnough) {
    StartRace();
    const std::string word = checker->WordToFind();
    // Each slip runs as a closure, and `told` says whether the notice must follow it.
    const struct {
        const char* name;
        std::function<void()> slip;
        bool told;
    } cases[] = {
        {"two letters let go", [&] { Trace(word.substr(0, 2)); }, true},
        {"one letter let go", [&] { Trace(word.substr(0, 1)); }, true},
        {"two letters typed, Enter", [&] { Type(word.substr(0, 2)), PressKey(KeyCode::Return); }, true},
        {"a press on the wheel between letters",
         [&] {
             // The middle of the wheel lies between the letters, so this press selects none and
             // there is no word to call short.
             h.Click(Harness::ScreenCenter(*Named("Keyboard")->GetComponent<RectTransform>()));
             h.Step();
         },
         false},
        {"one letter typed, Backspace", [&] { Type(word.substr(0, 1)), PressKey(KeyCode::Backspace); },
         false},
        {"two letters typed, Escape", [&] { Type(word.substr(0, 2)), PressKey(KeyCode::Escape); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives a notice from the case before time to go, so that the next one can only come from
        // this slip.
        h.StepSeconds(3.0f);
        ASSERT_EQ(DrawnText("Too short"), nullptr);
        c.slip();
        if (!c.told) {
            EXPECT_EQ(DrawnText("Too short"), nullptr);
            continue;
        }
        const float from = Time::time();
        // The notice is looked up anew on every frame, so one that flickers out before 0.8 s
        // fails.
        while (Time::time() - from < 0.8f) {
            const Text* notice = DrawnText("Too short");
            ASSERT_NE(notice, nullptr) << Time::time() - from << " s after the slip";
            EXPECT_GE(notice->fontSize(), 48);
            EXPECT_GT(notice->color().a, 0.99f);
            const Image* backing = BackingOf(notice);
            ASSERT_NE(backing, nullptr);
            EXPECT_GT(backing->color().a, 0.99f) << "nothing shows through the backing";
            // 4.5 to 1 is the WCAG AA minimum for text of normal size.
            EXPECT_GE(Contrast(notice->color(), backing->color()), 4.5f);
            h.Step();
        }
        // By now about 1.8 s have passed since the slip, so the notice must last between 0.8 s and
        // that.
        h.StepSeconds(1.0f);
        EXPECT_EQ(DrawnText("Too short"), nullptr) << "it goes again";
    }
    // The next word's first letter takes its place at once.
    Trace(word.substr(0, 2));
    ASSERT_NE(DrawnText("Too short"), nullptr);
    // One letter gives a press without a lift, so the notice has to yield to a word that is only
    // begun.
    Slide(Spell(word.substr(0, 1)));
    h.Step();
    EXPECT_EQ(DrawnText("Too short"), nullptr);
}

} // namespace
