/*
 * Feeds mouse and finger input to touch handlers frame by frame and checks what they report. Watch
 * and RecordingHandler turn events and hooks into words in a Trace, and many tests step a frame,
 * take the words it added and compare them with constants built from the same words. Other tests
 * read positions inside the callbacks, or vary the boundaries, the UI under the press, the global
 * switch and the part of the frame in which input is read. The last one counts allocations during
 * a long drag.
 */
#include "lib/controls/ControlsTypes.h"
#include "lib/controls/TouchHandler.h"

#include "engine/input/Input.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/testing/Harness.h"
#include "engine/testing/alloc/AllocationCounter.h"
#include "tests/engine/core/MathPrinters.h"
#include "tests/lib/controls/TouchPhaseName.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using Brindle::Controls::TouchHandler;
using Engine::GameObject;
using Engine::Harness;
using Engine::LogLevel;
using Engine::TouchPhase;
using Engine::Vector2;

namespace {

const char* kNoEventSystemWarning =
    "No EventSystem found in scene, touches over UI elements can't be detected.";

// What a handler reported, as words: events by their kind ("down", "touch"), phase changes by
// the phase ("Began"), hooks with a "hook:" in front.
struct Trace {
    std::string text;
    void Add(std::string_view word) {
        if (!text.empty()) text += ' ';
        text += word;
    }
    // Swapping empties the trace as it is read, so a report is seen by one check only and can't
    // leak into the next.
    std::string Take() {
        std::string taken;
        taken.swap(text);
        return taken;
    }
};

// The listeners hold a reference to the trace, so it must live as long as the handler can still
// report. The order of words comes from the order in which the handler raises its events, not from
// the order of these subscriptions.
void Watch(TouchHandler& handler, Trace& trace) {
    handler.OnPhaseChanged.Subscribe([&trace](TouchPhase phase) { trace.Add(TouchPhaseName(phase)); });
    handler.OnTouchDown.Subscribe([&trace] { trace.Add("down"); });
    handler.OnTouchMoved.Subscribe([&trace] { trace.Add("moved"); });
    handler.OnTouchStationary.Subscribe([&trace] { trace.Add("stationary"); });
    handler.OnTouchUp.Subscribe([&trace] { trace.Add("up"); });
    handler.OnTouch.Subscribe([&trace] { trace.Add("touch"); });
}

// A derived handler as the keyboard and its buttons are: its own wake step on top of the base
// one, and every hook recorded in the same trace as the events.
class RecordingHandler : public TouchHandler {
public:
    static void Reflect(Engine::Fields<RecordingHandler>& fields) {
        fields.Name("RecordingHandler");
        fields.Inherit<TouchHandler>();
    }
    Trace trace;

protected:
    // Leaving out the base call would skip the handler's own wake step, which sets the input
    // switches and corrects inverted margins. Watch subscribes to the events, while the overrides
    // below record the hooks.
    void Awake() override {
        TouchHandler::Awake();
        Watch(*this, trace);
    }
    void OnTouchDownCallback() override { trace.Add("hook:down"); }
    void OnTouchMovedCallback() override { trace.Add("hook:moved"); }
    void OnTouchStationaryCallback() override { trace.Add("hook:stationary"); }
    void OnTouchUpCallback() override { trace.Add("hook:up"); }
    void OnTouchCallback() override { trace.Add("hook:touch"); }
    void OnPhaseChangedCallback(TouchPhase phase) override {
        trace.Add(std::string("hook:") + TouchPhaseName(phase));
    }
};

// Records in its Update whether the handler on its object is touching.
class TouchProbe : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<TouchProbe>& fields) { fields.Name("TouchProbe"); }
    std::vector<bool> seen;

protected:
    // Adds one entry per frame, so the index in seen is the frame's number. The lookup names the
    // base type and finds a RecordingHandler as well.
    void Update() override { seen.push_back(GetComponent<TouchHandler>()->IsTouching()); }
};

Harness::Options Screen(int width, int height) {
    Harness::Options options;
    options.screenWidth = width;
    options.screenHeight = height;
    return options;
}

class TouchHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Brindle::Controls::RegisterControlsTypes();
        // The scene texts create components by type name, so the two types defined here must be
        // registered before a scene is loaded, along with those of the library.
        Engine::TypeRegistry::Register<RecordingHandler>();
        Engine::TypeRegistry::Register<TouchProbe>();
    }

    // One object "handler" with a RecordingHandler given these settings (a JSON fragment).
    RecordingHandler& LoadRecorder(Harness& h, const std::string& settings = "") {
        // The settings go in behind the type with a leading comma, which is added only when there
        // are some, since JSON allows no trailing comma.
        h.LoadSceneText(R"({ "objects": [ { "id": "handler", "components": [
            { "type": "RecordingHandler")" +
                        (settings.empty() ? "" : ", " + settings) + R"( } ] } ] })");
        return *GameObject::Find("handler")->GetComponent<RecordingHandler>();
    }

    // Steps one frame and returns what the handler reported in it.
    static std::string Frame(Harness& h, RecordingHandler& handler) {
        h.Step();
        return handler.trace.Take();
    }
};

// These strings spell out the order within a frame: the phase if it changed, then the event of
// that phase, then the general touch, each with its hook first. So kBegan reads "hook:Began Began
// hook:down down hook:touch touch". A release has no touch word, because OnTouch covers only
// frames in which the touch is on.
const std::string kDown = "hook:down down hook:touch touch";
const std::string kMoved = "hook:moved moved hook:touch touch";
const std::string kStationary = "hook:stationary stationary hook:touch touch";
const std::string kUp = "hook:up up";
const std::string kBegan = "hook:Began Began " + kDown;
const std::string kStartMoving = "hook:Moved Moved " + kMoved;
const std::string kStartResting = "hook:Stationary Stationary " + kStationary;
const std::string kEnded = "hook:Ended Ended " + kUp;

TEST_F(TouchHandlerTest, ReportsPhasesFrameByFrameWithEachHookBeforeItsEvent) {
    enum class Driver { Mouse, Finger };
    for (Driver driver : {Driver::Mouse, Driver::Finger}) {
        SCOPED_TRACE(driver == Driver::Mouse ? "mouse" : "finger");
        // Each driver gets a fresh harness and handler, so nothing the mouse run leaves behind,
        // such as the last phase, can colour the finger run.
        Harness h;
        // The handler's wake step makes the finger drive the pointer, whatever the switches were.
        Engine::Input::SetSimulateMouseWithTouches(false);
        Engine::Input::SetMultiTouchEnabled(true);
        RecordingHandler& handler = LoadRecorder(h);
        EXPECT_TRUE(Engine::Input::simulateMouseWithTouches());
        EXPECT_FALSE(Engine::Input::multiTouchEnabled());

        // Mouse and finger go through the same script below and must give the same reports. The
        // three finger calls share the id 7, which makes them one touch.
        auto down = [&](Vector2 at) { driver == Driver::Mouse ? h.PointerDown(at) : h.TouchDown(7, at); };
        auto move = [&](Vector2 at) { driver == Driver::Mouse ? h.PointerMove(at) : h.TouchMove(7, at); };
        auto up = [&](Vector2 at) { driver == Driver::Mouse ? h.PointerUp(at) : h.TouchUp(7, at); };

        EXPECT_EQ(Frame(h, handler), "");
        move({50, 50}); // hovering without a press reports nothing
        EXPECT_EQ(Frame(h, handler), "");
        down({100, 100});
        EXPECT_EQ(Frame(h, handler), kBegan);
        EXPECT_TRUE(handler.IsTouching());
        // A phase is announced only when it differs from the last one reported. The first resting
        // frame therefore gives kStartResting and the second just kStationary; kStartMoving and
        // kMoved differ in the same way.
        EXPECT_EQ(Frame(h, handler), kStartResting);
        EXPECT_EQ(Frame(h, handler), kStationary);
        EXPECT_EQ(handler.DeltaPixelPosition(), Vector2(0, 0));
        move({110, 100});
        EXPECT_EQ(Frame(h, handler), kStartMoving);
        move({120, 100});
        EXPECT_EQ(Frame(h, handler), kMoved);
        EXPECT_EQ(Frame(h, handler), kStartResting);
        // Released where the pointer already was, so this frame holds the end of the touch and no
        // movement.
        up({120, 100});
        EXPECT_EQ(Frame(h, handler), kEnded);
        EXPECT_FALSE(handler.IsTouching());
        EXPECT_EQ(Frame(h, handler), "");

        // Down and up in one frame: both reports in that frame.
        down({300, 300});
        up({300, 300});
        EXPECT_EQ(Frame(h, handler), kBegan + " " + kEnded);
        // The starting point can still be read after the touch has ended.
        EXPECT_EQ(handler.FirstPixelPosition(), Vector2(300, 300));
        EXPECT_EQ(Frame(h, handler), "");
    }
}

