/*
 * Keeps one frame's labels in a shared state that persists between frames. RunFrame rewinds the
 * label count and calls the registered drawers, whose Label calls fill the buffer. The renderer
 * then reads the result through labels() and labelCount() until the next step rewinds it.
 */
#include "engine/ui/ImmediateGUI.h"

#include "engine/core/Debug.h"
#include "engine/ui/GUIBehaviour.h"

#include <algorithm>

namespace Engine {

namespace {
struct GuiState {
    std::vector<GUIBehaviour*> drawers; // null where one left during a step
    // Commands are kept between frames so that their strings keep their storage.
    std::vector<ImmediateGUI::LabelCommand> labels;
    // Only the first labelCount entries belong to the current step; labels may be longer, with old
    // entries behind them.
    std::size_t labelCount = 0;
    bool inStep = false;
    bool dirty = false;
};
GuiState g_gui;
} // namespace

void ImmediateGUI::Label(const Rect& position, std::string_view text, const GUIStyle& style) {
    if (!g_gui.inStep) {
        Debug::LogWarning("ImmediateGUI::Label is only drawn from OnGUI; \"" + std::string(text) +
                          "\" was dropped");
        return;
    }
    if (g_gui.labelCount == g_gui.labels.size()) g_gui.labels.emplace_back();
    LabelCommand& command = g_gui.labels[g_gui.labelCount++];
    command.position = position;
    command.text.assign(text);
    command.style = style;
}

const ImmediateGUI::LabelCommand* ImmediateGUI::labels() {
    return g_gui.labels.data();
}
std::size_t ImmediateGUI::labelCount() {
    return g_gui.labelCount;
}

void ImmediateGUI::Add(GUIBehaviour& drawer) {
    if (std::find(g_gui.drawers.begin(), g_gui.drawers.end(), &drawer) == g_gui.drawers.end())
        g_gui.drawers.push_back(&drawer);
}

void ImmediateGUI::Remove(GUIBehaviour& drawer) {
    auto it = std::find(g_gui.drawers.begin(), g_gui.drawers.end(), &drawer);
    if (it == g_gui.drawers.end()) return;
    // Erasing here would shift later drawers down under RunFrame's index and skip one, so the slot
    // is nulled and swept after the loop.
    if (g_gui.inStep) {
        *it = nullptr;
        g_gui.dirty = true;
    } else {
        g_gui.drawers.erase(it);
    }
}

void ImmediateGUI::RunFrame() {
    g_gui.labelCount = 0;
    g_gui.inStep = true;
    // Indexing survives a reallocation when OnGUI adds a drawer, and the size is reread, so the
    // newcomer runs in this same step.
    for (std::size_t i = 0; i < g_gui.drawers.size(); ++i) {
        if (GUIBehaviour* drawer = g_gui.drawers[i]) drawer->OnGUI();
    }
    g_gui.inStep = false;
    if (g_gui.dirty) {
        std::erase(g_gui.drawers, nullptr);
        g_gui.dirty = false;
    }
}

void ImmediateGUI::Reset() {
    g_gui.drawers.clear();
    g_gui.labelCount = 0;
    g_gui.inStep = false;
    g_gui.dirty = false;
}

} // namespace Engine
