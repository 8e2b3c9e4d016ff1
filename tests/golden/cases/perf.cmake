golden(perf_shortcut perf_shortcut ARGS --color_output=no --report_level=detailed)