TEST_F(TouchHandlerTest, PositionsAndDeltaAroundEachReport) {
    Harness h;
    RecordingHandler& handler = LoadRecorder(h);
    struct Seen {
        Vector2 current, previous, delta;
    };
    std::vector<Seen> atMoves, atUps;
    // Reads the positions from inside the event. Once the report is over the previous position has
    // caught up with the current one, so reading them after the frame would lose the difference.
    auto record = [&handler](std::vector<Seen>& into) {
        into.push_back(
            {handler.CurrentPixelPosition(), handler.PreviousPixelPos(), handler.DeltaPixelPosition()});
    };
    handler.OnTouchMoved.Subscribe([&] { record(atMoves); });
    handler.OnTouchUp.Subscribe([&] { record(atUps); });

    h.PointerDown({100, 100});
    h.Step();
    // On the press itself the previous position equals the current one, so the first delta is zero
    // and not a jump from where the pointer was before.
    EXPECT_EQ(handler.PreviousPixelPos(), Vector2(100, 100));
    EXPECT_EQ(handler.DeltaPixelPosition(), Vector2(0, 0));
    h.PointerMove({110, 120});
    h.Step();
    h.PointerMove({130, 125});
    h.Step();
    EXPECT_EQ(handler.PreviousPixelPos(), handler.CurrentPixelPosition()); // once the report is over
    h.PointerUp({140, 90});
    h.Step();

    // Each move starts from the point reported before it: the first goes from (100, 100) to (110,
    // 120) for a delta of (10, 20), the second from there to (130, 125) for (20, 5).
    ASSERT_EQ(atMoves.size(), 2u);
    EXPECT_EQ(atMoves[0].current, Vector2(110, 120));
    EXPECT_EQ(atMoves[0].previous, Vector2(100, 100));
    EXPECT_EQ(atMoves[0].delta, Vector2(10, 20));
    EXPECT_EQ(atMoves[1].current, Vector2(130, 125));
    EXPECT_EQ(atMoves[1].previous, Vector2(110, 120));
    EXPECT_EQ(atMoves[1].delta, Vector2(20, 5));
    // The release moved the pointer from (130, 125) to (140, 90), yet the delta is not (10, -35).
    // An up report brings the positions up to date and leaves the delta as it was, so a listener
    // that wants the last stretch must subtract the positions itself.
    ASSERT_EQ(atUps.size(), 1u);
    EXPECT_EQ(atUps[0].current, Vector2(140, 90)); // where the button came up
    EXPECT_EQ(atUps[0].previous, Vector2(130, 125));
    EXPECT_EQ(atUps[0].delta, Vector2(20, 5)); // the last move's
    EXPECT_EQ(handler.FirstPixelPosition(), Vector2(100, 100));
}

