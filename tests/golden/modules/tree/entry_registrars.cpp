// Static registration: a suite reopened by name, a deferred generator, two global
// fixtures and a global configuration.
#include <vexil/test/unit_test.hpp>

#include <functional>
#include <iostream>
#include <memory>
#include <string>

namespace ut = vexil::unit_test;
using ut::decorator::collector_t;
using ut::ut_detail::auto_test_unit_registrar;

namespace {

char const* const file = "entry_registrars.cpp";
// Shared by the registrars that carry no decorator. It has to be initialised before them, so it
// stays above the first one.
collector_t& no_decorators = collector_t::instance();

// Captures a copy of the name, because the body runs after the argument has been destroyed.
std::function<void()> printing(std::string name) {
    return [name] { std::cout << name << std::endl; };
}

struct printing_global_fixture : ut::global_fixture {
    explicit printing_global_fixture(int n) : number(n) {}
    void setup() override { std::cout << "global setup " << number << std::endl; }
    void teardown() override { std::cout << "global teardown " << number << std::endl; }
    int number;
};

// Members are laid out in declaration order, so "high" has the higher address.
struct {
    // Members are also constructed in declaration order, so 0 is built before 1; the numbers show
    // in the output which fixture ran when.
    printing_global_fixture low{0};
    printing_global_fixture high{1};
} global_fixtures;

struct printing_configuration : ut::global_configuration {
    void test_start(ut::counter_t n) override { std::cout << "configuration: start " << n << std::endl; }
    void test_finish() override { std::cout << "configuration: finish" << std::endl; }
} configuration;

// Yields the cases g0 and g1, then a null pointer to say that there are no more.
struct name_generator : ut::test_unit_generator {
    ut::test_unit* next() const override {
        if (made == 2) return nullptr;
        // The name uses the count before it is raised, so the first case is g0. next() is const,
        // which is why made is mutable.
        std::string const name = "g" + std::to_string(made++);
        return new ut::test_case(name, file, 31, printing(name));
    }
    mutable int made = 0;
};

// Opens the suite "s", and the registrar built from 0 closes it. Nesting follows the order of
// these definitions: c1 stands inside, while top comes after the close.
auto_test_unit_registrar r_s("s", file, 10, no_decorators);
auto_test_unit_registrar r_c1(new ut::test_case("c1", file, 11, printing("c1")), no_decorators);
auto_test_unit_registrar r_s_end(0);

auto_test_unit_registrar r_top(new ut::test_case("top", file, 15, printing("top")), no_decorators);

// Uses the same name as before, so c2 joins c1 in one suite although top was registered in
// between.
auto_test_unit_registrar r_s_again("s", file, 20, no_decorators);
auto_test_unit_registrar r_c2(new ut::test_case("c2", file, 21, printing("c2")), no_decorators);
auto_test_unit_registrar r_s_again_end(0);

auto_test_unit_registrar r_gen("gen", file, 30, no_decorators);
collector_t& d_generated = *ut::label("generated");
// Passes the generator rather than finished cases, so the label is given once for whatever it
// yields.
auto_test_unit_registrar r_generated(std::make_shared<name_generator>(), d_generated);
auto_test_unit_registrar r_gen_end(0);

bool init() { return true; }

}  // namespace

int main(int argc, char* argv[]) { return ut::unit_test_main(&init, argc, argv); }
