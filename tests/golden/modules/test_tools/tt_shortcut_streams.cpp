// Passed assertions while the log's stream has a format state other than the
// one each entry restores: whatever the stream's precision, width or flags,
// a passed assertion restores them, as an entry would, also in a hot loop
// where the shortcut that only counts it is armed.
#include <vexil/test/unit_test.hpp>

#include <iomanip>
#include <iostream>

VEXIL_TEST_CASE(precision) {
    VEXIL_CHECK_EQUAL(1, 1);
    std::cout << std::setprecision(2);
    VEXIL_CHECK_EQUAL(2, 2);
    std::cout << 3.14159 << '\n';
}

VEXIL_TEST_CASE(width) {
    std::cout.width(8);
    VEXIL_CHECK_EQUAL(3, 3);
    std::cout << 42 << "|\n";
}

VEXIL_TEST_CASE(flags) {
    std::cout << std::showpos;
    VEXIL_CHECK(true);
    std::cout << 7 << '\n';
}

VEXIL_TEST_CASE(change_in_a_loop) {
    for (int i = 0; i < 1000; ++i) {
        if (i == 500) std::cout << std::setprecision(1);
        VEXIL_CHECK_EQUAL(i, i);
    }
    std::cout << 2.5 << '\n';
}

// No assertion after the change: nothing restores it.
VEXIL_TEST_CASE(change_after_the_last_check) {
    VEXIL_CHECK_EQUAL(4, 4);
    std::cout << std::setprecision(3) << 3.14159 << '\n';
    std::cout << std::setprecision(6);
}

VEXIL_TEST_MAIN("shortcut streams")
