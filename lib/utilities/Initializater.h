#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace Engine {
template <typename T>
struct Fields;
}

namespace Brindle::Miscellaneous {

class IInitializable;

/// Runs Initialize() on every IInitializable component of its own object and of its active
/// descendants (own object first, then the hierarchy depth first), collected when it wakes.
class Initializater : public Engine::Behaviour {
public:
    /// The field table (type "Initializater"): the settings `_initializeOnAwake`; callback lists may
    /// call "Initialize".
    static void Reflect(Engine::Fields<Initializater>& fields);

    /// Collects first if nothing was collected yet; every call initialises every component again.
    /// Components destroyed since they were collected are skipped.
    void Initialize();

    /// Components collected, 0 before the first Initialize.
    std::size_t initializableCount() const { return _inits.size(); }

protected:
    void Awake() override;

private:
    struct Entry {
        Engine::Ref<Engine::Component> component; // reads empty once the component is gone
        IInitializable* init;
    };
    void Collect();

    bool _initializeOnAwake = false;
    std::vector<Entry> _inits;
};

} // namespace Brindle::Miscellaneous