TEST_F(TouchHandlerTest, MovesBelowATenThousandthOfAPixelCountAsResting) {
    struct Case {
        float dx;
        std::string report;
    };
    // A move of 0.000005 pixels still counts as resting and one of 0.00002 as moving, so the
    // threshold lies between the two.
    for (const Case& c : {Case{5e-6f, kStartResting}, Case{2e-5f, kStartMoving}}) {
        SCOPED_TRACE(c.dx);
        Harness h;
        RecordingHandler& handler = LoadRecorder(h);
        // Floats just above 0.5 are about 0.00000006 apart, while near 100 the gap is about
        // 0.000008, too coarse to hold the smaller move.
        h.PointerDown({0.5f, 0.5f}); // near the origin, where floats resolve such moves
        h.Step();
        // Throws away the report of the press, so the next frame's words stand alone.
        handler.trace.Take();
        h.PointerMove({0.5f + c.dx, 0.5f});
        EXPECT_EQ(Frame(h, handler), c.report);
    }
}

// A screen whose fractions are exact in binary, so that presses land exactly on the edges.
TEST_F(TouchHandlerTest, AcceptsPressesInsideTheBoundariesEdgesIncluded) {
    // Margins are fractions of the screen. Across, 0.25 x 1024 = 256 is the left limit and 1024 -
    // 256 = 768 the right one. Upwards, 0.125 x 2048 = 256 is the bottom limit and 2048 - 0.5 x
    // 2048 = 1024 the top one.
    const std::string margins = R"("_inputBoundaries": { "LeftMargin": 0.25, "RightMargin": 0.25,
                                   "BottomMargin": 0.125, "TopMargin": 0.5 })";
    // x in [256, 768], y in [256, 1024] on 1024 x 2048.
    const std::string inverted = R"("_inputBoundaries": { "BottomMargin": 0.75, "TopMargin": 0.5,
                                    "LeftMargin": 0.75, "RightMargin": 0.5 })";
    // The top and right margins give way when the handler wakes: only the point (768, 1536).
    struct Case {
        const char* name;
        std::string settings;
        Vector2 press;
        Vector2 inside; // where the finger goes next, always within the boundaries
        bool accepted;
    };
    const Vector2 centre(512, 512);
    // In the inverted rows top and right are each cut to 1 - 0.75 = 0.25, so the limits meet at x
    // = 768 and y = 1536 and one point is left. The NaN rows matter because a comparison with NaN
    // is false: a check that asks whether the point lies outside would let it in, so the check has
    // to ask whether it lies inside.
    const std::vector<Case> cases = {
        {"no margins: bottom-left corner", "", {0, 0}, centre, true},
        {"no margins: top-right corner", "", {1024, 2048}, centre, true},
        {"left edge", margins, {256, 512}, centre, true},
        {"a hair left of it", margins, {255.99f, 512}, centre, false},
        {"right edge", margins, {768, 512}, centre, true},
        {"a hair right of it", margins, {768.01f, 512}, centre, false},
        {"bottom edge", margins, {512, 256}, centre, true},
        {"a hair below it", margins, {512, 255.99f}, centre, false},
        {"top edge", margins, {512, 1024}, centre, true},
        {"a hair above it", margins, {512, 1024.01f}, centre, false},
        {"inverted margins corrected", inverted, {768, 1536}, {768, 1536}, true},
        {"inverted margins: beside the point", inverted, {768, 1537}, {768, 1536}, false},
        {"a press at NaN", "", {std::nanf(""), 512}, centre, false},
        {"a press at NaN with margins", margins, {512, std::nanf("")}, centre, false},
        {"a press at infinity", "", {std::numeric_limits<float>::infinity(), 512}, centre, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h(Screen(1024, 2048));
        RecordingHandler& handler = LoadRecorder(h, c.settings);
        h.PointerDown(c.press);
        h.Step();
        h.PointerMove(c.inside);
        h.Step();
        h.PointerUp(c.inside);
        h.Step();
        const std::string reports = handler.trace.Take();
        if (c.accepted) {
            // The middle frame depends on the row. Where the next point is the press itself, as in
            // the corrected inverted row, the touch rests; in the other accepted rows it moves.
            EXPECT_EQ(reports,
                      kBegan + " " + (c.press == c.inside ? kStartResting : kStartMoving) + " " + kEnded);
        } else {
            EXPECT_EQ(reports, ""); // refused whole: its moves and release report nothing either
            EXPECT_FALSE(handler.IsTouching());
        }
    }
}

