# Assertion sentences at every level, passing and failing; REQUIRE stopping the
# case; operands evaluated once; fixtures; template and data cases.
golden(tt_pass_all tt_checks ARGS --run_test=pass --log_level=all --color_output=no)
golden(tt_fail tt_checks ARGS --run_test=fail --color_output=no)
golden(tt_warn tt_checks ARGS --run_test=warn --log_level=warning --color_output=no)
golden(tt_require tt_checks ARGS --run_test=require --color_output=no)
golden(tt_once tt_checks ARGS --run_test=once --color_output=no)
golden(tt_fixtures tt_fixtures ARGS --log_level=message --color_output=no)
golden(tt_generated_list tt_generated ARGS --list_content)
golden(tt_generated_template tt_generated ARGS --run_test=sizes<long> --log_level=unit_scope --color_output=no)
golden(tt_generated_label tt_generated ARGS --run_test=@typed --log_level=unit_scope --color_output=no)
golden(tt_generated_data tt_generated ARGS --run_test=squares/_2 --color_output=no)
golden(tt_generated_words tt_generated ARGS --run_test=words_case --log_level=all --color_output=no)
