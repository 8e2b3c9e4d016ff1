# Names and defaults users bring from other frameworks.
golden(tree_global_fixture_spelling tree_global_fixture_spelling ARGS --log_level=message)
# A time-seeded shuffle tells its seed where it can be read, and is replayed by it.
add_test(NAME golden.shuffle_seed_replay
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/check_shuffle_seed.py
  --module $<TARGET_FILE:gm_shuffle_order> --workdir ${CMAKE_CURRENT_BINARY_DIR}/work/shuffle_seed_replay
  --schema ${CMAKE_CURRENT_SOURCE_DIR}/junit-10-ext.xsd)
# A module's own path never reaches an expected file, in any format.
golden(source_path_scrub source_path_scrub ARGS --logger=HRF,error,stdout:XML,error,log.xml --report_level=no FILES log.xml)
