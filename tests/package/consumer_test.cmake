# Installs the built tree into a prefix of its own, then configures, builds and runs
# examples/consumer (and the template it compiles) against that prefix alone, as a game outside
# this repository would. Run by CTest with -D BUILD_DIR, SOURCE_DIR, WORK_DIR, GENERATOR,
# CXX_COMPILER, BUILD_TYPE, CXX_FLAGS, LINKER_FLAGS.
#
# The prefix and the consumer's build folder are kept between runs: installing copies only files
# that changed, so an unchanged library rebuilds nothing of the consumer.

cmake_minimum_required(VERSION 3.25)

function(run step)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${step} failed (${result}):\n${output}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

set(prefix "${WORK_DIR}/prefix")
set(consumer "${WORK_DIR}/consumer")

run("installing to ${prefix}" "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}")
# What an earlier run installed and this tree no longer has (a header removed or renamed) must not
# stay behind for the consumer to find.
file(STRINGS "${BUILD_DIR}/install_manifest.txt" installed)
file(GLOB_RECURSE present LIST_DIRECTORIES false "${prefix}/*")
foreach(file IN LISTS present)
  if(NOT file IN_LIST installed)
    file(REMOVE "${file}")
  endif()
endforeach()

run("configuring the consumer" "${CMAKE_COMMAND}" -S "${SOURCE_DIR}/examples/consumer" -B "${consumer}"
    -G "${GENERATOR}" "-DCMAKE_PREFIX_PATH=${prefix}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}"
    "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}")
file(STRINGS "${consumer}/CMakeCache.txt" found REGEX "^Brindle_DIR:")
if(NOT found STREQUAL "Brindle_DIR:PATH=${prefix}/lib/cmake/Brindle")
  message(FATAL_ERROR "the consumer found the library somewhere else: ${found}")
endif()
run("building the consumer" "${CMAKE_COMMAND}" --build "${consumer}")
run("running the coin fountain" "${consumer}/coin_fountain")
message("${output}")
run("the template's tests" "${CMAKE_CTEST_COMMAND}" --test-dir "${consumer}" --output-on-failure -E "^coin_fountain$")
message("${output}")
