/*
 * GetMaterial() checks that the copies still fit the settings, remakes them if not, hands out the
 * one at the index and steps the index on. Copies and index are shared state, so requests from
 * different pieces take turns in a single cycle.
 */
#include "game/stairs/StaircaseTheme.h"

#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "engine/core/Debug.h"
#include "engine/reflect/FieldCodec.h"

void StaircaseTheme::Reflect(Engine::Fields<StaircaseTheme>& fields) {
    fields.Name("StaircaseTheme");
    fields.Field("_stairsColors", &StaircaseTheme::_stairsColors);
    fields.Field("_baseMaterial", &StaircaseTheme::_baseMaterial);
    fields.Field("_colorPropertyName", &StaircaseTheme::_colorPropertyName);
}

Engine::Material* StaircaseTheme::GetMaterial() {
    if (NeedsRebuild()) Initialize();
    if (_materials.empty()) {
        if (!_warned) {
            _warned = true;
            Engine::Debug::LogWarning("StaircaseTheme \"" + name() +
                                      (_baseMaterial ? "\" has no colours" : "\" has no base material") +
                                      "; stairs keep their own material");
        }
        return nullptr;
    }
    // Success arms the warning again, so a later loss of colours or base material is reported once
    // more.
    _warned = false;
    Engine::Material* material = _materials[static_cast<std::size_t>(_currentIndex)].Get();
    // Wraps at the end: three colours give the indices 0, 1, 2, 0.
    _currentIndex = (_currentIndex + 1) % static_cast<int>(_materials.size());
    return material;
}

bool StaircaseTheme::NeedsRebuild() const {
    // The empty test must come first, because front() on an empty vector is undefined.
    return _materials.empty() || !_materials.front() || _materials.size() != _stairsColors.size();
}

void StaircaseTheme::Initialize() {
    // Reset along with the list, so an old index cannot point past the end of a shorter one.
    _currentIndex = 0;
    _materials.clear();
    const Engine::Material* base = _baseMaterial.Get();
    if (!base) return;
    const int colorId = Engine::Shader::PropertyToID(_colorPropertyName);
    _materials.reserve(_stairsColors.size());
    for (const Engine::Color& color : _stairsColors) {
        Engine::Material* copy = Engine::Material::Instantiate(*base);
        copy->SetColor(colorId, color);
        _materials.emplace_back(copy);
    }
}
