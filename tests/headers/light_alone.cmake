# Script mode: compiles <vexil/test/light.hpp> alone with COMPILER and the
# strict warnings (and USES, the sources using it, if given), then lists the
# headers it pulls in: none of the standard library's heavy ones may be among them.
set(flags -std=c++17 -fsyntax-only -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wold-style-cast -Werror
  -I${INCLUDE} -I${GENERATED})
file(WRITE ${WORK}/light_alone.cpp "#include <vexil/test/light.hpp>\n")
execute_process(COMMAND ${COMPILER} ${flags} ${WORK}/light_alone.cpp RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${COMPILER}: light.hpp does not compile alone:\n${err}")
endif()
# Sources using it (USES, separated by |), compiled the same way.
string(REPLACE "|" ";" uses "${USES}")
foreach(use IN LISTS uses)
  execute_process(COMMAND ${COMPILER} ${flags} ${use} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${COMPILER}: ${use} does not compile with the strict warnings:\n${err}")
  endif()
endforeach()
execute_process(COMMAND ${COMPILER} -std=c++17 -M -I${INCLUDE} -I${GENERATED} ${WORK}/light_alone.cpp
  RESULT_VARIABLE rc OUTPUT_VARIABLE deps ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${COMPILER} -M failed:\n${err}")
endif()
# With libstdc++ not even <iosfwd> (its <cwchar> costs more than the rest),
# <cstddef> or <cstdint>: its configuration gives std::size_t.
foreach(heavy string ostream istream sstream memory vector type_traits utility tuple exception iterator
    string_view functional algorithm iosfwd cwchar cstddef cstdint)
  if(deps MATCHES "/${heavy}[ \\\\\n]" OR deps MATCHES "/${heavy}$")
    message(FATAL_ERROR "light.hpp includes <${heavy}> (${COMPILER})")
  endif()
endforeach()
