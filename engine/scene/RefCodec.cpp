/*
 * Resolves a JSON reference from a scene file to a loaded object, asset or component.
 * Codec<Ref<X>>::Read calls ReadRefTarget first, with flags saying what the field accepts; for a
 * component field it then passes the object found to PickComponent. Malformed references and type
 * mismatches found here are thrown as FieldError, with wording that names what the field expected.
 */
#include "engine/scene/RefCodec.h"

#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <nlohmann/json.hpp>

namespace Engine::detail {

// Expects a value that ReadRefTarget has accepted as an asset reference: the "asset" key must
// exist, as operator[] on a const json does not check for it.
void ThrowAssetTypeMismatch(const nlohmann::json& value, const std::type_info& needed) {
    const TypeInfo* neededType = TypeRegistry::Find(needed);
    throw FieldError("asset " + value["asset"].dump() + " is not of the type this field needs" +
                     (neededType ? " (" + neededType->name + ")" : std::string()));
}

RefTarget ReadRefTarget(const nlohmann::json& value, ReadContext& context, bool allowAsset,
                        bool allowObject) {
    const char* expected = allowAsset && allowObject ? "{\"ref\": id} or {\"asset\": path}"
                           : allowAsset              ? "{\"asset\": path}"
                                                     : "{\"ref\": id} or {\"asset\": prefab path}";
    if (!value.is_object())
        throw FieldError(std::string("expected a reference ") + expected + ", found " + JsonKind(value));
    // Rejecting unknown keys makes a misspelt "component" an error instead of a silent fall back
    // to the first component that fits.
    for (const auto& [key, _] : value.items()) {
        if (key != "ref" && key != "asset" && key != "component")
            throw FieldError("unknown key \"" + key + "\" in a reference; expected " + expected);
    }
    const bool hasRef = value.contains("ref"), hasAsset = value.contains("asset");
    // Equal flags mean both keys or neither, so one test rejects both cases.
    if (hasRef == hasAsset)
        throw FieldError(std::string("a reference names exactly one of \"ref\" and \"asset\": ") + expected);
    RefTarget target;
    if (value.contains("component")) {
        const auto& c = value["component"];
        if (!c.is_string()) throw FieldError("\"component\" must be a type name, found " + JsonKind(c));
        target.componentType = c.get<std::string>();
    }
    if (hasRef) {
        const auto& id = value["ref"];
        if (!id.is_string()) throw FieldError("\"ref\" must be an object id, found " + JsonKind(id));
        if (!allowObject) throw FieldError("this field takes an asset, not a scene object");
        target.object = context.FindObject(id.get<std::string>());
        return target;
    }
    const auto& path = value["asset"];
    if (!path.is_string()) throw FieldError("\"asset\" must be a path, found " + JsonKind(path));
    // A field that takes objects reads its path as a prefab, even if assets are allowed too; only
    // a pure asset field reaches LoadAsset.
    if (allowObject) {
        target.object = context.LoadPrefab(path.get<std::string>());
    } else {
        target.asset = context.LoadAsset(path.get<std::string>());
    }
    return target;
}

// `fits` carries the caller's dynamic_cast as a plain function, so this code needs no template;
// `needed` serves only the error text.
Component* PickComponent(GameObject& object, const std::string& typeName, bool (*fits)(Component*),
                         const std::type_info& needed) {
    // A base the registry does not know (an interface) has no name a scene file would use.
    const TypeInfo* neededType = TypeRegistry::Find(needed);
    const std::string neededName = neededType ? "the type this field needs (" + neededType->name + ")"
                                              : std::string("the type this field needs");
    if (!typeName.empty()) {
        // Checked before the search, so a name no type has is reported differently from a known
        // type this object lacks.
        if (!TypeRegistry::Find(typeName)) throw FieldError("unknown component type \"" + typeName + "\"");
        for (const auto& c : object.components()) {
            // The name must match the component's own type exactly; a derived component is not
            // found under its base's name. Components made outside the registry have a null type
            // and are passed over.
            if (c->type() && c->type()->name == typeName) {
                if (!fits(c.get()))
                    throw FieldError("component \"" + typeName + "\" of object \"" + object.name() +
                                     "\" is not of " + neededName);
                return c.get();
            }
        }
        throw FieldError("object \"" + object.name() + "\" has no component \"" + typeName + "\"");
    }
    // With no name given, the first fit in component order wins, so an object with two fitting
    // components needs "component" to reach the second, provided their types differ.
    for (const auto& c : object.components()) {
        if (fits(c.get())) return c.get();
    }
    throw FieldError("object \"" + object.name() + "\" has no component of " + neededName);
}

} // namespace Engine::detail
