/*
 * Passes a component's calls on to the parts that do the work: memory to ComponentStorage, name,
 * tag and transform to its GameObject, and changes of state to Lifecycle. The GameObject pointer
 * starts as null and is used untested, so it must be set first.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentStorage.h"
#include "engine/scene/Lifecycle.h"

namespace Engine {

void* Component::operator new(std::size_t bytes) {
    return ComponentStorage::Allocate(bytes);
}
void Component::operator delete(void* memory, std::size_t bytes) noexcept {
    ComponentStorage::Free(memory, bytes);
}

Transform& Component::transform() const {
    return _gameObject->transform();
}
const std::string& Component::name() const {
    return _gameObject->name();
}
void Component::SetName(std::string name) {
    _gameObject->SetName(std::move(name));
}
const std::string& Component::tag() const {
    return _gameObject->tag();
}
bool Component::CompareTag(const std::string& tag) const {
    return _gameObject->CompareTag(tag);
}
bool Component::isActiveAndEnabled() const {
    return enabled() && _gameObject->activeInHierarchy();
}
void Component::SleepUpdate() {
    Lifecycle::SleepUpdate(*this);
}
void Component::WakeUpdate() {
    Lifecycle::WakeUpdate(*this);
}

void Behaviour::SetEnabled(bool enabled) {
    // Setting the same value again must not repeat the enable or disable calls.
    if (_enabled == enabled) return;
    // Stored before Lifecycle runs, so code called from there already sees the new state.
    _enabled = enabled;
    if (enabled) {
        Lifecycle::WakeAndEnable(*this);
    } else {
        Lifecycle::Disable(*this);
    }
}

} // namespace Engine
