// A tree with descriptions, labels, a time limit, expected failures, a dependency and
// disabled units, declared with the static registrars; used for the listings.
#include <vexil/test/unit_test.hpp>

namespace ut = vexil::unit_test;
using ut::decorator::collector_t;
using ut::ut_detail::auto_test_unit_registrar;

namespace {

void empty_body() {}

collector_t& d_s = *ut::description("d") * ut::label("fast");
auto_test_unit_registrar r_s("s", "entry_listing.cpp", 10, d_s);

collector_t& d_c1 = *ut::timeout(3) * ut::label("slow");
auto_test_unit_registrar r_c1(new ut::test_case("c1", "entry_listing.cpp", 12, &empty_body), d_c1);

collector_t& d_c2 = *ut::disabled() * ut::description("second");
auto_test_unit_registrar r_c2(new ut::test_case("c2", "entry_listing.cpp", 13, &empty_body), d_c2);

auto_test_unit_registrar r_s_end(0);

auto_test_unit_registrar r_t("t", "entry_listing.cpp", 20, collector_t::instance());

collector_t& d_c3 = *ut::expected_failures(2) * ut::depends_on("s/c1") * ut::label("fast") * ut::label("net");
auto_test_unit_registrar r_c3(new ut::test_case("c3", "entry_listing.cpp", 22, &empty_body), d_c3);

auto_test_unit_registrar r_t_end(0);

// Nothing inside is enabled, so the set-up marks the suite disabled as well.
auto_test_unit_registrar r_u("u", "entry_listing.cpp", 30, collector_t::instance());
collector_t& d_c4 = *ut::disabled();
auto_test_unit_registrar r_c4(new ut::test_case("c4", "entry_listing.cpp", 31, &empty_body), d_c4);
auto_test_unit_registrar r_u_end(0);

bool init() { return true; }

}  // namespace

int main(int argc, char* argv[]) { return ut::unit_test_main(&init, argc, argv); }
