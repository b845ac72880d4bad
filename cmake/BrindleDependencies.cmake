# How the installed package finds again what its targets link from outside: one entry per
# imported target a component may link. Read by the package's config when a component is asked
# for, and by the build, which refuses to install a target linking anything not listed here (a
# consumer would otherwise meet an unknown target at its own link step, far from the cause).
set(_Brindle_known_links
    nlohmann_json::nlohmann_json cereal::cereal Threads::Threads OpenGL::OpenGL OpenGL::EGL glfw
    OpenAL::OpenAL PkgConfig::BULLET box2d::box2d)

# A macro, not a function: find_dependency returns from the including config file when a
# dependency is missing, which is how the package reports itself not found.
macro(_brindle_find_dependency link)
  if("${link}" STREQUAL "nlohmann_json::nlohmann_json")
    find_dependency(nlohmann_json 3.10)
  elseif("${link}" STREQUAL "cereal::cereal")
    find_dependency(cereal)
  elseif("${link}" STREQUAL "Threads::Threads")
    find_dependency(Threads)
  elseif("${link}" MATCHES "^OpenGL::")
    find_dependency(OpenGL COMPONENTS OpenGL EGL)
  elseif("${link}" STREQUAL "glfw")
    find_dependency(glfw3 3.3)
  elseif("${link}" STREQUAL "OpenAL::OpenAL")
    find_dependency(OpenAL)
  elseif("${link}" STREQUAL "PkgConfig::BULLET")
    # Bullet's own CMake config on Debian is broken; its pkg-config file is not.
    if(NOT TARGET PkgConfig::BULLET)
      find_dependency(PkgConfig)
      pkg_check_modules(BULLET QUIET IMPORTED_TARGET bullet)
      if(NOT BULLET_FOUND)
        set(${CMAKE_FIND_PACKAGE_NAME}_NOT_FOUND_MESSAGE
            "${CMAKE_FIND_PACKAGE_NAME} could not be found because dependency Bullet (pkg-config module \"bullet\") could not be found.")
        set(${CMAKE_FIND_PACKAGE_NAME}_FOUND False)
        return()
      endif()
    endif()
  elseif("${link}" STREQUAL "box2d::box2d")
    find_dependency(box2d 2.4)
  endif()
endmacro()
