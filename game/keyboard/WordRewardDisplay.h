#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Staircase;
class WordChecker;

namespace Brindle::UI {
class FloatingTextManagerUI;
}
namespace Engine {
class Text;
class Transform;
template <typename T>
struct Fields;
} // namespace Engine

// What a word is worth, on screen: the streak multiplier the next word earns ("x1", "x3", "x5")
// on `_multiplierText`, which punches up on a rise and drops back to "x1" in `_dropColor` on a
// refusal that broke a streak; a floating "+N" over the top of the player's staircase for each
// accepted word (N the stairs it really added) over the player's staircase. ("Too short" is
// TooShortNotice's.)
class WordRewardDisplay : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<WordRewardDisplay>& fields);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnVerdict(bool accepted);
    void ShowMultiplier(int multiplier, bool dropped);

    // Settings
    Engine::Ref<WordChecker> _checker;
    Engine::Ref<Staircase> _staircase;
    // Where "+N" rises from: the player's climber on its staircase, which the camera keeps in
    // view (the staircase's top runs off screen when words come faster than the climb). Empty:
    // the staircase's top stair.
    Engine::Ref<Engine::Transform> _rewardAnchor;
    Engine::Ref<Brindle::UI::FloatingTextManagerUI> _popUps;
    Engine::Ref<Engine::Text> _multiplierText;
    Engine::Color _rewardColor = Engine::Color(1.0f, 0.72f, 0.01f, 1.0f);
    Engine::Color _multiplierColor = Engine::Color::white();
    Engine::Color _dropColor = Engine::Color(0.94f, 0.28f, 0.44f, 1.0f);
    float _punchSeconds = 0.6f;
    float _punchScale = 1.5f;
    // World units above the anchor where "+N" appears.
    Engine::Vector3 _rewardOffset = Engine::Vector3(0.0f, 0.8f, 0.0f);

    // State
    int _stairsBefore = 0;
    int _multiplier = 1;
    float _punchLeft = 0.0f;
    Engine::Vector3 _multiplierScale = Engine::Vector3::one();
};
