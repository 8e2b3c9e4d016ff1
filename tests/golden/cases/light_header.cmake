# The light header: the same module source built with <vexil/test/light.hpp>
# (gm_light_checks) and with the umbrella prints the same text in every format;
# one module mixing both headers across its sources, and both in one source.
set(light_modules ${CMAKE_CURRENT_SOURCE_DIR}/modules/test_tools)
target_sources(gm_light_checks PRIVATE ${light_modules}/light_support/point.cpp)
add_executable(gm_light_checks_umbrella ${light_modules}/light_checks.cpp ${light_modules}/light_support/point.cpp)
target_compile_definitions(gm_light_checks_umbrella PRIVATE VEXIL_GOLDEN_UMBRELLA)
target_link_libraries(gm_light_checks_umbrella PRIVATE vexil_test)
target_compile_options(gm_light_checks_umbrella PRIVATE ${VEXIL_WARNINGS})
# A light source compiles the way strict users compile theirs.
target_compile_options(gm_light_checks PRIVATE -Wpedantic -Wold-style-cast -Wshadow -Wconversion)

target_sources(gm_light_mix PRIVATE ${light_modules}/light_mix/umbrella_part.cpp
  ${light_modules}/light_mix/both_part.cpp)

function(light_same name)
  cmake_parse_arguments(L "" "" "ARGS;FILES" ${ARGN})
  set(files)
  foreach(f IN LISTS L_FILES)
    list(APPEND files --file ${f})
  endforeach()
  add_test(NAME golden.light_same_${name}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/check_light_same.py
      --light $<TARGET_FILE:gm_light_checks> --umbrella $<TARGET_FILE:gm_light_checks_umbrella> ${files}
      -- ${L_ARGS})
endfunction()

light_same(hrf)
light_same(hrf_all ARGS --log_level=all --report_level=detailed)
light_same(hrf_pass ARGS --run_test=pass --log_level=all)
light_same(hrf_warnings ARGS --run_test=levels --log_level=warning)
light_same(xml ARGS --log_format=XML --log_level=all --report_format=XML --report_level=detailed)
light_same(junit ARGS --logger=JUNIT,all,junit.xml --report_level=no FILES junit.xml)
light_same(list ARGS --list_content)

golden(light_mix light_mix ARGS --log_level=all --report_level=short)
golden(light_mix_labels light_mix ARGS --list_labels)
