#pragma once

#include "engine/reflect/TypeInfo.h"

#include <type_traits>

namespace Engine {

class Component;
class DataAsset;

// Complete only where engine/reflect/FieldCodec.h is included, so that a Reflect written without
// it fails to compile with the header's name instead of failing later at link.
struct FieldCodecHeader;

namespace detail {
template <typename Probe, typename Dependent, typename = void>
inline constexpr bool kDefined = false;
template <typename Probe, typename Dependent>
inline constexpr bool kDefined<Probe, Dependent, std::void_t<decltype(sizeof(Probe))>> = true;
} // namespace detail

#define ENGINE_FIELD_CODEC_NEEDED(Dependent)                                                                 \
    static_assert(detail::kDefined<FieldCodecHeader, Dependent>,                                             \
                  "the file that defines Reflect needs #include \"engine/reflect/FieldCodec.h\"")

// The builder a type's `static void Reflect(Fields<T>& fields)` fills in:
//
//   void Staircase::Reflect(Fields<Staircase>& f) {
//       f.Name("Staircase");
//       f.Field("_stairPrefab", &Staircase::_stairPrefab);
//       f.Field("_stairsOffset", &Staircase::_stairsOffset);
//   }
//
// A derived type lists its base's settings first with `f.Inherit<Base>()`. The member templates
// are defined in engine/reflect/FieldCodec.h, which the .cpp holding Reflect includes; this header
// stays light because every component header includes it.
template <typename T>
struct Fields {
    explicit Fields(TypeInfo& info) : info(info) {}

    // Names are C strings, not views: every Reflect passes literals, and a view costs each of the
    // program's hundreds of calls its own length count and copy (the browser download pays).
    Fields& Name(const char* name) {
        info.name = name;
        return *this;
    }

    template <typename C, typename M>
    Fields& Field(const char* name, M C::*member) {
        ENGINE_FIELD_CODEC_NEEDED(M);
        return AddField(name, member);
    }

    template <typename Base>
    Fields& Inherit() {
        ENGINE_FIELD_CODEC_NEEDED(Base);
        return AddInherited<Base>();
    }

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
    Fields& Method(const char* name, void (C::*method)()) {
        ENGINE_FIELD_CODEC_NEEDED(C);
        return AddMethod(name, method);
    }
    template <typename C, typename A>
    Fields& Method(const char* name, void (C::*method)(A)) {
        ENGINE_FIELD_CODEC_NEEDED(A);
        return AddMethod(name, method);
    }

    TypeInfo& info;

private:
    template <typename C, typename M>
    Fields& AddField(const char* name, M C::*member);
    template <typename Base>
    Fields& AddInherited();
    template <typename C>
    Fields& AddMethod(const char* name, void (C::*method)());
    template <typename C, typename A>
    Fields& AddMethod(const char* name, void (C::*method)(A));
};

#undef ENGINE_FIELD_CODEC_NEEDED

} // namespace Engine
