# vexil_discover_tests(target) registers one CTest test per test case of a built module.
# (Filled in with the test-module interface.)
function(vexil_discover_tests target)
endfunction()
