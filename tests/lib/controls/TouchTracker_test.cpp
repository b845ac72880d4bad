/*
 * Drives a TouchTracker one frame at a time with scripted pointer events and compares, word for
 * word, what it asks and tells its owner. The test passes an act to the harness, or sets the
 * probe's drop flag, and then steps one frame. In that step the probe's Update calls the tracker's
 * Read, and the callbacks are forwarded to a ScriptedOwner, which appends them to one log string.
 * The log is checked and emptied after the step, so an expected text covers one frame and also
 * fixes the order of the callbacks within it.
 */
#include "lib/controls/TouchTracker.h"

#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Behaviour.h"
#include "engine/testing/Harness.h"
#include "tests/lib/controls/TouchPhaseName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Brindle::Controls::TouchTracker;
using Engine::Harness;
using Engine::TouchPhase;
using Engine::Vector2;

namespace {

// Accepts presses from x = 100 and keeps touches from x = 50, and writes down every question it
// is asked and every report it hears, so a case shows what the tracker consulted and when.
class ScriptedOwner final : public TouchTracker::Owner {
public:
    std::string log;

    bool AcceptsPress(Vector2 pos) override {
        Add("accept?" + std::to_string(static_cast<int>(pos.x)));
        return pos.x >= 100.0f;
    }
    // The lower limit leaves a band from 50 to 100 where a press is refused but a running touch
    // lives on: 80 fails AcceptsPress yet passes here, while 40 fails both.
    bool StaysInside(Vector2 pos) override {
        Add("inside?" + std::to_string(static_cast<int>(pos.x)));
        return pos.x >= 50.0f;
    }
    void PhaseChanged(TouchPhase phase) override { Add(std::string("phase:") + TouchPhaseName(phase)); }
    void Report(TouchPhase phase) override {
        Add(std::string("report:") + TouchPhaseName(phase) + "@" +
            std::to_string(static_cast<int>(current.x)));
    }
    // Has to be set before Report is called, since Report prints it; TrackerProbe copies the
    // tracker's position here for that purpose.
    Vector2 current;

private:
    void Add(const std::string& word) {
        // The space goes between words and not before the first, so a log can equal a literal such
        // as "accept?60" exactly.
        if (!log.empty()) log += ' ';
        log += word;
    }
};

// Reads the pointer with its tracker in every Update; a drop asked for runs first.
class TrackerProbe : public Engine::Behaviour {
public:
    // This name is what the "type" entry in the test's scene text refers to; the two must stay the
    // same.
    static void Reflect(Engine::Fields<TrackerProbe>& fields) { fields.Name("TrackerProbe"); }
    TouchTracker tracker;
    ScriptedOwner owner;
    bool dropNext = false;

protected:
    void Update() override {
        // The flag is cleared as it is used, so one request drops one touch. Dropping ahead of
        // Read means that the same frame's Read already finds the touch gone.
        if (dropNext) {
            dropNext = false;
            tracker.Drop();
        }
        struct Reading final : TouchTracker::Owner {
            TrackerProbe& probe;
            explicit Reading(TrackerProbe& p) : probe(p) {}
            bool AcceptsPress(Vector2 pos) override { return probe.owner.AcceptsPress(pos); }
            bool StaysInside(Vector2 pos) override { return probe.owner.StaysInside(pos); }
            void PhaseChanged(TouchPhase phase) override { probe.owner.PhaseChanged(phase); }
            void Report(TouchPhase phase) override {
                // Takes the position while the callback runs, so the log shows what the tracker
                // holds at that moment. On a drag from 70 out to 40 that is still 70, hence
                // "Ended@70".
                probe.owner.current = probe.tracker.CurrentPixelPosition();
                probe.owner.Report(phase);
            }
        } reading(*this);
        tracker.Read(reading);
    }
};

enum class Act { Down, Move, Up, Hold, Drop };
// Down, Move and Up use x as the pointer position; Hold and Drop send no pointer event, so their x
// has no effect.
struct FrameCase {
    Act act;
    float x;
    const char* expected; // what the owner was asked and told in that frame
};
struct TrackerCase {
    const char* name;
    std::vector<FrameCase> frames;
};

class TouchTrackerTest : public ::testing::TestWithParam<TrackerCase> {};

TEST_P(TouchTrackerTest, AsksItsOwnerOnlyWhereItDecidesAndReportsEachPhaseChangeOnce) {
    // The type has to be registered before the scene text that names it is loaded.
    Engine::TypeRegistry::Register<TrackerProbe>();
    Harness h;
    h.LoadSceneText(R"({ "objects": [ { "id": "probe", "components": [ { "type": "TrackerProbe" } ] } ] })");
    TrackerProbe& probe = *Engine::GameObject::Find("probe")->GetComponent<TrackerProbe>();
    int frame = 0;
    for (const FrameCase& f : GetParam().frames) {
        const Vector2 at(f.x, 300.0f);
        switch (f.act) {
        case Act::Down:
            h.PointerDown(at);
            break;
        case Act::Move:
            h.PointerMove(at);
            break;
        case Act::Up:
            h.PointerUp(at);
            break;
        case Act::Hold:
            break;
        case Act::Drop:
            // Only leaves a request; the drop itself happens in the probe's Update during the step
            // below.
            probe.dropNext = true;
            break;
        }
        h.Step();
        EXPECT_EQ(probe.owner.log, f.expected) << "frame " << frame;
        probe.owner.log.clear();
        ++frame;
    }
}

// A refused press at 60 stays silent even when it moves to 200, because acceptance is asked on the
// press alone. After the drag out to 40, coming back to 120 is silent too, as that touch has
// ended. The case names become part of the test names, so they must be unique and made of
// characters that GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(
    Touches, TouchTrackerTest,
    ::testing::Values(TrackerCase{"RefusedPressIsSilentUpToItsRelease",
                                  {{Act::Down, 60, "accept?60"},
                                   {Act::Move, 200, ""},
                                   {Act::Up, 200, ""},
                                   {Act::Down, 150, "accept?150 phase:Began report:Began@150"}}},
                      TrackerCase{"HeldMovedAndDraggedOutEndsAtTheLastPointInside",
                                  {{Act::Down, 150, "accept?150 phase:Began report:Began@150"},
                                   {Act::Hold, 150, "phase:Stationary report:Stationary@150"},
                                   {Act::Hold, 150, "report:Stationary@150"},
                                   {Act::Move, 80, "inside?80 phase:Moved report:Moved@80"},
                                   {Act::Move, 70, "inside?70 report:Moved@70"},
                                   {Act::Move, 40, "inside?40 phase:Ended report:Ended@70"},
                                   {Act::Move, 120, ""},
                                   {Act::Up, 120, ""}}},
                      TrackerCase{"ReleaseIsReportedWhereThePointerWasLetGoWithoutAsking",
                                  {{Act::Down, 150, "accept?150 phase:Began report:Began@150"},
                                   {Act::Up, 30, "phase:Ended report:Ended@30"},
                                   {Act::Down, 110, "accept?110 phase:Began report:Began@110"},
                                   {Act::Up, 110, "phase:Ended report:Ended@110"}}},
                      TrackerCase{"DroppedTouchEndsWithoutAnUpReport",
                                  {{Act::Down, 150, "accept?150 phase:Began report:Began@150"},
                                   {Act::Drop, 150, ""},
                                   {Act::Move, 160, ""},
                                   {Act::Up, 160, ""},
                                   // No up was reported, so the last phase told is still Began.
                                   {Act::Down, 170, "accept?170 report:Began@170"}}}),
    [](const ::testing::TestParamInfo<TrackerCase>& info) { return std::string(info.param.name); });

} // namespace
