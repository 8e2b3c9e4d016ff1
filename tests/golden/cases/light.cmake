# The assertion record and the passed-assertion shortcut as the headers reach
# them.
golden(tt_shortcut_streams tt_shortcut_streams ARGS --report_level=detailed)
