// A component whose Reflect uses one of the field table's entries (LIST_FIELD, LIST_BASE or
// LIST_METHOD), compiled by CTest with and without the codec header (WITH_FIELD_CODEC): without it
// the compiler must refuse it and name the header, where a link error would name neither.
#include "engine/scene/Behaviour.h"
#ifdef WITH_FIELD_CODEC
#include "engine/reflect/FieldCodec.h"
#endif

class Pickup : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<Pickup>& fields);
};

class Coin : public Pickup {
public:
    static void Reflect(Engine::Fields<Coin>& fields);
    float _value = 1;
    void Collect() {}
};

void Coin::Reflect(Engine::Fields<Coin>& fields) {
    fields.Name("Coin");
#ifdef LIST_BASE
    fields.Inherit<Pickup>();
#endif
#ifdef LIST_FIELD
    fields.Field("_value", &Coin::_value);
#endif
#ifdef LIST_METHOD
    fields.Method("Collect", &Coin::Collect);
#endif
}
