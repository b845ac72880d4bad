#include "engine/ui/ImmediateGUI.h"

#include "engine/core/Debug.h"
#include "engine/ui/GUIBehaviour.h"

#include <algorithm>

namespace Engine {

namespace {
struct State {
    std::vector<GUIBehaviour*> drawers; // null where one left during a step
    // Commands are kept between frames so that their strings keep their storage.
    std::vector<ImmediateGUI::LabelCommand> labels;
    std::size_t labelCount = 0;
    bool inStep = false;
    bool dirty = false;
};
State g;
} // namespace

void ImmediateGUI::Label(const Rect& position, std::string_view text, const GUIStyle& style) {
    if (!g.inStep) {
        Debug::LogWarning("ImmediateGUI::Label is only drawn from OnGUI; \"" + std::string(text) +
                          "\" was dropped");
        return;
    }
    if (g.labelCount == g.labels.size()) g.labels.emplace_back();
    LabelCommand& command = g.labels[g.labelCount++];
    command.position = position;
    command.text.assign(text);
    command.style = style;
}

const ImmediateGUI::LabelCommand* ImmediateGUI::labels() {
    return g.labels.data();
}
std::size_t ImmediateGUI::labelCount() {
    return g.labelCount;
}

void ImmediateGUI::Add(GUIBehaviour& drawer) {
    if (std::find(g.drawers.begin(), g.drawers.end(), &drawer) == g.drawers.end())
        g.drawers.push_back(&drawer);
}

void ImmediateGUI::Remove(GUIBehaviour& drawer) {
    auto it = std::find(g.drawers.begin(), g.drawers.end(), &drawer);
    if (it == g.drawers.end()) return;
    if (g.inStep) {
        *it = nullptr;
        g.dirty = true;
    } else {
        g.drawers.erase(it);
    }
}

void ImmediateGUI::RunFrame() {
    g.labelCount = 0;
    g.inStep = true;
    for (std::size_t i = 0; i < g.drawers.size(); ++i) {
        if (GUIBehaviour* drawer = g.drawers[i]) drawer->OnGUI();
    }
    g.inStep = false;
    if (g.dirty) {
        std::erase(g.drawers, nullptr);
        g.dirty = false;
    }
}

void ImmediateGUI::Reset() {
    g.drawers.clear();
    g.labelCount = 0;
    g.inStep = false;
    g.dirty = false;
}

} // namespace Engine
