/*
 * Restarts the active scene by handing its build index back to the scene manager, and publishes
 * that method by name through reflection; it keeps no state.
 */
#include "lib/utilities/PrototypeManager.h"

#include "engine/reflect/FieldCodec.h"
#include "engine/scene/SceneManager.h"

namespace Brindle::Experimental {

void PrototypeManager::Reflect(Engine::Fields<PrototypeManager>& fields) {
    fields.Name("PrototypeManager");
    fields.Method("ReloadCurrentScene", &PrototypeManager::ReloadCurrentScene);
}

void PrototypeManager::ReloadCurrentScene() {
    Engine::SceneManager::LoadScene(Engine::SceneManager::GetActiveScene().buildIndex());
}

} // namespace Brindle::Experimental