TEST_F(TouchHandlerTest, MarginsGiveWayTopFirstThenRight) {
    struct Case {
        float top, bottom, right, left;
        float topAfter, rightAfter;
    };
    // When opposite margins add up to more than 1, bottom and left are kept and the other side
    // gets what remains: top becomes 1 - 0.7 = 0.3 and right 1 - 0.6 = 0.4. Sums of exactly 1,
    // such as 0.5 + 0.5, and smaller ones are left alone. The two directions are corrected
    // independently of each other.
    for (const Case& c :
         {Case{0.5f, 0.7f, 0.0f, 0.0f, 0.3f, 0.0f}, Case{0.0f, 0.0f, 0.6f, 0.6f, 0.0f, 0.4f},
          Case{0.5f, 0.5f, 0.2f, 0.8f, 0.5f, 0.2f}, Case{0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.3f}}) {
        TouchHandler::BoundariesSettings b;
        b.TopMargin = c.top;
        b.BottomMargin = c.bottom;
        b.RightMargin = c.right;
        b.LeftMargin = c.left;
        b.OnValidate();
        // The corrected margins come out of a subtraction and are compared within rounding. Bottom
        // and left are compared exactly, because they must not be touched.
        EXPECT_FLOAT_EQ(b.TopMargin, c.topAfter);
        EXPECT_FLOAT_EQ(b.RightMargin, c.rightAfter);
        EXPECT_EQ(b.BottomMargin, c.bottom);
        EXPECT_EQ(b.LeftMargin, c.left);
    }
}

TEST_F(TouchHandlerTest, DraggingOutOfTheBoundariesEndsTheTouchAtTheLastPointInside) {
    Harness h(Screen(1024, 2048));
    // On a screen 1024 wide this margin puts the left limit at x = 256, so the move to 300 stays
    // inside and the one to 200 leaves.
    RecordingHandler& handler = LoadRecorder(h, R"("_inputBoundaries": { "LeftMargin": 0.25 })");
    h.PointerDown({512, 1000});
    EXPECT_EQ(Frame(h, handler), kBegan);
    h.PointerMove({300, 1000});
    EXPECT_EQ(Frame(h, handler), kStartMoving);
    h.PointerMove({200, 1000});
    EXPECT_EQ(Frame(h, handler), kEnded);
    EXPECT_FALSE(handler.IsTouching());
    // The point outside is never taken over as the current position. It stays at 300, and the
    // delta is still that of the last move inside, 300 - 512 = -212.
    EXPECT_EQ(handler.CurrentPixelPosition(), Vector2(300, 1000));
    EXPECT_EQ(handler.DeltaPixelPosition(), Vector2(-212, 0));
    h.PointerMove({400, 1000}); // back inside, still the same press
    EXPECT_EQ(Frame(h, handler), "");
    h.PointerUp({400, 1000});
    EXPECT_EQ(Frame(h, handler), "");
    h.PointerDown({400, 1000});
    EXPECT_EQ(Frame(h, handler), kBegan); // a new press after an up report changes phase again
}

TEST_F(TouchHandlerTest, DisableAllDropsTheTouchSilentlyUntilTheNextPress) {
    Harness h;
    RecordingHandler& handler = LoadRecorder(h);
    h.PointerDown({100, 100});
    EXPECT_EQ(Frame(h, handler), kBegan);

    TouchHandler::DisableAll = true;
    // The touch goes away without Ended and without an up event, although a move is waiting in
    // this frame. A listener that undoes something on OnTouchUp is therefore not called when the
    // switch drops a touch.
    h.PointerMove({150, 100});
    EXPECT_EQ(Frame(h, handler), "");
    EXPECT_FALSE(handler.IsTouching());
    h.PointerMove({200, 100});
    EXPECT_EQ(Frame(h, handler), "");

    TouchHandler::DisableAll = false; // the finger is still down: nothing until the next press
    h.PointerMove({250, 100});
    EXPECT_EQ(Frame(h, handler), "");
    h.PointerUp({250, 100});
    EXPECT_EQ(Frame(h, handler), "");

    // The dropped touch was last reported as Began, so this press changes no phase.
    h.PointerDown({300, 100});
    EXPECT_EQ(Frame(h, handler), kDown);

    // A release and a new press both arrive in a frame with the switch on, and neither is
    // reported.
    TouchHandler::DisableAll = true;
    h.PointerUp({300, 100});
    h.PointerDown({320, 100});
    EXPECT_EQ(Frame(h, handler), "");
}

