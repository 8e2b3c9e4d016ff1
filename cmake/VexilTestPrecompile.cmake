# vexil_test_precompile_headers(target [REUSE_FROM other])
#
# Builds <vexil/test/unit_test.hpp> once as a precompiled header for the test
# module `target` and puts it ahead of each of its sources (CMake's
# target_precompile_headers), so that a source no longer parses the framework's
# headers itself. Worth it for modules of many small sources.
#
# With REUSE_FROM, `target` uses the precompiled header of `other` (a target
# given this function without REUSE_FROM) instead of building one of its own;
# the two must be compiled with the same options, definitions and standard.
#
# Every source of the target then sees the whole umbrella header, whether it
# includes it or not. A source that defines VEXIL_TEST_MODULE before its
# include still gets its main. To leave a source out:
#   set_source_files_properties(f.cpp PROPERTIES SKIP_PRECOMPILE_HEADERS ON)

function(vexil_test_precompile_headers target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "REUSE_FROM" "")
  if(arg_UNPARSED_ARGUMENTS OR arg_KEYWORDS_MISSING_VALUES)
    message(FATAL_ERROR "vexil_test_precompile_headers(${target}): unexpected arguments "
      "'${arg_UNPARSED_ARGUMENTS}${arg_KEYWORDS_MISSING_VALUES}'; the form is "
      "vexil_test_precompile_headers(target [REUSE_FROM other])")
  endif()
  if(NOT TARGET ${target})
    message(FATAL_ERROR "vexil_test_precompile_headers: no target '${target}'")
  endif()
  if(CMAKE_VERSION VERSION_LESS 3.16)
    message(FATAL_ERROR "vexil_test_precompile_headers needs CMake 3.16 or later (this is ${CMAKE_VERSION})")
  endif()
  if(arg_REUSE_FROM)
    if(NOT TARGET ${arg_REUSE_FROM})
      message(FATAL_ERROR "vexil_test_precompile_headers(${target}): no target '${arg_REUSE_FROM}' to reuse from")
    endif()
    target_precompile_headers(${target} REUSE_FROM ${arg_REUSE_FROM})
  else()
    target_precompile_headers(${target} PRIVATE <vexil/test/unit_test.hpp>)
  endif()
endfunction()
