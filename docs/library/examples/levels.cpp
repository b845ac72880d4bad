// The levels of the demo world built one after another from pooled section templates and lined
// up along +z: the level-management subsystem with the assets of the levels demo scene.
#include "docs/library/examples/Expect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/testing/Harness.h"
#include "lib/levels/LevelBuilder.h"
#include "lib/levels/LevelSection.h"
#include "lib/levels/LevelsTypes.h"

#include <cstdio>
#include <string>

using namespace Engine;
using Brindle::LevelManagement::LevelBuilder;
using Brindle::LevelManagement::LevelSection;

int main() {
    Harness h; // reads assets/ (WORDRACE_ASSETS names another folder)
    Brindle::LevelManagement::RegisterLevelsTypes();
    // guide:begin
    // The world asset lists its level groups; each level is a list of rules naming sections.
    h.LoadSceneText(R"({"objects": [
        {"id": "builder", "name": "Builder", "components": [
            {"type": "LevelBuilder", "_world": {"asset": "demos/levels/world.json"}},
            {"type": "LinearLevelPositioner", "_direction": "Forward"}]}]})");
    LevelBuilder& builder = *GameObject::Find("Builder")->GetComponent<LevelBuilder>();

    int built = -1;
    builder.OnLevelBuilt.Subscribe([&](int index) { built = index; });
    builder.Build(0); // the gate, the first level's sections, the finish: the world's wrapper
    std::string first;
    for (LevelSection* section : builder.Level())
        first += section->gameObject().name() + " @ z " +
                 std::to_string(static_cast<int>(section->transform().position().z)) + "\n";
    builder.Build(1); // the sections of level 0 go back to their pools first
                      // guide:end
    std::printf("level 0:\n%slevel %d has %zu sections\n", first.c_str(), built, builder.Level().size());
    Expect(built == 1, "OnLevelBuilt to report the level just built");
    Expect(first.rfind("gate", 0) == 0, "the world's wrapper to put the gate first");
    Expect(builder.Level().size() == 7, "level 1 to be the gate, its five sections and the finish");
    Expect(h.log().Count(LogLevel::Error) == 0, "no error in the log");
}
