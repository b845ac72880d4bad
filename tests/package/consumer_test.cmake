# The library as a game outside this repository uses it, in four steps CTest runs with
# -D STEP=... and BUILD_DIR, SOURCE_DIR, WORK_DIR, GENERATOR, CXX_COMPILER, BUILD_TYPE, CXX_FLAGS,
# LINKER_FLAGS, NATIVE (the build has the physics parts):
#   install   the built tree into a prefix of its own;
#   find      find_package against that prefix: versions, components and what each pulls in;
#   consumer  examples/consumer (and the template it compiles) configured, built and run
#             against the prefix alone;
#   source    the same consumer with the library's source tree built inside its own build, as
#             FetchContent or add_subdirectory give it (this one compiles the library again).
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

if(NOT STEP MATCHES "^(install|find|consumer|source)$")
  message(FATAL_ERROR "STEP is install, find, consumer or source, not \"${STEP}\"")
endif()
set(prefix "${WORK_DIR}/prefix")
set(consumer "${WORK_DIR}/consumer")

function(install_step)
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
  # An installed header that includes one left out compiles here and fails only in a game.
  file(GLOB_RECURSE headers "${prefix}/include/*.h")
  set(missing)
  foreach(header IN LISTS headers)
    file(STRINGS "${header}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" included "${line}")
      if(NOT EXISTS "${prefix}/include/${included}")
        file(RELATIVE_PATH shown "${prefix}/include" "${header}")
        list(APPEND missing "${shown} includes ${included}")
      endif()
    endforeach()
  endforeach()
  if(missing)
    list(JOIN missing "\n  " missing)
    message(FATAL_ERROR "installed headers include headers that are not installed:\n  ${missing}")
  endif()
endfunction()

function(find_step)
  # Each case: the request, the names that must be targets after it, those that must not, and a
  # piece of the output it must print ("" when found). A component pulls in what it links and no
  # more: header-only pools must not go looking for a window or physics library.
  set(cases
      "0.2 COMPONENTS pools|Brindle::pools,Brindle::engine_runtime,nlohmann_json::nlohmann_json|Brindle::engine_platform,Brindle::engine_gl,glfw,box2d::box2d|"
      "0.2.0 COMPONENTS interpolation|Brindle::interpolation,Brindle::utilities|Brindle::pools,OpenAL::OpenAL|"
      "0.2 COMPONENTS engine_gl|Brindle::engine_gl,glfw,OpenAL::OpenAL,OpenGL::EGL|box2d::box2d,PkgConfig::BULLET|"
      "0.2|Brindle::Brindle,Brindle::levels,Brindle::engine_testing||"
      "0.2 COMPONENTS pools nosuch|Brindle::pools,Brindle::engine_runtime||has no component nosuch (its components are engine_core, engine_input,"
      # Before 1.0 a minor release may break its users, so neither an older nor a newer minor fits.
      "0.1|Brindle::engine||compatible with requested version \"0.1\""
      "0.3|Brindle::engine||compatible with requested version \"0.3\""
      "1.0|Brindle::engine||compatible with requested version \"1.0\"")
  if(NATIVE)
    list(APPEND cases
         "0.2 COMPONENTS miscellaneous|Brindle::miscellaneous,Brindle::engine_physics,box2d::box2d,PkgConfig::BULLET|glfw|"
         "0.2|Brindle::experimental,Brindle::controls_physics||")
  endif()
  set(probe "${WORK_DIR}/probe")
  foreach(case IN LISTS cases)
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 request)
    list(GET case 1 present)
    list(GET case 2 absent)
    list(GET case 3 says)
    string(REPLACE "," ";" present "${present}")
    string(REPLACE "," ";" absent "${absent}")
    set(check ${present} ${absent})
    string(REPLACE ";" "\\;" check "${check}")
    # Found or not, the probe itself configures; the cache goes so that no finding carries over.
    file(REMOVE "${probe}/CMakeCache.txt")
    run("find_package(Brindle ${request})" "${CMAKE_COMMAND}" -S "${SOURCE_DIR}/tests/package/probe" -B "${probe}"
        -G "${GENERATOR}" "-DCMAKE_PREFIX_PATH=${prefix}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}"
        "-DREQUEST=${request}" "-DCHECK=${check}")
    set(wrong "")
    if(says STREQUAL "")
      if(NOT output MATCHES "probe: found=1")
        string(APPEND wrong " not found;")
      endif()
    else()
      if(NOT output MATCHES "probe: found=0")
        string(APPEND wrong " found;")
      endif()
      # CMake wraps the lines of its warnings.
      string(REGEX REPLACE "[ \n]+" " " flat "${output}")
      string(FIND "${flat}" "${says}" at)
      if(at EQUAL -1)
        string(APPEND wrong " no \"${says}\";")
      endif()
      # Refused whole: nothing of it is left behind.
      set(absent ${present})
      set(present)
    endif()
    foreach(name IN LISTS present)
      if(NOT output MATCHES "probe: target ${name}\n")
        string(APPEND wrong " no ${name};")
      endif()
    endforeach()
    foreach(name IN LISTS absent)
      if(output MATCHES "probe: target ${name}\n")
        string(APPEND wrong " ${name} too;")
      endif()
    endforeach()
    if(wrong)
      list(APPEND failures "find_package(Brindle ${request}):${wrong}")
    endif()
  endforeach()
  if(failures)
    list(JOIN failures "\n" failures)
    message(FATAL_ERROR "${failures}")
  endif()
endfunction()

# The consumer against the prefix (consumer) or with the library's sources (source).
function(consumer_step)
  if(STEP STREQUAL "consumer")
    set(how "-DCMAKE_PREFIX_PATH=${prefix}")
  else()
    # A source tree of the library instead, built inside the consumer's own build (FetchContent).
    set(consumer "${WORK_DIR}/source-consumer")
    set(how "-DBRINDLE_SOURCE_DIR=${SOURCE_DIR}")
  endif()
  run("configuring the consumer" "${CMAKE_COMMAND}" -S "${SOURCE_DIR}/examples/consumer" -B "${consumer}"
      -G "${GENERATOR}" "${how}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}"
      "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}")
  if(STEP STREQUAL "consumer")
    file(STRINGS "${consumer}/CMakeCache.txt" found REGEX "^Brindle_DIR:")
    if(NOT found STREQUAL "Brindle_DIR:PATH=${prefix}/lib/cmake/Brindle")
      message(FATAL_ERROR "the consumer found the library somewhere else: ${found}")
    endif()
  endif()
  run("building the consumer" "${CMAKE_COMMAND}" --build "${consumer}")
  run("running the coin fountain" "${consumer}/coin_fountain")
  message("${output}")
  run("the template's tests" "${CMAKE_CTEST_COMMAND}" --test-dir "${consumer}" --output-on-failure -E "^coin_fountain$")
  message("${output}")
endfunction()

if(STEP STREQUAL "install")
  install_step()
elseif(STEP STREQUAL "find")
  find_step()
else()
  consumer_step()
endif()
