/*
 * Registers nothing, so callers need no condition around the call.
 */
#include "apps/wordrace/NativeTypes.h"

void RegisterNativeTypes() {}
