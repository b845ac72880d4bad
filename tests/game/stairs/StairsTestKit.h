#pragma once

// Shared pieces of the stairs tests: a stair piece that records its hooks, and small scenes.

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/stairs/AStair.h"
#include "game/stairs/FinishLine.h"

#include <string>

// Records when its hooks ran (frame numbers) and switches its container like the real pieces.
class RecordingStair : public AStair {
public:
    static void Reflect(Engine::Fields<RecordingStair>& fields) {
        fields.Name("RecordingStair");
        fields.Inherit<AStair>();
    }

    Engine::GameObject* container() const { return _stairContainer.Get(); }
    bool Shown() const { return container() && container()->activeSelf(); }

    int spawns = 0;
    int despawns = 0;
    int animationUpdates = 0;
    // What Animating answers: a piece whose animation is over sleeps once idle.
    bool animating = true;
    int spawnFrame = -1;
    int despawnFrame = -1;
    // Updates counted when OnSpawn ran: OnAnimationUpdate comes first in a frame.
    int updatesAtSpawn = -1;

protected:
    void OnSpawn() override {
        ++spawns;
        spawnFrame = Engine::Time::frameCount();
        updatesAtSpawn = animationUpdates;
        SetContainerActive(true);
    }
    void OnDespawn() override {
        ++despawns;
        despawnFrame = Engine::Time::frameCount();
        SetContainerActive(false);
    }
    void OnAnimationUpdate() override { ++animationUpdates; }
    bool Animating() const override { return animating; }
};

namespace StairsTestKit {

constexpr const char* RECORDING_STAIR_PREFAB = "prefabs/test_recording_stair.json";

// Registers the game's types and the recording piece, and offers the piece as a prefab file.
inline void Prepare() {
    RegisterGameTypes();
    Engine::TypeRegistry::Register<RecordingStair>();
    Engine::AssetDatabase::AddVirtualFile(RECORDING_STAIR_PREFAB, R"({"objects": [
        {"id": "stair", "name": "Stair", "components": [
            {"type": "RecordingStair", "_stairContainer": {"ref": "box"}}]},
        {"id": "box", "name": "Box", "parent": "stair"}]})");
}

// A scene object entry carrying a staircase of recording pieces.
inline std::string StaircaseObject(const std::string& id, const std::string& position,
                                   const std::string& offset, const std::string& extraComponents = "") {
    return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "position": )" + position +
           R"(, "components": [{"type": "Staircase", "_stairPrefab": {"asset": ")" + RECORDING_STAIR_PREFAB +
           R"(", "component": "RecordingStair"}, "_stairsOffset": )" + offset + "}" + extraComponents + "]}";
}

inline std::string Scene(const std::string& objects) {
    return R"({"objects": [)" + objects + "]}";
}

} // namespace StairsTestKit
