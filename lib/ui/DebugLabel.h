#pragma once

#include "engine/scene/Ref.h"
#include "lib/ui/LabelGUI.h"

#include <string>

namespace Brindle::DebugUtilities {

/// A label any code can write to: DebugLabel::Instance() is the last DebugLabel that woke (null
/// before any did, or once it is gone; callers check).
class DebugLabel : public LabelGUI {
public:
    /// The field table (type "DebugLabel"): those of LabelGUI.
    static void Reflect(Engine::Fields<DebugLabel>& fields);

    /// The last DebugLabel that woke, or null.
    static DebugLabel* Instance() { return _instance.Get(); }

    /// Shows `message` from the next frame on, replacing the last one.
    void Print(std::string message) { _message = std::move(message); }
    /// Shows nothing until the next Print.
    void Clear() { _message.clear(); }
    std::string OnPrintMessage() override { return _message; }

protected:
    void Awake() override;

private:
    static inline Engine::Ref<DebugLabel> _instance;
    std::string _message;
};

} // namespace Brindle::DebugUtilities
