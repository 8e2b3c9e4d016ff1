// Every kind of GoogleMock failure inside Vexil test cases, beside cases
// whose expectations are satisfied: an expectation never met when its mock
// is destroyed, a call beyond the expected count, a call no expectation
// matches, a mock verified before its end, a strict mock's uninteresting
// call, a naggy mock's (silent), GoogleTest's EXPECT_THAT and ASSERT_THAT.
//
// Built with the warnings users turn on: the header must stay clean under them.
#include <vexil/test/gmock.hpp>
#include <vexil/test/unit_test.hpp>

#include <string>

#line 1 "gmock_failures.cpp"
namespace {

class counter {
public:
    virtual ~counter() = default;
    virtual int add(int n) = 0;
    virtual void reset() = 0;
};

class mock_counter : public counter {
public:
    MOCK_METHOD(int, add, (int n), (override));
    MOCK_METHOD(void, reset, (), (override));
};

using ::testing::_;
using ::testing::Return;

}  // namespace

VEXIL_TEST_SUITE(failing)

VEXIL_TEST_CASE(unsatisfied) {
    mock_counter m;
    EXPECT_CALL(m, add(5));
}

VEXIL_TEST_CASE(over_saturated) {
    mock_counter m;
    EXPECT_CALL(m, add(5)).WillOnce(Return(6));
    m.add(5);
    m.add(5);
}

VEXIL_TEST_CASE(unexpected) {
    mock_counter m;
    EXPECT_CALL(m, add(5)).WillOnce(Return(6));
    m.add(5);
    m.add(7);
}

VEXIL_TEST_CASE(verified) {
    mock_counter m;
    EXPECT_CALL(m, add(1)).Times(2);
    m.add(1);
    VEXIL_CHECK(!::testing::Mock::VerifyAndClearExpectations(&m));
    m.reset();
}

VEXIL_TEST_CASE(strict) {
    ::testing::StrictMock<mock_counter> m;
    m.reset();
}

VEXIL_TEST_CASE(gtest_expect_that) {
    std::string const s = "hello";
    EXPECT_THAT(s, ::testing::HasSubstr("xyz"));
    VEXIL_CHECK(s.size() == 5u);
}

VEXIL_TEST_CASE(gtest_assert_that) {
    int const n = 1;
    ASSERT_THAT(n, ::testing::Eq(2));
    VEXIL_ERROR("not reached");
}

VEXIL_TEST_SUITE_END()

VEXIL_TEST_SUITE(passing)

VEXIL_TEST_CASE(satisfied) {
    mock_counter m;
    EXPECT_CALL(m, add(2)).WillOnce(Return(4));
    EXPECT_CALL(m, reset()).Times(::testing::AtLeast(1));
    VEXIL_CHECK_EQUAL(m.add(2), 4);
    m.reset();
    m.reset();
}

VEXIL_TEST_CASE(naggy) {
    mock_counter m;
    m.reset();
    VEXIL_CHECK_EQUAL(m.add(3), 0);
}

VEXIL_TEST_CASE(verified_and_reused) {
    mock_counter m;
    EXPECT_CALL(m, add(_)).WillRepeatedly(Return(1));
    VEXIL_CHECK_EQUAL(m.add(8), 1);
    VEXIL_CHECK(::testing::Mock::VerifyAndClearExpectations(&m));
    EXPECT_CALL(m, add(9)).WillOnce(Return(2));
    VEXIL_CHECK_EQUAL(m.add(9), 2);
}

VEXIL_TEST_SUITE_END()

VEXIL_TEST_MAIN("gmock failures")
