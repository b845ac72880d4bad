#pragma once

namespace Engine {

class EventSystem;

// What the event system passes to selection handlers.
struct BaseEventData {
    EventSystem* eventSystem = nullptr;
};

// Components of the selected object that hear when it gains or loses the selection.
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect(const BaseEventData& eventData) = 0;
};

class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect(const BaseEventData& eventData) = 0;
};

} // namespace Engine
