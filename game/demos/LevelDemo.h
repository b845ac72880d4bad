#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace Brindle::LevelManagement {
class LevelBuilder;
}
namespace Engine {
class Text;
template <typename T>
struct Fields;
} // namespace Engine

// Builds level 0 of a level builder's world before the first frame and the next level on the N
// key or a click (and every _advanceEverySeconds when that is above 0). The label and the log
// say which level is up and how many sections it has.
class LevelDemo : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<LevelDemo>& fields);

    int CurrentLevel() const { return _level; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Built(int level);

    Engine::Ref<Brindle::LevelManagement::LevelBuilder> _builder;
    Engine::Ref<Engine::Text> _label;
    float _advanceEverySeconds = 0.0f;

    int _level = -1;
    float _sinceBuilt = 0.0f;
};
