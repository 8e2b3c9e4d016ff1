# One line per golden case; see CMakeLists.txt. Subsystem case lists live in cases/*.cmake.
