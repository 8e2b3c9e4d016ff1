# Assertion sentences at every level, passing and failing; REQUIRE stopping the
# case; operands evaluated once; fixtures; template and data cases; CTest
# discovery of the example module.
if(CMAKE_SCRIPT_MODE_FILE)
  # Script mode: vexil_discover_tests registered every case of the example
  # module in EXAMPLES (its build directory), with the labels as CTest labels.
  function(listed out)
    execute_process(COMMAND ${CTEST} --test-dir ${EXAMPLES} -N -R "^example[.]" ${ARGN}
      RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "ctest -N ${ARGN} failed (${rc}): ${text}${err}")
    endif()
    string(REGEX MATCHALL "Test +#[0-9]+: [^\n]+" found "${text}")
    set(names)
    foreach(f IN LISTS found)
      string(REGEX REPLACE "^Test +#[0-9]+: " "" f "${f}")
      list(APPEND names "${f}")
    endforeach()
    set(${out} "${names}" PARENT_SCOPE)
  endfunction()
  function(expect what actual)
    set(expected ${ARGN})
    if(NOT "${actual}" STREQUAL "${expected}")
      message(FATAL_ERROR "${what}:\n  expected: ${expected}\n  actual:   ${actual}")
    endif()
  endfunction()

  listed(all)
  expect("all cases" "${all}"
    example.new_basket_is_empty
    example.basket_suite/adding_counts_items
    example.basket_suite/bad_counts_are_refused
    example.basket_suite/collections_compare_element_by_element
    example.basket_suite/runs_after_the_others
    example.numbers/prices_with_tax
    example.numbers/predicates_and_bits
    example.numbers/context_for_loops
    example.fixture_case
    example.stocked/every_case_gets_a_fresh_fixture
    example.stocked/so_changes_do_not_leak
    example.sizes<short>
    example.sizes<int>
    "example.sizes<long long>"
    example.squares/_0
    example.squares/_1
    example.squares/_2
    example.squares/_3
    example.printing_a_receipt
    "example.slow_inventory_check (Disabled)"
    example.build_configuration)
  listed(fast -L fast)
  expect("label fast" "${fast}" example.basket_suite/adding_counts_items example.basket_suite/bad_counts_are_refused)
  # A suite's labels reach its cases.
  listed(basket -L basket)
  expect("label basket" "${basket}"
    example.basket_suite/adding_counts_items
    example.basket_suite/bad_counts_are_refused
    example.basket_suite/collections_compare_element_by_element
    example.basket_suite/runs_after_the_others
    example.stocked/every_case_gets_a_fresh_fixture
    example.stocked/so_changes_do_not_leak)

  # Running by label runs those cases only, each through --run_test.
  execute_process(COMMAND ${CTEST} --test-dir ${EXAMPLES} -R "^example[.]" -L fast
    RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT text MATCHES "100% tests passed, 0 tests failed out of 2\n")
    message(FATAL_ERROR "ctest -L fast (${rc}):\n${text}${err}")
  endif()
  # A case disabled by its decorators is registered but does not run.
  execute_process(COMMAND ${CTEST} --test-dir ${EXAMPLES} -R "^example[.]" -L slow
    RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
  if(NOT text MATCHES "slow_inventory_check[^\n]*Disabled")
    message(FATAL_ERROR "ctest -L slow (${rc}):\n${text}${err}")
  endif()
  return()
endif()

if(TARGET example_tests)
  add_test(NAME tools.discover_example COMMAND ${CMAKE_COMMAND} -D CTEST=${CMAKE_CTEST_COMMAND}
    -D EXAMPLES=${PROJECT_BINARY_DIR}/examples -P ${CMAKE_CURRENT_LIST_FILE})
endif()

golden(tt_pass_all tt_checks ARGS --run_test=pass --log_level=all)
golden(tt_fail tt_checks ARGS --run_test=fail)
golden(tt_warn tt_checks ARGS --run_test=warn --log_level=warning)
golden(tt_require tt_checks ARGS --run_test=require)
golden(tt_once tt_checks ARGS --run_test=once)
golden(tt_fixtures tt_fixtures ARGS --log_level=message)
golden(tt_generated_list tt_generated ARGS --list_content)
golden(tt_generated_template tt_generated ARGS --run_test=sizes<long> --log_level=unit_scope)
golden(tt_generated_label tt_generated ARGS --run_test=@typed --log_level=unit_scope)
golden(tt_generated_data tt_generated ARGS --run_test=squares/_2)
golden(tt_generated_words tt_generated ARGS --run_test=words_case --log_level=all)
golden(tt_stream tt_checks ARGS --run_test=stream --log_level=message FILES saved.pattern)

# Each public setter, called inside a body, makes the next passed check take effect.
golden(shortcut_setters shortcut_setters)

# Values of standard and user types in failure messages, and the printers a user chooses.
golden(tt_printers tt_printers NUMBER_ADDRESSES ARGS --run_test=!ranges/nested_builtin_arrays)
# Fails while the printer decays the rows of a built-in array to pointers.
golden(tt_printers_nested_arrays tt_printers NUMBER_ADDRESSES ARGS --run_test=ranges/nested_builtin_arrays)
golden(tt_printers_warn tt_printers ARGS --run_test=checks/warning_level --log_level=warning)
golden(tt_print_custom tt_print_custom)
golden(tt_element_rules tt_element_rules)

# Datasets: zip, grid and join with two, three and five variables (case names,
# every variable in the failure context, counts), a fixture per sample, and a
# dataset that cannot be read failing the set-up with the case's name.
golden(tt_data_zip tt_data ARGS --run_test=zip --report_level=detailed)
golden(tt_data_grid tt_data ARGS --run_test=grid)
golden(tt_data_join tt_data ARGS --run_test=join)
golden(tt_data_fixture tt_data ARGS --run_test=with_fixture)
foreach(problem zip_sizes zip_nested_sizes zip_endless grid_endless join_endless endless_alone step_zero
    random_bounds)
  golden(tt_data_setup_${problem} tt_data_setup ARGS -- ${problem})
endforeach()
# Random datasets: the same values on every run, whatever the run's shuffle seed.
add_test(NAME golden.tt_data_random_runs
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/check_random_data.py
  --module $<TARGET_FILE:gm_tt_data> --workdir ${CMAKE_CURRENT_BINARY_DIR}/work/tt_data_random_runs)

# Modifiers of VEXIL_TEST: tolerance on each operator and level, per_element,
# lexicographic, and the tolerance decorator's default and its override.
golden(tt_mod_passing tt_modifiers ARGS --run_test=*/passing --log_level=success)
golden(tt_mod_tolerance tt_modifiers ARGS --run_test=tolerance --log_level=warning)
golden(tt_mod_collections tt_modifiers ARGS --run_test=per_element,lexicographic/failing)
golden(tt_mod_decorator tt_modifiers ARGS --run_test=decorated:undecorated)
# Fails while the decorator's default tolerance does not reach per_element comparisons.
golden(tt_mod_decorator_per_element tt_modifiers ARGS --run_test=decorated_collections)
