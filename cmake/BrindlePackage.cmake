# The engine and the library as an installed CMake package: `cmake --install` puts the headers
# under include/ at the paths the sources include them by ("lib/pools/ObjectPool.h"), the static
# libraries under lib/, and the package under lib/cmake/Brindle, where
# find_package(Brindle CONFIG COMPONENTS pools ...) gives Brindle::pools and what it needs.
#
# A target joins with one line beside its definition, brindle_install(<target>); it is exported as
# Brindle::<component> in a file of its own, so a consumer asking for header-only pools never has
# to find GLFW. Links are read when brindle_package() writes the package at the end of the
# top-level list file, so they may be added after brindle_install.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)
include("${CMAKE_CURRENT_LIST_DIR}/BrindleDependencies.cmake")

set(BRINDLE_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/Brindle")

# brindle_install(<target> [COMPONENT <name>]): the component defaults to the target's name
# without "brindle_" (brindle_pools -> pools, engine_gl -> engine_gl).
function(brindle_install target)
  cmake_parse_arguments(I "" "COMPONENT" "" ${ARGN})
  # The browser build is a program, not something to install.
  if(EMSCRIPTEN)
    return()
  endif()
  if(NOT I_COMPONENT)
    string(REGEX REPLACE "^brindle_" "" I_COMPONENT "${target}")
  endif()
  if(NOT TARGET Brindle::${I_COMPONENT})
    # The same names inside a source tree as installed, so a consumer's list file reads the same
    # whether it finds the package or adds this tree as a subdirectory.
    add_library(Brindle::${I_COMPONENT} ALIAS ${target})
  endif()
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${I_COMPONENT})
  install(TARGETS ${target} EXPORT Brindle_${I_COMPONENT}
          ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}"
          INCLUDES DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")
  install(EXPORT Brindle_${I_COMPONENT} NAMESPACE Brindle:: FILE Brindle-${I_COMPONENT}.cmake
          DESTINATION "${BRINDLE_INSTALL_CMAKEDIR}")
  get_target_property(dirs ${target} WORDRACE_HEADER_DIRS)
  if(dirs)
    foreach(dir IN LISTS dirs)
      file(GLOB headers CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.h")
      install(FILES ${headers} DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/${dir}")
    endforeach()
  endif()
  set_property(GLOBAL APPEND PROPERTY BRINDLE_INSTALLED_TARGETS ${target})
  set_property(GLOBAL PROPERTY BRINDLE_COMPONENT_OF_${target} ${I_COMPONENT})
endfunction()

# Appends `target`, after every installed target it links, to the global order list.
function(_brindle_order target)
  get_property(done GLOBAL PROPERTY BRINDLE_ORDERED)
  if(target IN_LIST done)
    return()
  endif()
  get_property(installed GLOBAL PROPERTY BRINDLE_INSTALLED_TARGETS)
  get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
  set(requires)
  set(packages)
  if(links)
    foreach(link IN LISTS links)
      # A static library's private links reach its consumers' link lines as $<LINK_ONLY:...>.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(link IN_LIST installed)
        _brindle_order(${link})
        get_property(component GLOBAL PROPERTY BRINDLE_COMPONENT_OF_${link})
        list(APPEND requires ${component})
      elseif(link IN_LIST _Brindle_known_links)
        list(APPEND packages ${link})
      else()
        message(FATAL_ERROR "${target} links ${link}, which is neither installed with "
                            "brindle_install() nor known to the package's config: add it to "
                            "cmake/BrindleDependencies.cmake")
      endif()
    endforeach()
  endif()
  get_property(component GLOBAL PROPERTY BRINDLE_COMPONENT_OF_${target})
  set_property(GLOBAL APPEND PROPERTY BRINDLE_ORDERED ${target})
  list(JOIN requires " " requires)
  list(JOIN packages " " packages)
  set_property(GLOBAL APPEND_STRING PROPERTY BRINDLE_COMPONENTS_TEXT
               "set(_Brindle_${component}_requires ${requires})\nset(_Brindle_${component}_links ${packages})\n")
endfunction()

# Writes and installs the package's config, its component table and its version file.
function(brindle_package)
  if(EMSCRIPTEN)
    return()
  endif()
  get_property(installed GLOBAL PROPERTY BRINDLE_INSTALLED_TARGETS)
  foreach(target IN LISTS installed)
    _brindle_order(${target})
  endforeach()
  get_property(ordered GLOBAL PROPERTY BRINDLE_ORDERED)
  set(components)
  foreach(target IN LISTS ordered)
    get_property(component GLOBAL PROPERTY BRINDLE_COMPONENT_OF_${target})
    list(APPEND components ${component})
  endforeach()
  list(JOIN components " " components)
  get_property(text GLOBAL PROPERTY BRINDLE_COMPONENTS_TEXT)
  set(out "${PROJECT_BINARY_DIR}/brindle-package")
  file(WRITE "${out}/BrindleComponents.cmake.new"
       "# Every component, each after those it needs, with what it needs.\n"
       "set(_Brindle_components ${components})\n${text}")
  # Rewritten only when it changed, so a reconfigure does not make the consumer test reinstall.
  file(COPY_FILE "${out}/BrindleComponents.cmake.new" "${out}/BrindleComponents.cmake" ONLY_IF_DIFFERENT)
  configure_package_config_file("${PROJECT_SOURCE_DIR}/cmake/BrindleConfig.cmake.in"
                                "${out}/BrindleConfig.cmake" INSTALL_DESTINATION "${BRINDLE_INSTALL_CMAKEDIR}")
  # Before 1.0 every minor release may break its users (semantic versioning), so 0.2 accepts
  # 0.2.x only; from 1.0 on a major release is the break.
  if(PROJECT_VERSION_MAJOR EQUAL 0)
    set(compatibility SameMinorVersion)
  else()
    set(compatibility SameMajorVersion)
  endif()
  write_basic_package_version_file("${out}/BrindleConfigVersion.cmake" VERSION ${PROJECT_VERSION}
                                   COMPATIBILITY ${compatibility})
  install(FILES "${out}/BrindleConfig.cmake" "${out}/BrindleConfigVersion.cmake" "${out}/BrindleComponents.cmake"
                "${PROJECT_SOURCE_DIR}/cmake/BrindleDependencies.cmake"
          DESTINATION "${BRINDLE_INSTALL_CMAKEDIR}")
endfunction()
