// Behaviour's coroutine calls, kept beside the scheduler they forward to.
#include "engine/scene/Behaviour.h"
#include "engine/scene/CoroutineScheduler.h"

namespace Engine {

CoroutineHandle Behaviour::StartCoroutine(Coroutine routine) {
    return CoroutineScheduler::Start(*this, std::move(routine));
}

void Behaviour::StopCoroutine(CoroutineHandle handle) {
    CoroutineScheduler::Stop(*this, handle);
}

void Behaviour::StopAllCoroutines() {
    CoroutineScheduler::StopAll(*this);
}

} // namespace Engine
