# Run control end to end: sibling order from dependencies, filters, shuffling.
golden(spine_order spine_run ARGS --log_level=unit_scope)
golden(spine_no_match spine_run ARGS --run_test=zzz)
golden(spine_seed spine_run ARGS --log_level=message --random=7 --run_test=s2)
golden(spine_dependency spine_run ARGS --log_level=message --run_test=s1)
