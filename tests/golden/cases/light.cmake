# The assertion record and the passed-assertion shortcut as the headers reach
# them.
golden(tt_shortcut_streams tt_shortcut_streams ARGS --report_level=detailed)
# With two loggers the streams are checked out of line: the same restores.
golden(tt_shortcut_streams_two_loggers tt_shortcut_streams
  ARGS --report_level=detailed --logger=HRF,error,stdout:XML,error,log.xml FILES log.xml)
