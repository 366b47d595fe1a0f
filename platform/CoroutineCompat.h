#pragma once
// Picks the coroutine header the toolchain has: <coroutine> (g++, clang with libstdc++) or
// <experimental/coroutine> (the WebAssembly toolchain's libc++ 13). Use suds::co:: everywhere.
#if __has_include(<coroutine>)
#include <coroutine>
namespace suds::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace suds::co
#else
#include <experimental/coroutine>
namespace suds::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace suds::co
#endif
