#ifndef VEXIL_TEST_SRC_TREE_UNIT_ID_SLOTS_HPP
#define VEXIL_TEST_SRC_TREE_UNIT_ID_SLOTS_HPP

// Suites and test cases are numbered consecutively from their first id, so a
// table keyed by unit id keeps one array per kind, indexed from that first id:
// a look-up is an index, whatever the size of the tree.
#include <vexil/test/test_tree.hpp>

#include <cstddef>

namespace vexil {
namespace unit_test {
namespace ut_detail {

// How far past its array's end an id may lie and still grow the array; ids
// beyond that (set by hand) belong in a sparse map instead.
constexpr std::size_t dense_id_slack = 4096;

// The array of the id's kind and the id's index there; nullptr for an id
// outside both numbered ranges.
template <typename Array>
Array* dense_id_slot(Array& suites, Array& cases, test_unit_id id, std::size_t& index) {
    if (id >= 1 && id < max_test_suite_id) {
        index = static_cast<std::size_t>(id - 1);
        return &suites;
    }
    if (id >= min_test_case_id && id < max_test_case_id) {
        index = static_cast<std::size_t>(id - min_test_case_id);
        return &cases;
    }
    return nullptr;
}

}  // namespace ut_detail
}  // namespace unit_test
}  // namespace vexil

#endif
