# Script mode: compiles SOURCE with COMPILER and -DVEXIL_CF_<FORM> (and
# -DVEXIL_CF_<VARIANT> when VARIANT is given). EXPECT=fail
# passes only when the compilation fails and the compiler's output holds
# MESSAGE; EXPECT=pass only when it succeeds without a diagnostic.
set(variant)
if(VARIANT)
  set(variant -DVEXIL_CF_${VARIANT})
endif()
execute_process(COMMAND ${COMPILER} -std=c++17 -fsyntax-only -Wall -Wextra -Werror
    -I${INCLUDE} -I${GENERATED} -DVEXIL_CF_${FORM} ${variant} ${SOURCE}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(text "${out}${err}")
if(EXPECT STREQUAL "fail")
  if(rc EQUAL 0)
    message(FATAL_ERROR "${FORM} compiled with ${COMPILER}; it must be refused")
  endif()
  string(FIND "${text}" "${MESSAGE}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${FORM} was refused by ${COMPILER} without the message\n  ${MESSAGE}\n${text}")
  endif()
else()
  if(NOT rc EQUAL 0 OR NOT text STREQUAL "")
    message(FATAL_ERROR "${FORM} does not compile cleanly with ${COMPILER} (${rc}):\n${text}")
  endif()
endif()
