#pragma once

// The field codec's primary template, apart from FieldCodec.h so that the types of the layers
// above (references, call lists) can declare their codecs beside themselves.

#include <nlohmann/json_fwd.hpp>

namespace Engine {

class CopyContext;
class ReadContext;

// Codec<M>::Read(json, M&, ReadContext&) throws FieldError; Codec<M>::Copy(const M&, M&, CopyContext)
// copies with references remapped.
template <typename M, typename = void>
struct Codec {
    static_assert(sizeof(M) == 0, "this field type cannot be reflected; add a Codec for it");
};

namespace detail {

bool IsNull(const nlohmann::json& value);

} // namespace detail

} // namespace Engine
