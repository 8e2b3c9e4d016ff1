# The GoogleMock add-on (Vexil::gmock) against the GoogleMock of the machine.
# Only where the add-on is built: the core's build and tests need no
# GoogleMock. Its modules are gmock/*.cpp, outside the glob of modules/ (which
# links the library alone); their expected files are in expected/gmock/.
if(NOT TARGET vexil_gmock)
  return()
endif()

file(GLOB VEXIL_GOLDEN_GMOCK_MODULES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/gmock/*.cpp)
foreach(src IN LISTS VEXIL_GOLDEN_GMOCK_MODULES)
  get_filename_component(name ${src} NAME_WE)
  if(TARGET gm_${name})
    message(FATAL_ERROR "two golden modules are named ${name}")
  endif()
  set(VEXIL_GOLDEN_SUBSYSTEM_${name} gmock)
  add_executable(gm_${name} ${src})
  target_link_libraries(gm_${name} PRIVATE vexil_gmock)
  # As strict users compile: the add-on's header and macros must stay clean.
  target_compile_options(gm_${name} PRIVATE ${VEXIL_WARNINGS}
    -Wpedantic -Wold-style-cast -Wshadow -Wconversion -Wsign-conversion)
endforeach()

# Each failure kind, satisfied expectations and passing matchers counted.
set(VEXIL_GMOCK_REPORT --report_level=detailed --report_sink=stdout)
golden(gmock_failures gmock_failures ARGS ${VEXIL_GMOCK_REPORT})
golden(gmock_failures_success gmock_failures ARGS --run_test=passing --log_level=success --report_level=no)
