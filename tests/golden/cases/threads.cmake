# Tools and faults on threads other than the one running the tree.
set(VEXIL_THREADS_FAULT_ARGS --run_test=faults --report_level=short --report_sink=stdout
  --logger=HRF,unit_scope:JUNIT,error,junit.xml)
golden(threads_worker_null_read threads ARGS ${VEXIL_THREADS_FAULT_ARGS} -- null_read)
golden(threads_worker_throw threads ARGS ${VEXIL_THREADS_FAULT_ARGS} -- throw)
golden(threads_worker_require threads ARGS ${VEXIL_THREADS_FAULT_ARGS} -- require)
# SIGALRM delivered to a worker still interrupts the body it was armed for.
golden(threads_worker_alarm threads ARGS ${VEXIL_THREADS_FAULT_ARGS} -- alarm)
# A time-out that jumps out of an assertion in progress leaves the lock free for the worker.
# The jump abandons the entry's strings on the body's stack: under LeakSanitizer that is a
# leak by construction, not a fault of the run.
golden(threads_interrupted_inside_an_entry threads ARGS --run_test=interrupted --log_sink=log.txt --report_level=no
  ENV LSAN_OPTIONS=detect_leaks=0)
# A detached thread still making assertions while the process exits: dropped, no crash.
golden(threads_outlives_the_run threads ARGS --run_test=late --log_level=message)

# Exact counts, whole entries carrying their own thread's context, and
# well-formed documents, over repeated runs; the faults' documents complete.
add_test(NAME golden.threads_counts_and_documents
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/check_threads.py
  --module $<TARGET_FILE:gm_threads> --workdir ${CMAKE_CURRENT_BINARY_DIR}/work/threads_check --runs 5)
set_tests_properties(golden.threads_counts_and_documents PROPERTIES LABELS threads)
set_tests_properties(golden.threads_worker_null_read golden.threads_worker_throw golden.threads_worker_require
  golden.threads_outlives_the_run golden.threads_worker_alarm golden.threads_interrupted_inside_an_entry PROPERTIES LABELS threads)
