# Faults raised in every place test code runs: the exit code, the log, the report
# and the JUnit document must survive each and tell what happened.
set(_fault_saved_runner ${VEXIL_GOLDEN_RUNNER})
set(VEXIL_GOLDEN_RUNNER ${CMAKE_CURRENT_SOURCE_DIR}/fault_run.py)

set(VEXIL_FAULT_ARGS --logger=HRF,unit_scope:JUNIT,error,junit.xml)
set(VEXIL_FAULT_PLACES body setup teardown global observer init precondition)
set(VEXIL_FAULT_KINDS exception null_read div_zero abort overflow timeout)
# The whole JUnit document is compared for these; the checker below covers the rest.
set(VEXIL_FAULT_WITH_DOCUMENT body_null_read precondition_exception init_exception)
set(VEXIL_FAULT_CASES)
foreach(place IN LISTS VEXIL_FAULT_PLACES)
  foreach(fault IN LISTS VEXIL_FAULT_KINDS)
    set(files)
    if("${place}_${fault}" IN_LIST VEXIL_FAULT_WITH_DOCUMENT)
      set(files FILES junit.xml)
    endif()
    golden(fault_${place}_${fault} fault_matrix ARGS ${VEXIL_FAULT_ARGS} -- ${place} ${fault} ${files})
    list(APPEND VEXIL_FAULT_CASES fault_${place}_${fault})
  endforeach()
endforeach()

# Runs cut short or disturbed (see fault_matrix.cpp); <place>:<fault>.
set(VEXIL_FAULT_DISTURBED
  body:sigterm body:sigint body:sighup body:sigkill body:exit body:quick_exit
  body:alarm_cancel body:ignore_alarm body:block_alarm body:block_segv
  body:what_throws body:what_faults body:what_null body:no_throw_checks body:fork_exit body:close_fds
  global_dtor:exception stdout:broken_pipe)
foreach(pf IN LISTS VEXIL_FAULT_DISTURBED)
  string(REPLACE ":" ";" pf ${pf})
  list(GET pf 0 place)
  list(GET pf 1 fault)
  golden(fault_${place}_${fault} fault_matrix ARGS ${VEXIL_FAULT_ARGS} -- ${place} ${fault})
  list(APPEND VEXIL_FAULT_CASES fault_${place}_${fault})
endforeach()
# Memory exhausted and held by a case: the run stops there, its documents complete.
golden(fault_memory_exhausted memory_exhausted ARGS ${VEXIL_FAULT_ARGS})
list(APPEND VEXIL_FAULT_CASES fault_memory_exhausted)
# Standard output closed when the module starts: the JUnit file must not take its place.
golden(fault_stdout_closed fault_matrix CLOSE_STDOUT ARGS ${VEXIL_FAULT_ARGS} -- body none)
list(APPEND VEXIL_FAULT_CASES fault_stdout_closed)

set(VEXIL_GOLDEN_RUNNER ${_fault_saved_runner})

# Every JUnit document of the matrix: well-formed, valid, and read as expected.
foreach(c IN LISTS VEXIL_FAULT_CASES)
  set_tests_properties(golden.${c} PROPERTIES FIXTURES_SETUP fault_junit_documents)
endforeach()
add_test(NAME golden.fault_junit_documents
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/fault_check_junit.py
  --workdirs ${CMAKE_CURRENT_BINARY_DIR}/work --schema ${CMAKE_CURRENT_SOURCE_DIR}/junit-10-ext.xsd)
set_tests_properties(golden.fault_junit_documents PROPERTIES FIXTURES_REQUIRED fault_junit_documents)

# Edges: a huge exception message, a test that leaves the log and report streams
# in hexadecimal, 1,000 nested suites, 100,000 test cases, sinks that cannot be written.
golden(fault_long_message fault_extremes ARGS --logger=HRF,error:JUNIT,error,junit.xml -- long_message)
golden(fault_flags fault_extremes ARGS --log_level=unit_scope --report_level=short -- flags)
golden(fault_nested fault_extremes ARGS --report_level=short --logger=HRF,error:JUNIT,error,junit.xml -- nested)
golden(fault_many fault_extremes ARGS --report_level=short --logger=HRF,error:JUNIT,error,junit.xml -- many)
golden(fault_sink_missing_dir fault_extremes ARGS --report_level=detailed --report_sink=/nonexistent/dir/report.txt
  --logger=HRF,all,/nonexistent/dir/log.txt:XML,all,/nonexistent/dir/log.xml:JUNIT,all,/nonexistent/dir/junit.xml -- failing)
golden(fault_sink_full fault_extremes ARGS --report_level=detailed --report_sink=/dev/full
  --logger=HRF,all,/dev/full:XML,all,/dev/full:JUNIT,all,/dev/full -- failing)
foreach(c IN ITEMS fault_long_message fault_nested fault_many)
  set_tests_properties(golden.${c} PROPERTIES FIXTURES_SETUP fault_junit_documents)
endforeach()

# A forked child that calls exit() writes nothing the parent had buffered: the XML log holds each entry once.
golden(fault_fork_exit_xml fault_matrix ARGS --report_level=no --logger=XML,unit_scope,log.xml
  -- body fork_exit FILES log.xml)

# A test that closes descriptors it does not own and opens a file of its own:
# the XML log goes on in its file, the test's file holds only what the test wrote.
golden(fault_close_fds_xml fault_matrix ARGS --report_level=no --logger=XML,unit_scope,log.xml
  -- body close_fds FILES log.xml own.txt)

# Sinks CI can trust: a failed write turns a success into 200; one file named by two sinks is refused.
golden(fault_sink_write_error fault_matrix ARGS --logger=HRF,error:JUNIT,error,/dev/full -- body none)
golden(fault_sink_named_twice fault_matrix ARGS --logger=XML,all,same.xml:JUNIT,all,same.xml -- body none)

# Processes started together with the default JUnit name each claim a file of their own.
add_test(NAME golden.parallel_default_junit_names
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/check_parallel_junit.py
  --module $<TARGET_FILE:gm_fault_matrix> --workdir ${CMAKE_CURRENT_BINARY_DIR}/work/parallel_default_junit_names)

# An exception thrown with VEXIL_THROW_EXCEPTION names its throw location and function in the log.
golden(throw_location throw_location)
