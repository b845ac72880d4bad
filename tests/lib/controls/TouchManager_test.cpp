/*
 * Checks how a touch manager passes touches on to listeners and filters placed elsewhere in a
 * scene, and what it does with margins, UI, several listeners and a missing manager or camera.
 * Scenes are put together from JSON fragments in which a listener refers to the manager by its id.
 * Recorders, filters and lambdas all append to one shared trace string, which is emptied before
 * each test and whenever it is read. Most tests step one frame after loading and discard its
 * words, then send pointer input and compare the frame that follows.
 */
#include "lib/controls/ATouchFilter.h"
#include "lib/controls/ATouchListener.h"
#include "lib/controls/ControlsTypes.h"
#include "lib/controls/SwerveFilter.h"
#include "lib/controls/TouchManager.h"

#include "engine/reflect/FieldCodec.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "tests/engine/core/MathPrinters.h"

#include <gtest/gtest.h>

#include <string>

using Brindle::Controls::ATouchFilter;
using Brindle::Controls::ATouchListener;
using Brindle::Controls::SwerveFilter;
using Brindle::Controls::TouchManager;
using Engine::GameObject;
using Engine::Harness;
using Engine::LogLevel;
using Engine::TouchPhase;
using Engine::Vector2;

namespace TouchManagerTest {

// Global because the components that write to it are created by the scene loader, which leaves a
// test no place to hand them a trace of its own. It outlives a single test, so the fixture has to
// clear it.
inline std::string trace;
inline void Add(const std::string& word) {
    if (!trace.empty()) trace += ' ';
    trace += word;
}

// Writes every report into the trace under its _label.
class Recorder : public ATouchListener {
public:
    // The name carries the namespace as a prefix, and scenes have to spell it in full. Registering
    // _label is what allows scene text to tell two recorders apart.
    static void Reflect(Engine::Fields<Recorder>& fields) {
        fields.Name("TouchManagerTest.Recorder");
        fields.Inherit<ATouchListener>();
        fields.Field("_label", &Recorder::_label);
    }

protected:
    void TouchDown() override { Add(_label + "down"); }
    void TouchMoved() override { Add(_label + "moved"); }
    void TouchStationary() override { Add(_label + "stationary"); }
    void TouchUp() override { Add(_label + "up"); }
    void Touch() override { Add(_label + "touch"); }
    void PhaseChanged(TouchPhase phase) override {
        // Writes the number of the phase: a press gives 0, a move 1, resting 2 and a release 3, as
        // the expected strings below show.
        Add(_label + "phase" + std::to_string(static_cast<int>(phase)));
    }

private:
    std::string _label;
};

// Overrides nothing but the processing step, so the trace shows when that step runs compared with
// the events the filter publishes.
class ProcessingFilter : public ATouchFilter {
public:
    static void Reflect(Engine::Fields<ProcessingFilter>& fields) {
        fields.Name("TouchManagerTest.ProcessingFilter");
        fields.Inherit<ATouchFilter>();
    }

protected:
    void ProcessTouch() override { Add("process"); }
};

} // namespace TouchManagerTest

