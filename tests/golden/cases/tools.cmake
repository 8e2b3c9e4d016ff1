# Assertion sentences at every level, passing and failing; REQUIRE stopping the
# case; operands evaluated once; fixtures; template and data cases.
golden(tt_pass_all tt_checks ARGS --run_test=pass --log_level=all --color_output=no)
golden(tt_fail tt_checks ARGS --run_test=fail --color_output=no)
golden(tt_warn tt_checks ARGS --run_test=warn --log_level=warning --color_output=no)
golden(tt_require tt_checks ARGS --run_test=require --color_output=no)
golden(tt_once tt_checks ARGS --run_test=once --color_output=no)
