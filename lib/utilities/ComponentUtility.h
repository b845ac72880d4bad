#pragma once

#include "engine/scene/Component.h"

#include <vector>

namespace Engine {
template <typename T>
struct Fields;
}

namespace Brindle::Utilities {

/// Holds the list converter; as a component it carries no state.
class ComponentUtility : public Engine::Component {
public:
    /// The field table (type "ComponentUtility"): no settings.
    static void Reflect(Engine::Fields<ComponentUtility>& fields);

    /// For each item in order, the R on the same scene object; items without one (or null) are
    /// skipped. An empty list gives an empty list.
    template <typename T, typename R>
    static std::vector<R*> Convert(const std::vector<T*>& list) {
        std::vector<R*> converted;
        converted.reserve(list.size());
        for (T* item : list) {
            if (!item) continue;
            if (R* r = item->template GetComponent<R>()) converted.push_back(r);
        }
        return converted;
    }
};

} // namespace Brindle::Utilities