namespace {

using namespace TouchManagerTest;

const char* kNoEventSystemWarning =
    "No EventSystem found in scene, touches over UI elements can't be detected.";

class TouchManagerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Words left by an earlier test, for example after its last check, would otherwise appear
        // in the first comparison here.
        trace.clear();
        Brindle::Controls::RegisterControlsTypes();
        Engine::TypeRegistry::Register<Recorder>();
        Engine::TypeRegistry::Register<ProcessingFilter>();
    }
    static std::string Take() {
        std::string taken;
        taken.swap(trace);
        return taken;
    }
    static std::string Frame(Harness& h) {
        h.Step();
        return Take();
    }
    // A main camera and a manager with `managerSettings`, then `more` objects.
    static std::string Scene(const std::string& managerSettings, const std::string& more = "",
                             const std::string& cameraSettings = "") {
        // Each optional part brings its own comma only when it is not empty, which keeps the JSON
        // valid for every combination. The camera carries the MainCamera tag, and nothing in the
        // scene links the manager to it explicitly.
        return R"({ "objects": [
          { "id": "manager", "components": [ { "type": "TouchManager")" +
               (managerSettings.empty() ? "" : ", " + managerSettings) + R"( } ] },
          { "id": "camera", "tag": "MainCamera", "components": [ { "type": "Camera")" +
               (cameraSettings.empty() ? "" : ", " + cameraSettings) + " } ] }" +
               (more.empty() ? "" : ", " + more) + " ] }";
    }
    static std::string Listener(const std::string& id, const std::string& label,
                                const std::string& type = "TouchManagerTest.Recorder") {
        // An empty label leaves the field out altogether, so the same helper also serves types
        // that have no _label, such as the filter.
        return R"({ "id": ")" + id + R"(", "components": [ { "type": ")" + type +
               R"(", "_touchManager": { "ref": "manager", "component": "TouchManager" })" +
               (label.empty() ? std::string() : R"(, "_label": ")" + label + "\"") + " } ] }";
    }
};

TEST_F(TouchManagerFixture, ListenersGetEveryReportOnceInSubscriptionOrder) {
    Harness h;
    h.LoadSceneText(Scene("", Listener("first", "1:") + ", " + Listener("second", "2:")));
    EXPECT_EQ(h.log().Count(LogLevel::Warning, kNoEventSystemWarning), 0)
        << "the warning waits for the first frame";
    auto* first = GameObject::Find("first")->GetComponent<Recorder>();
    h.Step();
    EXPECT_EQ(h.log().Count(LogLevel::Warning, kNoEventSystemWarning), 1);
    Take();

    // Enabled, disabled and enabled again: still one subscription, and now after the second.
    first->SetEnabled(false);
    first->SetEnabled(true);
    first->SetEnabled(true);
    h.PointerDown({100, 100});
    // The order goes by event first and by listener second: both hear of the phase before either
    // hears of the press.
    EXPECT_EQ(Frame(h), "2:phase0 1:phase0 2:down 1:down 2:touch 1:touch");
    h.PointerMove({120, 100});
    EXPECT_EQ(Frame(h), "2:phase1 1:phase1 2:moved 1:moved 2:touch 1:touch");
    EXPECT_EQ(Frame(h), "2:phase2 1:phase2 2:stationary 1:stationary 2:touch 1:touch");
    first->SetEnabled(false);
    h.PointerUp({120, 100});
    EXPECT_EQ(Frame(h), "2:phase3 2:up");
    EXPECT_EQ(h.log().Count(LogLevel::Warning, kNoEventSystemWarning), 1);
}

TEST_F(TouchManagerFixture, BoundariesFollowTheCameraViewport) {
    // 1080 x 1920 screen; a camera drawing the left half: viewport x = screen x / 540.
    struct Case {
        const char* settings;
        float x;
        bool accepted;
    };
    // Margins are fractions of the camera's viewport and not of the screen. With a right margin of
    // 0.5 the limit is at 0.5: x = 280 gives 280 / 540 = 0.52 and is refused, while 270 gives
    // exactly 0.5 and is accepted. From the left, 260 gives 0.48 and is refused.
    const Case cases[] = {
        {"", 500, true},
        {"", 600, false},                      // right of the camera's rectangle
        {R"("_rightMargin": 0.5)", 270, true}, // exactly on the edge
        {R"("_rightMargin": 0.5)", 280, false},
        {R"("_leftMargin": 0.5)", 270, true},
        {R"("_leftMargin": 0.5)", 260, false},
    };
    for (const Case& c : cases) {
        Harness h;
        h.LoadSceneText(Scene(c.settings, Listener("l", ""), R"("_rect": [0, 0, 0.5, 1])"));
        h.Step();
        Take();
        h.PointerDown({c.x, 900});
        EXPECT_EQ(Frame(h).empty(), !c.accepted) << c.settings << " at x " << c.x;
    }
}

