# Nothing lost, nothing misreported: inputs kept, files left alone, counts and documents whole.
golden(owned_text_labels owned_text ARGS --list_labels)
golden(owned_text_content owned_text ARGS --list_content)
golden(owned_text_run owned_text ARGS --run_test=@network-and-some-longer-text --log_level=message)
# Shard settings: half a pair, a total of 0 and malformed numbers are refused
# before any case runs, and the status file is left untouched.
golden(shard_total_alone sharding ENV TEST_TOTAL_SHARDS=3)
golden(shard_index_alone sharding ENV TEST_SHARD_INDEX=1)
golden(shard_total_zero sharding ENV TEST_TOTAL_SHARDS=0 TEST_SHARD_INDEX=0)
golden(shard_total_empty sharding ENV TEST_TOTAL_SHARDS= TEST_SHARD_INDEX=0)
golden(shard_index_leading_blank sharding ENV TEST_TOTAL_SHARDS=3 "TEST_SHARD_INDEX= 2")
golden(shard_index_trailing_blank sharding ENV TEST_TOTAL_SHARDS=3 "TEST_SHARD_INDEX=2 ")
golden(shard_index_signed sharding ENV TEST_TOTAL_SHARDS=3 TEST_SHARD_INDEX=+2)
add_test(NAME golden.shard_refused_leaves_status_file COMMAND sh -c
  "cd '${CMAKE_CURRENT_BINARY_DIR}' && rm -f refused.status && { TEST_TOTAL_SHARDS=3 TEST_SHARD_STATUS_FILE=refused.status '$<TARGET_FILE:gm_sharding>' >/dev/null 2>&1; test $? = 200; } && test ! -e refused.status")
# The premature-exit file: one that exists before the run (data, a device) is
# neither taken over nor removed.
add_test(NAME golden.premature_exit_file_not_ours COMMAND sh -c
  "cd '${CMAKE_CURRENT_BINARY_DIR}' && echo data > precious.mark && TEST_PREMATURE_EXIT_FILE=precious.mark '$<TARGET_FILE:gm_sharding>' >/dev/null 2>&1 && test \"$(cat precious.mark)\" = data && ln -sf precious.mark link.mark && TEST_PREMATURE_EXIT_FILE=link.mark '$<TARGET_FILE:gm_sharding>' >/dev/null 2>&1 && test -L link.mark && test -e precious.mark && rm -f precious.mark link.mark")
# Expected failures count only for the units that ran.
golden(expected_all_run borrowed_expected)
golden(expected_filtered_out borrowed_expected ARGS --run_test=s/real_bug)
golden(expected_excluded borrowed_expected ARGS --run_test=!s/known_issue --report_level=detailed)
golden(expected_own_run borrowed_expected ARGS --run_test=s/known_issue)
# "--=x" and "--=" end the framework's parameters as "--" does.
golden(rt_end_marker_assigned rt_module ARGS --=x --random=y -?)
golden(rt_end_marker_empty_value rt_module ARGS --log_level=nothing --= --random=y)
# run_test: an empty level anywhere in a path, and a backslash that escapes nothing, are invalid filters.
golden(filter_leading_slash sharding ARGS --run_test=/a)
golden(filter_doubled_slash sharding ARGS --run_test=a//a1)
golden(filter_dangling_escape sharding ARGS "--run_test=\\")
# A tolerance below 0 or NaN is refused where it is given: the check fails
# saying so, the decorator fails the set-up naming its unit. per_element on
# collections of different sizes prints both collections.
golden(refused_tolerance_and_sizes refused_inputs)
# An empty dataset, or an xrange bound that is not a finite number, fails the
# set-up naming the case instead of registering nothing and passing.
foreach(declaration empty_vector empty_range empty_in_grid xrange_nan xrange_endless negative_tolerance s)
  golden(refused_setup_${declaration} refused_setup ARGS -- ${declaration})
endforeach()
# Documents with more than 10 MB of output stay readable for libxml2's default
# limits (xmllint without --huge), junitparser and ElementTree.
add_test(NAME golden.big_documents_readable
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/check_big_documents.py
    $<TARGET_FILE:gm_big_output> ${CMAKE_CURRENT_BINARY_DIR}/work/big_documents)
# Sinks: write errors on standard streams, a standard stream that is another
# sink's file, a file removed or replaced during the run.
add_test(NAME golden.sinks_nothing_lost
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/check_sinks.sh $<TARGET_FILE:gm_sink_troubles>
    ${CMAKE_CURRENT_BINARY_DIR}/work/sinks_nothing_lost)
# A JUnit file is whole or absent, also after _Exit in a test.
add_test(NAME golden.junit_whole_or_absent
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/check_whole_junit.sh $<TARGET_FILE:gm_quick_end>
    ${CMAKE_CURRENT_BINARY_DIR}/work/junit_whole_or_absent)
# Entries the library writes at its own source name it by its path in the
# source tree, whatever folder the library was built in.
golden(xml_abort_library_path log_abort ARGS --log_format=XML --log_level=message --report_level=no)
