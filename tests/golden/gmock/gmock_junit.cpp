// A failing and a passing mock case, for the JUnit document.
#include <vexil/test/gmock.hpp>
#include <vexil/test/unit_test.hpp>

#line 1 "gmock_junit.cpp"
namespace {

class counter {
public:
    virtual ~counter() = default;
    virtual int add(int n) = 0;
};

class mock_counter : public counter {
public:
    MOCK_METHOD(int, add, (int n), (override));
};

}  // namespace

VEXIL_TEST_CASE(mock_fails) {
    mock_counter m;
    EXPECT_CALL(m, add(1)).WillOnce(::testing::Return(2));
    // Never met, so it fails when m is destroyed at the end of the body.
    EXPECT_CALL(m, add(2));
    m.add(1);
    // Matches neither expectation, so this call is a failure of its own, separate from the unmet
    // add(2).
    m.add(3);
}

VEXIL_TEST_CASE(mock_passes) {
    mock_counter m;
    EXPECT_CALL(m, add(1)).WillOnce(::testing::Return(2));
    VEXIL_CHECK_EQUAL(m.add(1), 2);
}

VEXIL_TEST_MAIN("gmock junit")
