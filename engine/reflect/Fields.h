#pragma once

#include "engine/reflect/TypeInfo.h"

#include <string_view>
#include <type_traits>

namespace Engine {

class Component;
class DataAsset;

// The builder a type's `static void Reflect(Fields<T>& fields)` fills in:
//
//   void Staircase::Reflect(Fields<Staircase>& f) {
//       f.Name("Staircase");
//       f.Field("_stairPrefab", &Staircase::_stairPrefab);
//       f.Field("_stairsOffset", &Staircase::_stairsOffset);
//   }
//
// A derived type lists its base's settings first with `f.Inherit<Base>()`. The member templates
// are defined in engine/reflect/FieldCodec.h, which the .cpp holding Reflect includes.
template <typename T>
struct Fields {
    explicit Fields(TypeInfo& info) : info(info) {}

    Fields& Name(std::string_view name) {
        info.name = name;
        return *this;
    }

    template <typename C, typename M>
    Fields& Field(std::string_view name, M C::*member);

    template <typename Base>
    Fields& Inherit();

    // Marks for the setting listed just before: the largest number a file may give it, and that
    // it names a template the component copies at run time (see FieldInfo).
    Fields& AtMost(double maximum) {
        info.fields.back().maximum = maximum;
        return *this;
    }
    Fields& Template() {
        info.fields.back().isTemplate = true;
        return *this;
    }

    // Methods that callback lists in scene files may call: no argument, or one bool, int,
    // float or string.
    template <typename C>
    Fields& Method(std::string_view name, void (C::*method)());
    template <typename C, typename A>
    Fields& Method(std::string_view name, void (C::*method)(A));

    TypeInfo& info;
};

} // namespace Engine
