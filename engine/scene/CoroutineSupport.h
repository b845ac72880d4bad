#pragma once

// The C++20 coroutine library types under one name. Some standard libraries this engine builds
// with (the browser toolchain's) still ship them only as <experimental/coroutine>.
#if __has_include(<coroutine>)
#include <coroutine>
namespace Engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
} // namespace Engine::coro
#else
#include <experimental/coroutine>
namespace Engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace Engine::coro
#endif
