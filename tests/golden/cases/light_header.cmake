# The light header: the same module source built with <vexil/test/light.hpp>
# (gm_<m>) and with the umbrella (gm_<m>_umbrella) prints the same text in
# every format; one module mixing both headers across its sources, and both
# in one source.
set(light_modules ${CMAKE_CURRENT_SOURCE_DIR}/modules/test_tools)
foreach(m IN ITEMS light_checks light_expressions)
  target_sources(gm_${m} PRIVATE ${light_modules}/light_support/point.cpp)
  add_executable(gm_${m}_umbrella ${light_modules}/${m}.cpp ${light_modules}/light_support/point.cpp)
  target_compile_definitions(gm_${m}_umbrella PRIVATE VEXIL_GOLDEN_UMBRELLA)
  target_link_libraries(gm_${m}_umbrella PRIVATE vexil_test)
  target_compile_options(gm_${m}_umbrella PRIVATE ${VEXIL_WARNINGS})
  # A light source compiles the way strict users compile theirs.
  target_compile_options(gm_${m} PRIVATE -Wpedantic -Wold-style-cast -Wshadow -Wconversion)
endforeach()

target_sources(gm_light_mix PRIVATE ${light_modules}/light_mix/umbrella_part.cpp
  ${light_modules}/light_mix/both_part.cpp)

# light_same(<name> [MODULE m] [ARGS ...] [FILES ...]): golden.light_same_<name>.
function(light_same name)
  cmake_parse_arguments(L "" "MODULE" "ARGS;FILES" ${ARGN})
  if(NOT L_MODULE)
    set(L_MODULE light_checks)
  endif()
  set(files)
  foreach(f IN LISTS L_FILES)
    list(APPEND files --file ${f})
  endforeach()
  add_test(NAME golden.light_same_${name}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/check_light_same.py
      --light $<TARGET_FILE:gm_${L_MODULE}> --umbrella $<TARGET_FILE:gm_${L_MODULE}_umbrella> ${files}
      -- ${L_ARGS})
endfunction()

light_same(hrf)
light_same(hrf_all ARGS --log_level=all --report_level=detailed)
light_same(hrf_pass ARGS --run_test=pass --log_level=all)
light_same(hrf_warnings ARGS --run_test=levels --log_level=warning)
light_same(xml ARGS --log_format=XML --log_level=all --report_format=XML --report_level=detailed)
light_same(junit ARGS --logger=JUNIT,all,junit.xml --report_level=no FILES junit.xml)
light_same(list ARGS --list_content)

# VEXIL_TEST, its modifiers and the composites printed from the light header.
light_same(expr_hrf MODULE light_expressions ARGS --log_level=warning)
light_same(expr_hrf_all MODULE light_expressions ARGS --log_level=all --report_level=detailed)
light_same(expr_xml MODULE light_expressions
  ARGS --log_format=XML --log_level=all --report_format=XML --report_level=detailed)
light_same(expr_junit MODULE light_expressions ARGS --logger=JUNIT,all,junit.xml --report_level=no FILES junit.xml)
golden(light_expressions light_expressions ARGS --log_level=warning)

golden(light_mix light_mix ARGS --log_level=all --report_level=short)
golden(light_mix_labels light_mix ARGS --list_labels)
