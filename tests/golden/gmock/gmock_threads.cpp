// GoogleMock's failures from threads other than the one running the tree,
// and from mocks that outlive their test case.
//   gm_gmock_threads --run_test=worker: one worker fails a matcher check and
//     leaves an expectation unsatisfied; the body joins it.
//   gm_gmock_threads --run_test=workers: eight workers and the body at once,
//     each with 50 passing matcher checks, an unsatisfied expectation and an
//     over-saturated one: every failure counted, every entry whole.
//   gm_gmock_threads --run_test=outlives: a mock made in one case and
//     destroyed in the next reports into the next; two mocks destroyed after
//     the run (on the thread that ran it, and on another) report on
//     standard error.
//   gm_gmock_threads --run_test=leak: a mock never deleted changes nothing
//     at exit.
//
// Built with the warnings users turn on: the header must stay clean under them.
#include <vexil/test/gmock.hpp>
#include <vexil/test/unit_test.hpp>

#include <memory>
#include <thread>
#include <vector>

#line 1 "gmock_threads.cpp"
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
using ::testing::Ge;

void exercise(int t) {
    mock_counter unsatisfied;
    EXPECT_CALL(unsatisfied, add(_)).Times(3);
    mock_counter saturated;
    EXPECT_CALL(saturated, reset());
    for (int i = 0; i < 50; ++i) VEXIL_CHECK_THAT(i, Ge(0));
    unsatisfied.add(t);
    unsatisfied.add(t);
    saturated.reset();
    saturated.reset();
}

std::unique_ptr<mock_counter> g_next_case;
std::unique_ptr<mock_counter> g_past_run_here;
std::unique_ptr<mock_counter> g_past_run_there;

}  // namespace

VEXIL_TEST_SUITE(worker)

VEXIL_TEST_CASE(one) {
    std::thread t([] {
        mock_counter m;
        EXPECT_CALL(m, add(1));
        int const n = 4;
        VEXIL_CHECK_THAT(n, ::testing::Lt(3));
    });
    t.join();
    VEXIL_CHECK(true);
}

VEXIL_TEST_SUITE_END()

VEXIL_TEST_SUITE(workers)

VEXIL_TEST_CASE(failures) {
    std::vector<std::thread> workers;
    for (int t = 0; t < 8; ++t) workers.emplace_back([t] { exercise(t); });
    exercise(8);
    for (std::thread& w : workers) w.join();
}

VEXIL_TEST_SUITE_END()

VEXIL_TEST_SUITE(outlives)

VEXIL_TEST_CASE(made) {
    g_next_case.reset(new mock_counter);
    EXPECT_CALL(*g_next_case, add(1));
    g_past_run_here.reset(new mock_counter);
    EXPECT_CALL(*g_past_run_here, add(2));
    g_past_run_there.reset(new mock_counter);
    EXPECT_CALL(*g_past_run_there, add(3));
}

VEXIL_TEST_CASE(destroyed) {
    VEXIL_CHECK(g_next_case != nullptr);
    g_next_case.reset();
}

VEXIL_TEST_SUITE_END()

VEXIL_TEST_SUITE(leak)

// GoogleMock's own check would end the process with 1 at exit over this mock.
VEXIL_TEST_CASE(never_deleted) {
    mock_counter* const m = new mock_counter;
    EXPECT_CALL(*m, add(1)).WillOnce(::testing::Return(2));
    VEXIL_CHECK_EQUAL(m->add(1), 2);
}

VEXIL_TEST_SUITE_END()

namespace {
bool init() { return true; }
}  // namespace

int main(int argc, char* argv[]) {
    ::vexil::unit_test::framework::master_test_suite().name = "gmock threads";
    int const rc = ::vexil::unit_test::unit_test_main(&init, argc, argv);
    g_past_run_here.reset();
    std::thread([] { g_past_run_there.reset(); }).join();
    return rc;
}
