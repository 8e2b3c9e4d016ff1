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
  set(VEXIL_GOLDEN_SOURCE_DIR_${name} ${CMAKE_CURRENT_SOURCE_DIR}/gmock)
  add_executable(gm_${name} ${src})
  target_link_libraries(gm_${name} PRIVATE vexil_gmock)
  # As strict users compile: the add-on's header and macros must stay clean.
  target_compile_options(gm_${name} PRIVATE ${VEXIL_WARNINGS}
    -Wpedantic -Wold-style-cast -Wshadow -Wconversion -Wsign-conversion)
endforeach()

# The user guide's example, built as the guide builds it (file names as
# given on the command line): its output is the guide's.
set(VEXIL_GOLDEN_SUBSYSTEM_gmock_guide_example gmock)
add_executable(gm_gmock_guide_example ${PROJECT_SOURCE_DIR}/docs/snippets/gmock/mocks.cpp)
target_link_libraries(gm_gmock_guide_example PRIVATE vexil_gmock)
target_compile_options(gm_gmock_guide_example PRIVATE ${VEXIL_WARNINGS}
  "-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/docs/snippets/gmock/=")
golden(gmock_guide_example gmock_guide_example)

# Each failure kind, satisfied expectations and passing matchers counted.
set(VEXIL_GMOCK_REPORT --report_level=detailed --report_sink=stdout)
golden(gmock_failures gmock_failures ARGS ${VEXIL_GMOCK_REPORT})
golden(gmock_failures_success gmock_failures ARGS --run_test=passing --log_level=success --report_level=no)
golden(gmock_matchers gmock_matchers ARGS --log_level=warning ${VEXIL_GMOCK_REPORT})
golden(gmock_matchers_success gmock_matchers ARGS --run_test=passing --log_level=success --report_level=no)
# A verification inside a check counts a mock's satisfied expectations.
golden(gmock_verify_counted gmock_verify_counted ARGS --report_level=short --report_sink=stdout)

# The JUnit document of a failing mock case.
golden(gmock_junit gmock_junit ARGS --logger=JUNIT,error,junit.xml --report_level=no FILES junit.xml)

# Threads: a worker's failures in its case; nine threads at once counted
# exactly; mocks that outlive their case, and the run.
golden(gmock_threads_worker gmock_threads ARGS --run_test=worker ${VEXIL_GMOCK_REPORT})
golden(gmock_threads_counts gmock_threads ARGS --run_test=workers ${VEXIL_GMOCK_REPORT}
  --logger=HRF,error,log.txt:JUNIT,error,junit.xml)
golden(gmock_threads_outlives gmock_threads ARGS --run_test=outlives ${VEXIL_GMOCK_REPORT})
# A mock never deleted: no message and no exit status of GoogleTest's at exit.
# (The leak is the case's point: LeakSanitizer is told.)
golden(gmock_threads_leak gmock_threads ARGS --run_test=leak ENV LSAN_OPTIONS=detect_leaks=0)
find_package(Threads REQUIRED)
target_link_libraries(gm_gmock_threads PRIVATE Threads::Threads)
add_test(NAME golden.gmock_threads_repeated
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/gmock/check_gmock_threads.py
  --module $<TARGET_FILE:gm_gmock_threads> --report ${VEXIL_GOLDEN_EXPECTED}/gmock/gmock_threads_counts.out
  --workdir ${CMAKE_CURRENT_BINARY_DIR}/work/gmock_threads_repeated --runs 20 --jobs 4)
set_tests_properties(golden.gmock_threads_worker golden.gmock_threads_counts golden.gmock_threads_outlives
  golden.gmock_threads_repeated PROPERTIES LABELS threads)
# scripts/run_tsan.sh builds gm_threads and runs the label threads: this module comes along.
add_dependencies(gm_threads gm_gmock_threads)

set(VEXIL_GMOCK_JUNIT_CASES gmock_junit gmock_threads_counts)
foreach(c IN LISTS VEXIL_GMOCK_JUNIT_CASES)
  set_tests_properties(golden.${c} PROPERTIES FIXTURES_SETUP gmock_junit_documents)
endforeach()
add_test(NAME golden.gmock_junit_documents
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/gmock/check_gmock_junit.py
  --workdirs ${CMAKE_CURRENT_BINARY_DIR}/work --schema ${CMAKE_CURRENT_SOURCE_DIR}/junit-10-ext.xsd)
set_tests_properties(golden.gmock_junit_documents PROPERTIES FIXTURES_REQUIRED gmock_junit_documents)