TEST_F(TouchHandlerTest, InputIsReadInTheChosenStepOnly) {
    struct Case {
        const char* mode;
        bool seenInUpdateOfPressFrame;
    };
    // The second value tells whether a probe that runs after the handler in the Update step
    // already sees the press in the frame it arrives.
    for (const Case& c : {Case{"Update", true}, Case{"AfterUpdates", false}}) {
        SCOPED_TRACE(c.mode);
        Harness h;
        // The probe runs its Update after the handler's.
        h.LoadSceneText(std::string(R"({ "objects": [ { "id": "handler", "components": [
            { "type": "RecordingHandler", "_inputDetectionMode": ")") +
                        c.mode + R"(" }, { "type": "TouchProbe" } ] } ] })");
        GameObject* go = GameObject::Find("handler");
        auto& handler = *go->GetComponent<RecordingHandler>();
        auto& probe = *go->GetComponent<TouchProbe>();
        h.PointerDown({100, 100});
        EXPECT_EQ(Frame(h, handler), kBegan); // one detection per frame, not two
        EXPECT_TRUE(handler.IsTouching());
        EXPECT_EQ(Frame(h, handler), kStartResting);
        h.PointerUp({100, 100});
        EXPECT_EQ(Frame(h, handler), kEnded);
        // The three entries are the frames of press, hold and release. Read in Update, input
        // reaches the handler before the probe looks, which gives true, true, false. Read after
        // all updates, each change shows a frame later, which gives false, true, true.
        const bool later = !c.seenInUpdateOfPressFrame;
        EXPECT_EQ(probe.seen, (std::vector<bool>{c.seenInUpdateOfPressFrame, true, later}));
    }
}

