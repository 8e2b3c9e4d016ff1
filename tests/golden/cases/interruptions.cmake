# Time-outs of bodies blocked in the C library (sleep, read, a lock) or
# allocating: each reports its time-out, the next case runs.
golden(interruption_blocked_bodies_time_out blocking_timeouts ARGS --logger=HRF,unit_scope:JUNIT,error,junit.xml
  --report_level=no ENV LSAN_OPTIONS=detect_leaks=0)
