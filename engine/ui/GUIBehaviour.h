#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/ui/ImmediateGUI.h"

namespace Engine {

// A behaviour that draws immediate-mode labels. A subclass that overrides OnEnable or OnDisable
// calls these versions.
class GUIBehaviour : public Behaviour {
protected:
    friend class ImmediateGUI;
    virtual void OnGUI() = 0;
    void OnEnable() override { ImmediateGUI::Add(*this); }
    void OnDisable() override { ImmediateGUI::Remove(*this); }
};

} // namespace Engine
