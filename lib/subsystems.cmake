# The library's subsystems and whom each may use.
brindle_subsystem(utilities Utilities DEPS engine_runtime)
brindle_subsystem(interpolation Interpolation DEPS engine_runtime brindle_utilities)
brindle_subsystem(pools Pools DEPS engine_runtime)
brindle_subsystem(controls Controls DEPS engine_runtime brindle_utilities brindle_extensions)
brindle_subsystem(ui UI DEPS engine_runtime brindle_pools)
brindle_subsystem(curves Curves DEPS engine_runtime)
brindle_subsystem(automaton Automaton lib/automaton/pushdown DEPS engine_runtime)
brindle_subsystem(levels LevelManagement DEPS engine_runtime brindle_pools brindle_utilities)
brindle_subsystem(shake Shake DEPS engine_runtime)
# Subsystems that move rigid bodies need the physics of the native builds.
if(WORDRACE_NATIVE_LIBRARIES)
  brindle_subsystem(miscellaneous Miscellaneous DEPS engine_runtime engine_physics)
endif()
brindle_subsystem(extensions Extensions DEPS engine_runtime)
if(WORDRACE_NATIVE_LIBRARIES)
  # The rigid-body extensions, in a target of their own so the camera ones stay in every build.
  wordrace_module(NAME brindle_extensions_physics ALIAS Brindle::ExtensionsPhysics DIRS lib/extensions/physics
                  DEPS engine_runtime engine_physics)
  target_link_libraries(brindle INTERFACE brindle_extensions_physics)
  brindle_install(brindle_extensions_physics)
  # The touch controls that move rigid bodies.
  wordrace_module(NAME brindle_controls_physics ALIAS Brindle::ControlsPhysics DIRS lib/controls/physics
                  DEPS engine_runtime engine_physics brindle_controls brindle_extensions)
  target_link_libraries(brindle INTERFACE brindle_controls_physics)
  brindle_install(brindle_controls_physics)
  brindle_subsystem(experimental Experimental DEPS engine_runtime engine_physics brindle_controls brindle_extensions
                    brindle_extensions_physics)
endif()
