// A mock verified inside a check: its satisfied expectations count as a
// passed assertion; unsatisfied, GoogleMock's text is reported and the check
// fails too.
#include <vexil/test/gmock.hpp>
#include <vexil/test/unit_test.hpp>

struct store {
    virtual ~store() = default;
    virtual void put(int) = 0;
};
struct mock_store : store {
    MOCK_METHOD(void, put, (int), (override));
};

VEXIL_TEST_CASE(met) {
    mock_store m;
    EXPECT_CALL(m, put(1));
    m.put(1);
    VEXIL_CHECK(::testing::Mock::VerifyAndClearExpectations(&m));
}

VEXIL_TEST_CASE(unmet) {
    mock_store m;
    EXPECT_CALL(m, put(2));
    VEXIL_CHECK(::testing::Mock::VerifyAndClearExpectations(&m));
}

VEXIL_TEST_MAIN("verify")
