// A mock expectation met, and one that is not (selected with --run_test);
// built by Bazel here and by CMake against the installed package (../consumer).
#include <vexil/test/gmock.hpp>
#include <vexil/test/unit_test.hpp>

namespace {

class store {
public:
    virtual ~store() = default;
    virtual void put(int key) = 0;
};

class mock_store : public store {
public:
    MOCK_METHOD(void, put, (int key), (override));
};

}  // namespace

VEXIL_TEST_CASE(met) {
    mock_store s;
    EXPECT_CALL(s, put(1));
    s.put(1);
    VEXIL_CHECK_THAT(2, ::testing::Gt(1));
}

VEXIL_TEST_CASE(unmet) {
    mock_store s;
    EXPECT_CALL(s, put(2));
}

VEXIL_TEST_MAIN("bazel mocks")
