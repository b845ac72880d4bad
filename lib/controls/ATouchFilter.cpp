/*
 * Touch finishes ProcessTouch before raising the event, so subscribers can read what the filter
 * has just computed.
 */
#include "lib/controls/ATouchFilter.h"

#include "engine/reflect/FieldCodec.h"

namespace Brindle::Controls {

void ATouchFilter::Reflect(Engine::Fields<ATouchFilter>& fields) {
    fields.Name("ATouchFilter");
    fields.Inherit<ATouchListener>();
}

void ATouchFilter::Touch() {
    ProcessTouch();
    _onTouch.Invoke();
}

} // namespace Brindle::Controls
