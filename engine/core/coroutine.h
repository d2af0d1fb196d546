#pragma once

// The one place that picks the coroutine header: the browser build's standard library
// only has the experimental one.
#if __has_include(<coroutine>)
#include <coroutine>
namespace hl::co {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace hl::co
#else
#include <experimental/coroutine>
namespace hl::co {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace hl::co
#endif
