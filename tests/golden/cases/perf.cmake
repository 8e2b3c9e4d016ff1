golden(perf_shortcut perf_shortcut ARGS --report_level=detailed)