TEST_F(TouchManagerFixture, PressesOverUiAreRefusedByDefault) {
    // Ends in a comma because the listener's object is appended directly after it.
    const std::string ui =
        R"({ "id": "canvas", "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ] },
      { "id": "panel", "parent": "canvas", "components": [ { "type": "RectTransform", "sizeDelta": [400, 400] }, { "type": "Image" } ] },
      { "id": "events", "components": [ { "type": "EventSystem" } ] }, )";
    // For true the setting is left out of the scene, so the refusal comes from the default. The
    // second round shows that the same press is accepted once it is switched off.
    for (const bool ignore : {true, false}) {
        Harness h;
        h.LoadSceneText(Scene(ignore ? "" : R"("_ignoreTouchDownOnUI": false)", ui + Listener("l", "")));
        h.Step();
        Take();
        h.PointerDown({540, 960}); // the panel's centre
        EXPECT_EQ(Frame(h).empty(), ignore);
        EXPECT_EQ(h.log().Count(LogLevel::Warning, kNoEventSystemWarning), 0);
    }
}

TEST_F(TouchManagerFixture, FilterProcessesThenPublishesTouchOnly) {
    Harness h;
    h.LoadSceneText(Scene("", Listener("filter", "", "TouchManagerTest.ProcessingFilter")));
    auto* filter = GameObject::Find("filter")->GetComponent<ProcessingFilter>();
    // The filter's own events are heard by lambdas that write to the same trace as ProcessTouch,
    // so "process touch" proves that processing is finished before the result is published.
    filter->OnTouch().Subscribe([] { Add("touch"); });
    // These events share one type and can go through a single loop of pointers. The phase event
    // passes an argument and needs its own subscription. None of these words may turn up below.
    for (auto* event : {&filter->OnTouchDown(), &filter->OnTouchMoved(), &filter->OnTouchStationary(),
                        &filter->OnTouchUp()})
        event->Subscribe([] { Add("other"); });
    filter->OnPhaseChanged().Subscribe([](TouchPhase) { Add("phase"); });
    h.Step();
    h.PointerDown({100, 100});
    EXPECT_EQ(Frame(h), "process touch");
    h.PointerMove({110, 100});
    EXPECT_EQ(Frame(h), "process touch");
    EXPECT_EQ(Frame(h), "process touch"); // stationary
    h.PointerUp({110, 100});
    // A release brings no touch report from the manager, so there is nothing to process or
    // publish.
    EXPECT_EQ(Frame(h), "");
}

TEST_F(TouchManagerFixture, SwerveIntegratesMovesAndStaysInRange) {
    Harness h;
    h.LoadSceneText(Scene("", R"({ "id": "swerve", "components": [ { "type": "SwerveFilter",
        "_touchManager": { "ref": "manager", "component": "TouchManager" },
        "_direction": "Horizontal", "_value": 0.9 } ] })"));
    auto* swerve = GameObject::Find("swerve")->GetComponent<SwerveFilter>();
    int swerves = 0;
    swerve->OnSwerve.Subscribe([&swerves] { ++swerves; });
    h.Step();
    struct Step {
        float x; // pointer x after the step; 54 px is 0.05 of the 1080 px viewport width
        float value;
        int swerves;
    };
    h.PointerDown({500, 900});
    h.Step();
    EXPECT_EQ(swerves, 0) << "down is ignored";
    // A move changes the value by 4 times the distance in viewport widths: 54 / 1080 * 4 = 0.2.
    // From 500 to 284 it is -216 / 1080 * 4 = -0.8. The event is raised for each move, even when
    // the value is pinned and doesn't change.
    const Step steps[] = {
        {554, 1.0f, 1},                                   // 0.9 + 0.2 pinned at 1
        {554, 1.0f, 1},                                   // stationary: ignored
        {500, 0.8f, 2},          {500 - 54 * 4, 0.0f, 3}, // -0.8 to exactly 0
        {500 - 54 * 5, 0.0f, 4},                          // pinned, still raised
    };
    for (const Step& s : steps) {
        h.PointerMove({s.x, 900});
        h.Step();
        EXPECT_NEAR(swerve->Value(), s.value, 1e-4f) << s.x;
        EXPECT_EQ(swerves, s.swerves) << s.x;
    }
    // The release is 230 px left of the last position, and still it counts neither as a move nor
    // as a swerve.
    h.PointerUp({0, 900});
    h.Step();
    EXPECT_EQ(swerves, 4) << "up is ignored";
    EXPECT_NEAR(swerve->Value(), 0.0f, 1e-4f) << "the value is kept between touches";
}

