# Time-outs of bodies blocked in the C library (sleep, read, a lock) or
# allocating: each reports its time-out, the next case runs.
golden(interruption_blocked_bodies_time_out blocking_timeouts ARGS --logger=HRF,unit_scope:JUNIT,error,junit.xml
  --report_level=no ENV LSAN_OPTIONS=detect_leaks=0)
# SIGTERM while the run is set up (the log file is open already): the first
# case reports it, the document is complete, the process ends by the signal.
golden(interruption_terminated_during_setup stress_interruptions ARGS --run_test=loop/next
  --logger=HRF,error,stdout:XML,error,log.xml --report_level=no ENV VEXIL_STRESS_TERMINATE_IN_INIT=1 FILES log.xml)