// A portrait canvas with a 500 x 500 image at the bottom centre (x 290..790, y 150..650).
std::string UiScene(bool eventSystem, bool ignoreTouchDownOnUI) {
    // The image hangs from the middle of the canvas's bottom edge, at x = 540. Its 500 pixels
    // reach 250 to each side, hence 290 to 790, and its centre 400 above the edge gives 150 to
    // 650.
    std::string scene = R"({ "objects": [
      { "id": "canvas", "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ] },
      { "id": "wheel", "parent": "canvas", "components": [
          { "type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
            "anchoredPosition": [0, 400], "sizeDelta": [500, 500] },
          { "type": "Image" } ] },
      { "id": "handler", "components": [ { "type": "TouchHandler", "_ignoreTouchDownOnUI": )";
    scene += ignoreTouchDownOnUI ? "true" : "false";
    scene += " } ] }";
    // Written after the handler: it is not current yet when the handler wakes.
    if (eventSystem) scene += R"(, { "id": "events", "components": [ { "type": "EventSystem" } ] })";
    return scene + " ] }";
}

TEST_F(TouchHandlerTest, PressesOverUiAreRefusedOnlyWhenAskedAndAnEventSystemCanTell) {
    struct Case {
        const char* name;
        bool eventSystem, ignore, finger;
        Vector2 press;
        bool accepted;
    };
    // The first point lies near the middle of the image. The second is in the same column, well
    // above the image's top edge at y = 650.
    const Vector2 overUi(540, 400), offUi(540, 1500);
    const std::vector<Case> cases = {
        {"refused over UI", true, true, false, overUi, false},
        {"refused over UI, finger", true, true, true, overUi, false},
        {"accepted off UI", true, true, false, offUi, true},
        {"accepted over UI when not asked", true, false, false, overUi, true},
        {"accepted over UI without an event system", false, true, false, overUi, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.LoadSceneText(UiScene(c.eventSystem, c.ignore));
        // The warning is due once the scene is loaded, before any touch. The one row without an
        // event system also asks for the UI check, so the table does not settle what a handler
        // that doesn't ask would log.
        EXPECT_EQ(h.log().Count(LogLevel::Warning, kNoEventSystemWarning), c.eventSystem ? 0 : 1)
            << h.log().Dump();
        auto& handler = *GameObject::Find("handler")->GetComponent<TouchHandler>();
        // This scene holds a plain TouchHandler, so the trace has event words only and no hooks.
        Trace trace;
        Watch(handler, trace);
        c.finger ? h.TouchDown(1, c.press) : h.PointerDown(c.press);
        h.Step();
        // The pointer leaves the image after the press in every row, and a press refused over the
        // UI stays refused out there. The 10 extra pixels make this a real move for the row that
        // pressed at offUi itself.
        c.finger ? h.TouchMove(1, offUi + Vector2(0, 10)) : h.PointerMove(offUi + Vector2(0, 10));
        h.Step();
        c.finger ? h.TouchUp(1, offUi) : h.PointerUp(offUi);
        h.Step();
        // The release comes 10 pixels away from the last move and still gives just Ended and up,
        // with no further moved or touch.
        EXPECT_EQ(trace.Take(), c.accepted ? "Began down touch Moved moved touch Ended up" : "");
    }
}

TEST_F(TouchHandlerTest, FollowingATouchAllocatesNothing) {
    Harness h;
    // Five handlers as a keyboard with its letter buttons has, over a canvas, with listeners.
    h.LoadSceneText(R"({ "objects": [
      { "id": "canvas", "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ] },
      { "id": "wheel", "parent": "canvas", "components": [
          { "type": "RectTransform", "sizeDelta": [500, 500] }, { "type": "Image" } ] },
      { "id": "events", "components": [ { "type": "EventSystem" } ] },
      { "id": "handlers", "components": [
          { "type": "TouchHandler", "_ignoreTouchDownOnUI": true },
          { "type": "TouchHandler", "_inputDetectionMode": "AfterUpdates" },
          { "type": "TouchHandler", "_inputBoundaries": { "BottomMargin": 0.01, "LeftMargin": 0.01 } },
          { "type": "TouchHandler" }, { "type": "TouchHandler" } ] } ] })");
    // The listeners only raise a counter. Adding words to a Trace could grow its string and so
    // spoil the allocation count.
    int reports = 0;
    for (TouchHandler* handler : Engine::Object::FindObjectsOfType<TouchHandler>()) {
        handler->OnTouch.Subscribe([&reports] { ++reports; });
        handler->OnTouchUp.Subscribe([&reports] { ++reports; });
        handler->OnPhaseChanged.Subscribe([&reports](TouchPhase) { ++reports; });
    }
    // The press and a first move happen before counting starts, so memory that is set up once on
    // first use stays out of the result.
    h.PointerDown({540, 1000});
    h.Step();
    h.PointerMove({545, 1000});
    h.Step();

    Engine::AllocationCounter::Scope scope;
    for (int i = 0; i < 60; ++i) {
        // Every third frame sends no move, so the count takes in resting frames as well as moving
        // ones, and the phase changes between them.
        if (i % 3 != 2) h.PointerMove({545.0f + static_cast<float>(i), 1000.0f + static_cast<float>(i)});
        h.Step();
    }
    h.PointerUp({600, 1060});
    h.Step();
    // Read after the release, so the frame that ends the touch is held to zero allocations too.
    EXPECT_EQ(scope.Allocations(), 0u);
    // Every handler followed the touch: a report per frame, phase changes, one up each.
    EXPECT_GT(reports, 5 * 61);
}

} // namespace