TEST_F(TouchManagerFixture, SwerveMeasuresMovesInTheViewportOfACameraOffTheScreenOrigin) {
    // The camera draws the right half: 54 px is 0.1 of its viewport width, wherever it starts.
    Harness h;
    h.LoadSceneText(Scene("", R"({ "id": "swerve", "components": [ { "type": "SwerveFilter",
        "_touchManager": { "ref": "manager", "component": "TouchManager" }, "_direction": "Horizontal" } ] })",
                          R"("_rect": [0.5, 0, 0.5, 1])"));
    auto* swerve = GameObject::Find("swerve")->GetComponent<SwerveFilter>();
    h.Step();
    h.PointerDown({800, 900});
    h.Step();
    h.PointerMove({854, 900});
    h.Step();
    // 54 / 540 * 4 = 0.4, starting from 0. Measured against the whole screen width it would be
    // only 0.2, and an offset of the camera's left edge leaking into the distance would show here
    // too.
    EXPECT_NEAR(swerve->Value(), 0.4f, 1e-4f);
}

TEST_F(TouchManagerFixture, MissingManagerOrCameraIsOneClearErrorAndNoTouches) {
    {
        Harness h;
        h.LoadSceneText(R"({ "objects": [ { "id": "lonely", "name": "Lonely", "components": [
            { "type": "TouchManagerTest.Recorder" } ] } ] })");
        h.PointerDown({100, 100});
        // Several frames, because the error has to be logged once and not again in each frame.
        h.Step(3);
        EXPECT_EQ(h.log().Count(LogLevel::Error), 1) << h.log().Dump();
        EXPECT_TRUE(h.log().Contains("Lonely: a touch listener needs a TouchManager")) << h.log().Dump();
        EXPECT_EQ(Take(), "");
    }
    {
        Harness h;
        h.LoadSceneText(
            R"({ "objects": [ { "id": "manager", "name": "Input", "components": [ { "type": "TouchManager" },
            { "type": "TouchManagerTest.Recorder" } ] } ] })");
        // Here the recorder has no reference and still finds the manager on its own object, so the
        // single error expected below is the one about the camera.
        h.Step();
        h.PointerDown({100, 100});
        h.Step();
        h.PointerMove({200, 100});
        h.Step();
        EXPECT_EQ(Take(), "") << "a listener on the manager's own object, but no camera";
        EXPECT_EQ(h.log().Count(LogLevel::Error), 1) << h.log().Dump();
        EXPECT_TRUE(h.log().Contains("TouchManager on Input has no camera")) << h.log().Dump();

        // A camera set later brings the touches back.
        auto* camera = GameObject::Create("Eye")->AddComponent<Engine::Camera>();
        GameObject::Find("Input")->GetComponent<TouchManager>()->SetCamera(camera);
        // The press made without a camera is still held, so it is released first. The press after
        // it is a new one, which the manager can now follow from its start.
        h.PointerUp({200, 100});
        h.Step();
        h.PointerDown({100, 100});
        EXPECT_EQ(Frame(h), "phase0 down touch");
    }
}

} // namespace
