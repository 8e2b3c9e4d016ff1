# Logs: the human-readable, XML and JUnit formats at several thresholds, and their sinks.
golden(log_hrf_all log_basic ARGS --log_level=all --report_level=no)
golden(log_hrf_unit_scope log_basic ARGS --log_level=unit_scope --report_level=no)
golden(log_hrf_message log_basic ARGS --log_level=message --report_level=no)
golden(log_hrf_error log_basic ARGS --report_level=no)
golden(log_hrf_fatal log_basic ARGS --log_level=fatal_error --report_level=no)
golden(log_hrf_nothing log_basic ARGS --log_level=nothing --report_level=no)
# Colour left unset: escapes only on a standard stream that is a terminal.
golden(log_hrf_color log_basic COLOR_UNSET ARGS --report_level=no)
golden(log_hrf_color_tty log_basic COLOR_UNSET PTY both ARGS --report_level=no)
golden(log_hrf_color_file log_basic COLOR_UNSET ARGS --report_level=no --log_sink=log.txt FILES log.txt)
# Colour left unset follows NO_COLOR (non-empty) and TERM=dumb; an explicit setting wins.
golden(log_hrf_no_color_env log_basic ARGS --report_level=no ENV NO_COLOR=1)
golden(log_hrf_no_color_tty log_basic PTY both ARGS --report_level=no ENV NO_COLOR=1)
golden(log_hrf_term_dumb log_basic ARGS --report_level=no ENV TERM=dumb)
golden(log_hrf_no_color_empty log_basic ARGS --report_level=no ENV NO_COLOR=)
golden(log_hrf_color_over_no_color log_basic ARGS --report_level=no --color_output=yes ENV NO_COLOR=1)
golden(log_hrf_color_env_over_term log_basic ARGS --report_level=no ENV TERM=dumb VEXIL_TEST_COLOR_OUTPUT=yes)
golden(log_hrf_abort log_abort ARGS --log_level=message --report_level=no)
golden(log_xml_all log_basic ARGS --log_format=XML --log_level=all --report_level=no)
golden(log_xml_unit_scope log_basic ARGS --log_format=XML --log_level=unit_scope --report_level=no)
golden(log_xml_error log_basic ARGS --output_format=XML --report_level=no)
golden(log_junit_basic log_basic ARGS --logger=JUNIT,error,junit.xml --report_level=no FILES junit.xml)
golden(log_junit_passed log_passed ARGS --logger=JUNIT,error,junit.xml --report_level=no FILES junit.xml)
golden(log_junit_outside log_passed ARGS --logger=JUNIT,message,junit.xml --report_level=no FILES junit.xml)
golden(log_junit_default_name log_passed ARGS --logger=JUNIT --report_level=no FILES Master_Test_Suite.xml)
golden(log_junit_abort log_abort ARGS --logger=JUNIT,error,junit.xml --report_level=no FILES junit.xml)
golden(log_junit_no_test log_init_fail ARGS --logger=JUNIT,error,junit.xml --report_level=no FILES junit.xml)
golden(log_junit_suites log_suites ARGS --logger=JUNIT,error,junit.xml --report_level=no FILES junit.xml)
golden(log_junit_build_info log_passed ARGS --logger=JUNIT,error,junit.xml --build_info=yes --report_level=no)
# The time format of the JUnit document, called from a test module through the shared library.
golden(log_junit_time log_junit_time ARGS --log_level=all)
# Sinks
golden(log_sinks_three log_basic ARGS --logger=HRF,all:XML,warning,out.xml:JUNIT,,junit.xml --report_level=no FILES out.xml)
golden(log_sinks_stderr log_basic ARGS --log_sink=stderr --report_level=no)
golden(log_sinks_unwritable log_basic ARGS --log_sink=no/such/dir/log.txt --report_level=no)
golden(log_sinks_report_file log_passed ARGS --log_level=nothing --report_sink=report.txt --report_level=short FILES report.txt)
golden(log_sinks_report_stdout log_passed ARGS --log_level=nothing --report_sink=stdout --report_level=short)

# Every JUnit document above: well-formed, valid against the schema (extended by
# the testcase attribute "assertions"), and read by junitparser as expected.
set(VEXIL_LOG_JUNIT_CASES log_junit_basic log_junit_passed log_junit_outside log_junit_default_name
  log_junit_build_info log_junit_abort log_junit_suites log_junit_no_test log_sinks_three)
foreach(c IN LISTS VEXIL_LOG_JUNIT_CASES)
  set_tests_properties(golden.${c} PROPERTIES FIXTURES_SETUP log_junit_documents)
endforeach()
add_test(NAME golden.log_junit_documents
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/check_junit.py
  --workdirs ${CMAKE_CURRENT_BINARY_DIR}/work --schema ${CMAKE_CURRENT_SOURCE_DIR}/junit-10-ext.xsd)
set_tests_properties(golden.log_junit_documents PROPERTIES FIXTURES_REQUIRED log_junit_documents)
