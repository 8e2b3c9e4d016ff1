#ifndef VEXIL_TEST_SRC_FRAMEWORK_MEMORY_RESERVE_HPP
#define VEXIL_TEST_SRC_FRAMEWORK_MEMORY_RESERVE_HPP

// Memory kept aside during a run, so that the report and the documents can
// still be written when test code exhausts memory and holds it.

namespace vexil {
namespace unit_test {
namespace framework {
namespace impl {

// While one lives, the reserve is held and a new handler (only when the
// program installed none of its own) notes every allocation that fails.
class memory_reserve_scope {
public:
    memory_reserve_scope();
    ~memory_reserve_scope();
    memory_reserve_scope(memory_reserve_scope const&) = delete;
    memory_reserve_scope& operator=(memory_reserve_scope const&) = delete;
};

// After test code ran: true when an allocation failed and memory is still
// short; the reserve is then released for the rest of the run.
bool memory_exhausted_and_held();

}  // namespace impl
}  // namespace framework
}  // namespace unit_test
}  // namespace vexil

#endif
