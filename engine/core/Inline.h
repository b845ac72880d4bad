#pragma once

// Inlined into every caller, whatever the caller's file is optimised for. The browser build
// compiles most files for size, which keeps even a two-float addition a call; for the vector,
// rectangle and colour arithmetic of a frame the call costs more than the body, in time and in
// bytes alike.
#define ENGINE_INLINE [[gnu::always_inline]]
