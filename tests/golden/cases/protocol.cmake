# The test protocol of Bazel, read from the environment: shards, the shard
# status file, the filter of --test_filter, the premature-exit file.
set(VEXIL_SHARD_ARGS --log_level=unit_scope)
golden(shard_0_of_3 sharding ARGS ${VEXIL_SHARD_ARGS}
  ENV TEST_TOTAL_SHARDS=3 TEST_SHARD_INDEX=0 TEST_SHARD_STATUS_FILE=status FILES status)
golden(shard_1_of_3 sharding ARGS ${VEXIL_SHARD_ARGS} ENV TEST_TOTAL_SHARDS=3 TEST_SHARD_INDEX=1)
golden(shard_2_of_3 sharding ARGS ${VEXIL_SHARD_ARGS} ENV TEST_TOTAL_SHARDS=3 TEST_SHARD_INDEX=2)
# A shard left with no case passes.
golden(shard_empty sharding ARGS --run_test=a/a1 ENV TEST_TOTAL_SHARDS=8 TEST_SHARD_INDEX=5)
golden(shard_testbridge sharding ARGS ${VEXIL_SHARD_ARGS} ENV TESTBRIDGE_TEST_ONLY=a/a1)
# The command line takes precedence over the runner's filter.
golden(shard_testbridge_overridden sharding ARGS ${VEXIL_SHARD_ARGS} --run_test=b/b2 ENV TESTBRIDGE_TEST_ONLY=a/a1)
# The premature-exit file: gone after a normal end, left by a process killed mid-run.
add_test(NAME golden.protocol_premature_exit_file COMMAND sh -c
  "cd '${CMAKE_CURRENT_BINARY_DIR}' && rm -f premature.mark && TEST_PREMATURE_EXIT_FILE=premature.mark '$<TARGET_FILE:gm_sharding>' >/dev/null 2>&1 && test ! -e premature.mark && { TEST_PREMATURE_EXIT_FILE=premature.mark '$<TARGET_FILE:gm_fault_matrix>' -- body sigkill >/dev/null 2>&1; test -e premature.mark; } && rm -f premature.mark")
# A JUnit document where the runner asks for it (checked by golden.log_junit_documents).
golden(shard_xml_output sharding ARGS --run_test=a/a1 ENV XML_OUTPUT_FILE=test.xml)
set_tests_properties(golden.shard_xml_output PROPERTIES FIXTURES_SETUP log_junit_documents)
# A shard's JUnit document holds its own cases only.
golden(shard_1_of_3_junit sharding ENV TEST_TOTAL_SHARDS=3 TEST_SHARD_INDEX=1 XML_OUTPUT_FILE=test.xml
  FILES test.xml)
# The partition does not depend on the run order.
golden(shard_1_of_3_random sharding ARGS --random=5
  ENV TEST_TOTAL_SHARDS=3 TEST_SHARD_INDEX=1 XML_OUTPUT_FILE=test.xml FILES test.xml)
