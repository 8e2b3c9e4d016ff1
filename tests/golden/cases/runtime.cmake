# Runtime configuration: help, usage and version output, input errors,
# foreign tokens, the end-of-parameters marker and environment variables.
if(CMAKE_SCRIPT_MODE_FILE)
  # Script mode: checks the version text of EXE. Compiler and standard library
  # texts are build-time values, so only their line form is checked.
  execute_process(COMMAND ${EXE} --version RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
    message(FATAL_ERROR "--version: result ${rc}, stdout '${out}'")
  endif()
  string(REPLACE "." "\\." v "${VERSION}")
  set(re "^Vexil\\.Test module in executable 'gm_rt_module'\n")
  string(APPEND re "Compiled from Vexil version ${v} with dynamic linking to Vexil\\.Test\n")
  string(APPEND re "- Compiler: [^\n]+\n- Platform: ${PLATFORM}\n- STL     : [^\n]+\n$")
  if(NOT err MATCHES "${re}")
    message(FATAL_ERROR "unexpected version text:\n${err}")
  endif()
  return()
endif()

# Parsing, help and usage are tested on exactly the command lines below.
set(VEXIL_GOLDEN_COLOR_DEFAULT)

golden(rt_help_plain rt_module ARGS --help ENV VEXIL_TEST_COLOR_OUTPUT=no)
golden(rt_help_color rt_module ARGS --help)
golden(rt_help_color_tty rt_module PTY stderr ARGS --help)
golden(rt_help_rand rt_module ARGS --help=rand --no_color_output)
golden(rt_usage rt_module ARGS -?)
golden(rt_usage_plain rt_module ARGS -? --help -x no)

golden(rt_err_ambiguous rt_module ARGS --log=XML)
golden(rt_err_suggest rt_module ARGS --z)
golden(rt_err_unrecognized rt_module ARGS --foo --no_color_output)
golden(rt_err_help_unknown rt_module ARGS --help=xyz)
golden(rt_err_enum rt_module ARGS --log_level=verbose)
golden(rt_err_bool rt_module ARGS --show_progress=maybe)
golden(rt_err_number rt_module ARGS --random=12x)
golden(rt_err_negated rt_module ARGS --no_log_level=all)
golden(rt_err_negated_value rt_module ARGS --no_color_output=yes)
golden(rt_err_separator rt_module ARGS -l=all)
golden(rt_err_version_separator rt_module ARGS --version=yes)
golden(rt_err_missing rt_module ARGS --log_level=)
golden(rt_err_duplicate rt_module ARGS --log_level=all --log_level=error)
golden(rt_err_format rt_module ARGS ---)

golden(rt_foreign rt_module ARGS foo --no_color_output -- --log_level=all bar)
golden(rt_end_marker rt_module ARGS --no_color_output -- --random=x -?)

golden(rt_env_report_none rt_module ENV VEXIL_TEST_REPORT_LEVEL=no VEXIL_TEST_COLOR_OUTPUT=no)
golden(rt_env_cmdline_wins rt_module ARGS --report_level=confirm ENV VEXIL_TEST_REPORT_LEVEL=no VEXIL_TEST_COLOR_OUTPUT=0)
golden(rt_env_bad_number rt_module ENV "VEXIL_TEST_RANDOM=12 ")
golden(rt_env_missing rt_module ENV VEXIL_TEST_LOG_LEVEL=)

add_test(NAME golden.rt_version
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:gm_rt_module> -DVERSION=${PROJECT_VERSION}
    -DPLATFORM=${CMAKE_SYSTEM_NAME} -P ${CMAKE_CURRENT_LIST_FILE})

# Malformed input gets an error, the same from the command line and the environment.
golden(rt_err_logger_fields rt_module ARGS --logger=JUNIT,all,out,put.xml)
golden(rt_err_logger_env_separators rt_module ENV VEXIL_TEST_LOGGER=::)
