/*
 * Collects reset functions in one list, ignoring null and repeats.
 */
#include "engine/core/ClassState.h"

#include <algorithm>
#include <vector>

namespace Engine {

namespace {
// Built on first use, so registering during another file's static initialisation finds a
// constructed list.
std::vector<ClassState::ResetFunction>& Resets() {
    static std::vector<ClassState::ResetFunction> resets;
    return resets;
}
} // namespace

void ClassState::RegisterReset(ResetFunction reset) {
    auto& resets = Resets();
    if (reset && std::find(resets.begin(), resets.end(), reset) == resets.end()) resets.push_back(reset);
}

void ClassState::ResetAll() {
    for (ResetFunction reset : Resets())
        reset();
}

} // namespace Engine
