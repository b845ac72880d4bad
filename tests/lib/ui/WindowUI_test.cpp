/*
 * Tests a window that shows and hides its canvas in two stages: a request is announced at once,
 * and the change is completed at a later frame when its delay has been reached. A probe component
 * beside the window writes down each callback together with the state of the canvas, so a single
 * string shows what ran, in which order, and whether the canvas was on. The scene's callback lists
 * run before the code events of the same stage, and a newer request replaces one that is still
 * pending. Load must come before anything else in the fixture's tests, as it sets the window,
 * probe and canvas pointers.
 */
#include "lib/ui/UITypes.h"
#include "lib/ui/WindowUI.h"

#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Behaviour.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using Brindle::UI::WindowUI;
using Engine::Canvas;
using Engine::GameObject;
using Engine::LogLevel;

namespace {

// Sits on the window's object; its methods are what the window's scene callback lists call. Every
// entry notes whether the canvas was on at that moment: "opened+" ran with the canvas on.
class WindowProbe : public Engine::Behaviour {
public:
    // The names given here are the strings that the scene text uses for the component and its
    // methods, so a change has to be made in WindowScene too.
    static void Reflect(Engine::Fields<WindowProbe>& fields) {
        fields.Name("WindowProbe");
        fields.Method("Opening", &WindowProbe::Opening);
        fields.Method("Opened", &WindowProbe::Opened);
        fields.Method("Closing", &WindowProbe::Closing);
        fields.Method("Closed", &WindowProbe::Closed);
    }
    void Opening() { Note("opening"); }
    void Opened() { Note("opened"); }
    void Closing() { Note("closing"); }
    void Closed() { Note("closed"); }
    // Reads the canvas on the probe's own object at the moment of the call, so the probe needs a
    // Canvas beside it. WindowScene puts one there.
    void Note(const std::string& what) {
        if (!trace.empty()) trace += ' ';
        trace += what + (GetComponent<Canvas>()->enabled() ? "+" : "-");
    }
    // Everything noted since the last call.
    std::string Take() { return std::exchange(trace, std::string()); }
    std::string trace;
};

// Both string arguments are pasted into the scene: the settings after the window's last field, the
// extra objects after the window object. When not empty, each has to begin with a comma.
std::string WindowScene(const std::string& windowSettings, bool canvasEnabled, const std::string& more) {
    // Builds a callback list with one entry that calls the given probe method.
    auto call = [](const char* method) {
        return std::string(R"([{"target": {"ref": "window", "component": "WindowProbe"}, "method": ")") +
               method + "\"}]";
    };
    return std::string(R"({ "objects": [ { "id": "window", "components": [
        { "type": "RectTransform" },
        { "type": "Canvas", "enabled": )") +
           (canvasEnabled ? "true" : "false") + R"( },
        { "type": "WindowProbe" },
        { "type": "WindowUI", "_onOpening": )" +
           call("Opening") + R"(, "_onOpened": )" + call("Opened") + R"(, "_onClosing": )" + call("Closing") +
           R"(, "_onClosed": )" + call("Closed") + windowSettings + " } ] }" + more + " ] }";
}

class WindowUITest : public ::testing::Test {
protected:
    void Load(const std::string& windowSettings = "", bool canvasEnabled = true,
              const std::string& more = "") {
        Brindle::UI::RegisterUITypes();
        // The probe belongs to this test and not to the library's types, so it is registered
        // separately, before the scene that names it is loaded.
        Engine::TypeRegistry::Register<WindowProbe>();
        h.LoadSceneText(WindowScene(windowSettings, canvasEnabled, more));
        GameObject* go = GameObject::Find("window");
        window = go->GetComponent<WindowUI>();
        probe = go->GetComponent<WindowProbe>();
        canvas = go->GetComponent<Canvas>();
        // The code events note into the same trace, so the order against the lists shows.
        window->OnOpening.Subscribe([this] { probe->Note("OnOpening"); });
        // The notes differ from those of the lists in spelling: "opened" comes from the scene
        // list, "OnOpened" from the code event.
        window->OnOpened.Subscribe([this] { probe->Note("OnOpened"); });
        window->OnClosing.Subscribe([this] { probe->Note("OnClosing"); });
        window->OnClosed.Subscribe([this] { probe->Note("OnClosed"); });
    }

    Engine::Harness h;
    WindowUI* window = nullptr;
    WindowProbe* probe = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(WindowUITest, StartsHiddenOrShownWithoutEvents) {
    struct Case {
        const char* settings;
        bool canvasInScene, shownAfterStart;
    };
    // The default hides a canvas switched on in the scene; false shows one switched off.
    for (const Case& c : {Case{"", true, false}, Case{R"(, "_closeWindowOnStart": false)", false, true}}) {
        SCOPED_TRACE(c.settings);
        // The canvas begins in the opposite state to the expected one, so the check fails if the
        // window leaves it alone.
        Load(c.settings, c.canvasInScene);
        h.Step();
        EXPECT_EQ(canvas->enabled(), c.shownAfterStart);
        // A few more frames show that the starting state holds and that no delayed change is
        // waiting.
        h.Step(3);
        EXPECT_EQ(canvas->enabled(), c.shownAfterStart);
        // Setting the starting state is not a change anyone asked for, so neither the lists nor
        // the events may run.
        EXPECT_EQ(probe->Take(), "");
    }
}

// A script of calls and frames; after each, the trace noted since the step before and the canvas.
TEST_F(WindowUITest, ChangesCompleteAtTheFrameTheDelayIsReached) {
    enum class Do { Open, OpenAfter, Close, CloseAfter, Frame };
    struct Step {
        Do what;
        // Open and Close take their delay from the window's defaults, so the 0 in their rows is
        // not used.
        float argument; // the delay, or the number of frames
        const char* trace;
        bool shown;
    };
    struct Case {
        const char* name;
        const char* settings;
        float frameSeconds;
        std::vector<Step> steps;
    };
    // In these traces the canvas switches before the completion callbacks: "opened+" finds it on,
    // "closed-" finds it off, while both announcements still see the old state. A delay of 0.25 s
    // at 0.1 s a frame is reached at the third frame (0.3), and one of 0.5 s at the fifth. Where
    // an open replaces a pending close, its 0.2 s count from the new call: one frame had already
    // passed, yet two more are needed. The ten frames after a replaced open run beyond its 1 s, so
    // a forgotten request would show.
    const std::vector<Case> cases = {
        {"delay reached at the third frame (0.12 >= 0.1)",
         "",
         0.04f,
         {{Do::OpenAfter, 0.1f, "opening- OnOpening-", false},
          {Do::Frame, 2, "", false},
          {Do::Frame, 1, "opened+ OnOpened+", true},
          {Do::Frame, 5, "", true}}},
        {"default delay 0 completes at the next frame, not inside Open",
         "",
         0.04f,
         {{Do::Open, 0, "opening- OnOpening-", false}, {Do::Frame, 1, "opened+ OnOpened+", true}}},
        {"default delays from the scene",
         R"(, "_defaultOpenDelay": 0.25, "_defaultCloseDelay": 0.5)",
         0.1f,
         {{Do::Open, 0, "opening- OnOpening-", false},
          {Do::Frame, 2, "", false},
          {Do::Frame, 1, "opened+ OnOpened+", true},
          {Do::Close, 0, "closing+ OnClosing+", true},
          {Do::Frame, 4, "", true},
          {Do::Frame, 1, "closed- OnClosed-", false}}},
        {"a close replaces a pending open, which never completes",
         "",
         0.1f,
         {{Do::OpenAfter, 1, "opening- OnOpening-", false},
          {Do::Frame, 5, "", false},
          {Do::CloseAfter, 0, "closing- OnClosing-", false},
          {Do::Frame, 1, "closed- OnClosed-", false},
          {Do::Frame, 10, "", false}}},
        {"an open replaces a pending close",
         "",
         0.1f,
         {{Do::Open, 0, "opening- OnOpening-", false},
          {Do::Frame, 1, "opened+ OnOpened+", true},
          {Do::CloseAfter, 0.2f, "closing+ OnClosing+", true},
          {Do::Frame, 1, "", true},
          {Do::OpenAfter, 0.2f, "opening+ OnOpening+", true},
          {Do::Frame, 1, "", true},
          {Do::Frame, 1, "opened+ OnOpened+", true},
          {Do::Frame, 5, "", true}}},
        {"opening an open window runs the sequence again",
         "",
         0.1f,
         {{Do::Open, 0, "opening- OnOpening-", false},
          {Do::Frame, 1, "opened+ OnOpened+", true},
          {Do::Open, 0, "opening+ OnOpening+", true},
          {Do::Frame, 1, "opened+ OnOpened+", true}}},
        {"negative delays act as 0",
         "",
         0.1f,
         {{Do::OpenAfter, -1, "opening- OnOpening-", false},
          {Do::Frame, 1, "opened+ OnOpened+", true},
          {Do::CloseAfter, -1, "closing+ OnClosing+", true},
          {Do::Frame, 1, "closed- OnClosed-", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.settings);
        // This step has to come before the script. Otherwise the first row would find the canvas
        // on, as the scene has it, and its "opening-" would not match.
        h.Step(); // Start hides the window
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            switch (s.what) {
            case Do::Open:
                window->Open();
                break;
            case Do::OpenAfter:
                window->Open(s.argument);
                break;
            case Do::Close:
                window->Close();
                break;
            case Do::CloseAfter:
                window->Close(s.argument);
                break;
            case Do::Frame:
                // The row's number serves as a frame count here, and the values used are whole.
                h.StepWith(c.frameSeconds, static_cast<int>(s.argument));
                break;
            }
            // Take empties the trace, so each row is compared with what its own step caused. An
            // empty string means that nothing ran.
            EXPECT_EQ(probe->Take(), s.trace);
            EXPECT_EQ(canvas->enabled(), s.shown);
        }
    }
}

TEST_F(WindowUITest, DefaultDelaysAreNeverNegative) {
    // The negative value comes from the scene here and through a setter below. Both ways in have
    // to end at 0.
    Load(R"(, "_defaultOpenDelay": -1, "_defaultCloseDelay": 0.3)");
    EXPECT_EQ(window->DefaultOpenDelay(), 0.0f);
    EXPECT_FLOAT_EQ(window->DefaultCloseDelay(), 0.3f);
    window->SetDefaultCloseDelay(-2);
    EXPECT_EQ(window->DefaultCloseDelay(), 0.0f);
    window->SetDefaultOpenDelay(0.75f);
    EXPECT_EQ(window->DefaultOpenDelay(), 0.75f);
}

TEST_F(WindowUITest, TheChangeAskedForLastWinsAlsoFromHandlers) {
    Load();
    h.Step();
    // Asked for while the open is being announced: the close is the later request.
    const auto id = window->OnOpening.Subscribe([this] { window->Close(0.0f); });
    // The close is requested while this call is still running. When the handlers return, Open must
    // not put its own change in place of the newer one, so the steps below bring "closed" and no
    // "opened".
    window->Open(0.0f);
    EXPECT_EQ(probe->Take(), "opening- OnOpening- closing- OnClosing-");
    h.Step(3);
    EXPECT_EQ(probe->Take(), "closed- OnClosed-");
    EXPECT_FALSE(canvas->enabled());
    // Without this, the next Open would be turned into a close while it is being announced and
    // would never complete.
    window->OnOpening.Unsubscribe(id);

    // A completion handler may ask for the next change.
    window->OnOpened.Subscribe([this] { window->Close(0.0f); });
    window->Open(0.0f);
    // One frame completes the open, and the handler then asks for a close. That close is announced
    // at once with the canvas on, but even with a delay of 0 it waits for the next frame.
    h.Step();
    EXPECT_EQ(probe->Take(), "opening- OnOpening- opened+ OnOpened+ closing+ OnClosing+");
    h.Step();
    EXPECT_EQ(probe->Take(), "closed- OnClosed-");
    EXPECT_FALSE(canvas->enabled());
}

TEST_F(WindowUITest, SceneCallbackListsCallTheWindowByName) {
    // Makes a further scene object with a button whose click calls one method of the window. The
    // argument text is empty or begins with a comma.
    auto button = [](const char* id, const char* method, const char* argument) {
        return std::string(R"(, { "id": ")") + id + R"(", "components": [ { "type": "RectTransform" },
            { "type": "Button", "_onClick": [ { "target": { "ref": "window", "component": "WindowUI" },
              "method": ")" +
               method + "\"" + argument + " } ] } ] }";
    };
    // Scenes reach the delayed forms under the names OpenAfter and CloseAfter, with the delay as
    // the argument. Code uses overloads of Open and Close for the same thing.
    Load("", true,
         button("open", "Open", "") + button("openAfter", "OpenAfter", R"(, "argument": 0.15)") +
             button("close", "Close", "") + button("closeAfter", "CloseAfter", R"(, "argument": 0.15)"));
    auto press = [](const char* id) { GameObject::Find(id)->GetComponent<Engine::Button>()->Press(); };
    h.Step();
    press("openAfter");
    // 0.1 s is short of the 0.15 s delay, so the window is still hidden. The next frame brings the
    // total to 0.2 s and shows it.
    h.StepWith(0.1f);
    EXPECT_FALSE(canvas->enabled());
    h.StepWith(0.1f);
    EXPECT_TRUE(canvas->enabled());
    press("close");
    // The plain Close uses the default delay of 0 and is complete after one frame of any length.
    h.Step();
    EXPECT_FALSE(canvas->enabled());
    press("open");
    h.Step();
    EXPECT_TRUE(canvas->enabled());
    press("closeAfter");
    h.StepWith(0.1f);
    EXPECT_TRUE(canvas->enabled());
    h.StepWith(0.1f);
    EXPECT_FALSE(canvas->enabled());
    // The trace was not taken between the presses, so it holds both full cycles. The delayed and
    // the plain calls leave the same notes in the same order.
    EXPECT_EQ(probe->Take(), "opening- OnOpening- opened+ OnOpened+ closing+ OnClosing+ closed- OnClosed- "
                             "opening- OnOpening- opened+ OnOpened+ closing+ OnClosing+ closed- OnClosed-");
}

TEST(WindowUI, WithoutACanvasReportsOnceAndStillRaisesItsEvents) {
    Engine::Harness h;
    Brindle::UI::RegisterUITypes();
    h.LoadSceneText(R"({ "objects": [ { "id": "w", "components": [ { "type": "WindowUI" } ] } ] })");
    // Counted right after loading. The total at the end is still 1, so neither the start nor the
    // changes report the lack of a canvas again.
    EXPECT_EQ(h.log().Count(LogLevel::Error, "WindowUI \"w\" needs a Canvas on its own object"), 1);
    auto* window = GameObject::Find("w")->GetComponent<WindowUI>();
    int opened = 0;
    window->OnOpened.Subscribe([&] { ++opened; });
    h.Step();
    window->Open();
    // The delay and the completion run without a canvas to switch, which the counter confirms at
    // the end.
    h.Step();
    window->Close();
    h.Step();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(h.log().Count(LogLevel::Error), 1);
}

} // namespace
