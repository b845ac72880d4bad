# Shared helpers for the project's targets.

# Warnings are set per target so that third-party code and generated code stay untouched.
function(wordrace_warnings target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
                                             -Woverloaded-virtual -Wimplicit-fallthrough)
    if(WORDRACE_WARNINGS_AS_ERRORS)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endif()
endfunction()

# Batches the target's sources when WORDRACE_UNITY_BUILD is on. File-local names (anonymous
# namespaces, statics) share one translation unit with the batch's other files, so they must not
# repeat within a target.
function(wordrace_unity target)
  if(WORDRACE_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${WORDRACE_UNITY_BATCH_SIZE})
  endif()
endfunction()

# A static library of one module: every .cpp of the listed folders (relative to the repository root).
# Usage: wordrace_module(NAME brindle_pools ALIAS Brindle::Pools DIRS lib/pools DEPS engine)
function(wordrace_module)
  cmake_parse_arguments(M "" "NAME;ALIAS" "DIRS;DEPS;PRIVATE_DEPS" ${ARGN})
  set(sources)
  set(cpp_sources)
  foreach(dir IN LISTS M_DIRS)
    file(GLOB dir_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
    file(GLOB dir_headers CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.h")
    list(APPEND sources ${dir_sources} ${dir_headers})
    list(APPEND cpp_sources ${dir_sources})
  endforeach()
  if(NOT cpp_sources)
    # A module of headers only (templates): nothing to compile, but the same name and link graph.
    add_library(${M_NAME} INTERFACE ${sources})
    if(M_ALIAS)
      add_library(${M_ALIAS} ALIAS ${M_NAME})
    endif()
    target_include_directories(${M_NAME} INTERFACE "$<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>")
    target_link_libraries(${M_NAME} INTERFACE ${M_DEPS})
    target_compile_features(${M_NAME} INTERFACE cxx_std_20)
    set_target_properties(${M_NAME} PROPERTIES WORDRACE_HEADER_DIRS "${M_DIRS}")
    return()
  endif()
  add_library(${M_NAME} STATIC ${sources})
  if(M_ALIAS)
    add_library(${M_ALIAS} ALIAS ${M_NAME})
  endif()
  # Installed, the headers keep their paths under include/ (cmake/BrindlePackage.cmake).
  target_include_directories(${M_NAME} PUBLIC "$<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>")
  target_link_libraries(${M_NAME} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  # Users of the headers need C++20 as well, in this tree or installed.
  target_compile_features(${M_NAME} PUBLIC cxx_std_20)
  set_target_properties(${M_NAME} PROPERTIES LINKER_LANGUAGE CXX WORDRACE_HEADER_DIRS "${M_DIRS}")
  wordrace_unity(${M_NAME})
  wordrace_warnings(${M_NAME})
endfunction()

# One GoogleTest executable, registered test by test with CTest.
# Usage: wordrace_test(NAME engine_core_tests SOURCES a.cpp b.cpp DEPS engine)
function(wordrace_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;DEPS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_DEPS} engine_testing GTest::gtest_main GTest::gmock)
  wordrace_warnings(${T_NAME})
  gtest_discover_tests(${T_NAME} WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
                       PROPERTIES ENVIRONMENT "WORDRACE_ASSETS=${WORDRACE_ASSET_DIR}"
                       DISCOVERY_TIMEOUT 60)
endfunction()

# File names the code records (assert, a type registration's caller) are told from the repository's
# root: the same on every machine, and no build machine's folders inside the shipped program.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options("-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=")
endif()

# Sanitizers go on every target, not per target, so that a template of ours instantiated in a test
# is checked as well as the library that defines it. Recovery is off: the first fault ends the
# process, and with it the test, instead of scrolling past in the log. Float-to-integer overflow is
# asked for by name because g++ leaves it out of "undefined".
if(WORDRACE_SANITIZE)
  set(WORDRACE_SANITIZERS address,undefined,float-cast-overflow)
  add_compile_options(-fsanitize=${WORDRACE_SANITIZERS} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer -fno-optimize-sibling-calls)
  add_link_options(-fsanitize=${WORDRACE_SANITIZERS})
endif()
# Coverage for libFuzzer in every library a fuzz target links; the fuzz targets add the driver.
if(WORDRACE_BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "WORDRACE_BUILD_FUZZERS needs clang (libFuzzer); use the fuzz preset")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
