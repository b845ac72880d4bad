# The browser build (emscripten, WebGL2). Included by the top-level CMakeLists when the emscripten
# toolchain is in use; everything else in the tree builds unchanged.

# Built for size: the download is what a phone waits for first (about 60 KB less gzipped than
# the speed build). The top-level CMakeLists gives the code a frame runs through its speed build
# back.
add_compile_options(-Os)
add_link_options(-Os)
# Optimised as one program at the link: code no caller reaches goes, and what one file's
# templates share with another's is compiled once. 8.5 KB less gzipped, and the page's race
# frame about 10 % faster (tests/web/bench_page.mjs): the functions of the -Os files stay
# marked for size there, those of the per-frame files are not.
add_compile_options(-flto)
add_link_options(-flto)

# A throw without wasm exceptions aborts the whole page, so every object and the link use them.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# The standard library's own run-time type queries (std::function::target and target_type,
# std::get_deleter), which nothing here asks, kept a type name and lookup in every std::function
# and shared_ptr: 1,971 B of the download gzipped. This only takes those calls out of the headers,
# so a use of one fails to compile; typeid, dynamic_cast and catch keep their type information.
add_compile_options(-D_LIBCPP_NO_RTTI)

# emcc must never see /usr/include (glibc's headers break the build), yet the header-only Debian
# libraries live there. A private folder of links to just those libraries stands in for it.
set(WORDRACE_WEB_SYSTEM_INCLUDE "${CMAKE_BINARY_DIR}/system-include")
file(MAKE_DIRECTORY "${WORDRACE_WEB_SYSTEM_INCLUDE}")
foreach(library nlohmann stb cereal)
  if(NOT EXISTS "/usr/include/${library}")
    message(FATAL_ERROR "The browser build needs /usr/include/${library} (run tools/setup-deps.sh web)")
  endif()
  file(CREATE_LINK "/usr/include/${library}" "${WORDRACE_WEB_SYSTEM_INCLUDE}/${library}" SYMBOLIC)
endforeach()
include_directories(SYSTEM "${WORDRACE_WEB_SYSTEM_INCLUDE}")

add_library(nlohmann_json INTERFACE)
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)
set(nlohmann_json_FOUND TRUE)
add_library(cereal INTERFACE)
add_library(cereal::cereal ALIAS cereal)
set(cereal_FOUND TRUE)

# This libc++ keeps coroutines under std::experimental (engine/scene/CoroutineSupport.h picks
# them up); the compiler warns about that on every co_await.
add_compile_options(-Wno-deprecated-experimental-coroutine)

