/*
 * Turns declaration macros into static registrar objects, whose constructors record test units
 * during static initialization. A case macro emits a struct derived from the fixture in scope, an
 * invoker that runs it and a registrar holding the invoker's address. Template and data-driven
 * cases instead build a case_list_gen, a list of names and callbacks that next() hands out one at
 * a time. Registrars in one source file are constructed in the order they appear, and suites rely
 * on it: the opening registrar must come before the cases and the closing one after them.
 */
#ifndef VEXIL_TEST_UNIT_TEST_SUITE_HPP
#define VEXIL_TEST_UNIT_TEST_SUITE_HPP

// Declaration macros of the test-module interface: test cases, suites,
// fixtures, template and data-driven cases, global fixtures and the main.

#include <vexil/test/auto_registration.hpp>
#include <vexil/test/config.hpp>
#include <vexil/test/decorator.hpp>
#include <vexil/test/framework.hpp>
#include <vexil/test/support/callback.hpp>
#include <vexil/test/support/const_string.hpp>
#include <vexil/test/support/lazy_ostream.hpp>
#include <vexil/test/support/preprocessor.hpp>
#include <vexil/test/test_observer.hpp>
#include <vexil/test/test_tools.hpp>
#include <vexil/test/test_tree.hpp>
#include <vexil/test/tools/core.hpp>
#include <vexil/test/unit_test_main.hpp>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace vexil {
namespace unit_test {
namespace ut_detail {

VEXIL_TEST_API std::string template_case_name(const_string name, std::type_info const& type);
// The index counts from zero, so the first sample gives _0 and the thirteenth _12.
VEXIL_TEST_API std::string data_case_name(std::size_t index);

// Hands out prepared test cases in order (template and data-driven cases).
class VEXIL_TEST_API case_list_gen : public test_unit_generator {
public:
    // The body takes no arguments, so the type or sample a case works on must already be bound
    // into it.
    struct entry {
        std::string name;
        ut_detail::callback<void()> body;
    };
    case_list_gen(const_string file, std::uint64_t line, std::vector<entry> entries);
    test_unit* next() const override;

private:
    const_string m_file;
    std::uint64_t m_line;
    std::vector<entry> m_entries;
    // Mutable because next() is const yet has to advance through m_entries. The position is part
    // of the object, so a copied generator carries its own.
    mutable std::size_t m_index;
};

// One test case per type of a std::tuple, named name<type>.
template <typename Invoker, typename Types>
struct template_cases;
// The primary template is declared but not defined, so a type list that is not a std::tuple fails
// to compile.
template <typename Invoker, typename... Ts>
struct template_cases<Invoker, std::tuple<Ts...>> {
    // Expands the types inside a braced initializer list, which is evaluated from left to right,
    // so the entries keep the order of the tuple. For std::tuple<int, long> it appends an entry
    // calling run<int>, then one calling run<long>; the zeros only give the list its int elements.
    // An empty tuple yields no entries.
    static case_list_gen make(const_string name, const_string file, std::uint64_t line) {
        std::vector<case_list_gen::entry> entries;
        entries.reserve(sizeof...(Ts));
        (void)std::initializer_list<int>{
            (entries.push_back(case_list_gen::entry{template_case_name(name, typeid(Ts)),
                                                    &Invoker::template run<Ts>}),
             0)...};
        return case_list_gen(file, line, std::move(entries));
    }
};

// One test case per element of a range, named _0, _1, ...; the element is
// shown in the context of the case's failures.
template <typename Body, typename Sample>
inline void run_data_case(std::shared_ptr<std::vector<Sample>> const& data, std::size_t index,
                          char const* var_name) {
    // The index is not checked, so it must be below data->size(). The reference stays valid during
    // the case because the caller's shared_ptr keeps the vector alive.
    Sample const& sample = (*data)[index];
    // The frame has to be a named local: it stays in force until the body returns or throws, while
    // an unnamed temporary would be gone before the body started. For a variable x and a sample 3
    // the context reads x = 3.
    test_tools::tt_detail::context_frame const frame(::vexil::lazy_ostream::instance()
                                                     << const_string(var_name) << const_string(" = ")
                                                     << test_tools::tt_detail::print_helper(sample));
    run_test_body<Body>(sample);
}

// Does the work for plain ranges. The unqualified begin and end calls also find overloads in the
// range's own namespace, and decay strips references and const so that samples can be stored by
// value.
template <typename Body, typename Range>
inline case_list_gen make_data_cases(Range const& range, char const* var_name, const_string file,
                                     std::uint64_t line) {
    using std::begin;
    using std::end;
    using sample_t = typename std::decay<decltype(*begin(range))>::type;
    // Copies the samples once, at registration, because the cases run later, when a temporary
    // range would no longer exist. All the callbacks share this one vector through the shared_ptr.
    auto const data = std::make_shared<std::vector<sample_t>>(begin(range), end(range));
    std::vector<case_list_gen::entry> entries;
    entries.reserve(data->size());
    // The index is captured by value, so each callback finds its own sample later: for the range
    // {10, 20}, case _0 reads 10 and case _1 reads 20. An empty range yields no entries.
    for (std::size_t i = 0; i < data->size(); ++i)
        entries.push_back(case_list_gen::entry{data_case_name(i), [data, i, var_name] {
                                                   // var_name is kept as a bare pointer, so the text
                                                   // must live as long as the callbacks; the macros
                                                   // pass a string literal.
                                                   run_data_case<Body>(data, i, var_name);
                                               }});
    return case_list_gen(file, line, std::move(entries));
}

template <typename T, typename = void>
struct is_dataset_like : std::false_type {};
// Chosen when T has a member type vexil_dataset_marker. Otherwise the substitution fails and the
// false primary template applies, which sends T to the plain-range overload below.
template <typename T>
struct is_dataset_like<T, std::void_t<typename T::vexil_dataset_marker>> : std::true_type {};

// A plain range gives one variable; several need a dataset.
template <typename Body, std::size_t NVars, typename Range,
          typename = std::enable_if_t<!is_dataset_like<Range>::value>>
inline case_list_gen make_data_cases(Range const& range, char const*, char const* var_names, const_string file,
                                     std::uint64_t line) {
    // NVars is the number of variable names given to the macro. Checking it here, not in the
    // enable_if, keeps the overload viable, so a wrong count produces this message and not a
    // failed overload lookup.
    static_assert(NVars == 1,
                  "a data-driven case over a range has one variable; for more, give it a dataset "
                  "(#include <vexil/test/data/test_case.hpp>)");
    // Selects the four-argument overload above. The case name, the unnamed second parameter, is
    // not needed for a range.
    return make_data_cases<Body>(range, var_names, file, line);
}

// The static object the macro declares is only a holder; F itself is created in setup() and
// destroyed in teardown(), not during static initialization and program exit.
template <typename F>
class global_fixture_impl : public global_fixture {
public:
    void setup() override {
        // If F's constructor throws, m_fixture stays as it was, so on a first run it is still null
        // and teardown() has nothing to undo.
        m_fixture.reset(new F);
        fixture_setup(*m_fixture, 0);
    }
    void teardown() override {
        // The check covers a teardown without a constructed fixture, and deleting the null pointer
        // below is then harmless. If fixture_teardown throws, the object stays in m_fixture and is
        // deleted when that member is reset or destroyed.
        if (m_fixture) fixture_teardown(*m_fixture, 0);
        // A plain delete, not reset() (noexcept): an exception from the
        // fixture's destructor reaches the monitor with its text.
        delete m_fixture.release();
    }

private:
    std::unique_ptr<F> m_fixture;
};

// A plain class used as a global configuration lives from the start of the
// run to its end.
template <typename C>
class global_configuration_impl : public global_configuration {
public:
    // The number of test cases is ignored. A later run replaces the previous instance with a new
    // one.
    void test_start(counter_t) override { m_configuration.reset(new C); }
    void test_finish() override { m_configuration.reset(); }

private:
    std::unique_ptr<C> m_configuration;
};

// A class derived from test_observer is used as it is and receives the run's events itself; any
// other class is wrapped, so that its constructor and destructor mark the start and the end. C
// must be a complete type here, since is_base_of needs that.
template <typename C>
using global_configuration_holder =
    typename std::conditional<std::is_base_of<test_observer, C>::value, C, global_configuration_impl<C>>::type;

}  // namespace ut_detail
}  // namespace unit_test
}  // namespace vexil

#ifdef VEXIL_TEST_LIGHT_HPP
#include <vexil/test/tools/light_undef.hpp>
#endif

// Test cases outside any fixture suite use no fixture.
using vexil_auto_test_case_fixture = ::vexil::unit_test::ut_detail::nil_t;

// The leading :: matters because the macros expand inside the suites' namespaces, where a nested
// namespace called vexil could otherwise be found first.
#define VEXIL_UT_NS ::vexil::unit_test::ut_detail
// Passes the shared collector without adding to it, so decorators that a preceding
// VEXIL_TEST_DECORATOR collected still reach the unit.
#define VEXIL_UT_NO_DECORATORS ::vexil::unit_test::decorator::collector_t::instance()

// Ends with an open member definition, so the braces written after the macro become the test body,
// which can use F's public and protected members by plain name. The struct and the invoker must
// precede the registrar, which takes the invoker's address. Using a test name twice in one scope
// is a redefinition error. The length is sizeof minus one to leave out the terminating null: "abc"
// occupies 4 bytes and gives 3.
#define VEXIL_UT_CASE_IMPL(test_name, F, decorators)                                                          \
    struct test_name : public F {                                                                             \
        void test_method();                                                                                   \
    };                                                                                                        \
    static void VEXIL_PP_CAT(test_name, _vexil_invoker)() { VEXIL_UT_NS::run_test_body<test_name>(); }        \
    static VEXIL_UT_NS::auto_test_unit_registrar VEXIL_PP_CAT(test_name, _vexil_registrar)(                   \
        ::vexil::const_string(#test_name, sizeof(#test_name) - 1), VEXIL_TT_FILE, VEXIL_TT_LINE,              \
        &VEXIL_PP_CAT(test_name, _vexil_invoker), decorators);                                                \
    void test_name::test_method()

// VEXIL_TEST_CASE(name) or VEXIL_TEST_CASE(name, * label("fast") * timeout(2))
#define VEXIL_TEST_CASE(...) VEXIL_PP_CAT(VEXIL_UT_CASE_, VEXIL_PP_NARG(__VA_ARGS__))(__VA_ARGS__)
// The fixture alias is looked up where the macro is expanded, so the innermost enclosing fixture
// suite decides the base class.
#define VEXIL_UT_CASE_1(test_name) VEXIL_UT_CASE_IMPL(test_name, vexil_auto_test_case_fixture, VEXIL_UT_NO_DECORATORS)
// Chosen by argument count, so a comma in the decorators must stand inside parentheses, as in a
// call's argument list; a bare one would count as a third argument and select a macro that does
// not exist.
#define VEXIL_UT_CASE_2(test_name, decorators) VEXIL_UT_CASE_IMPL(test_name, vexil_auto_test_case_fixture, decorators)

// VEXIL_FIXTURE_TEST_CASE(name, F[, decorators]): the body is a member of a class derived from F.
#define VEXIL_FIXTURE_TEST_CASE(...) VEXIL_PP_CAT(VEXIL_UT_FIXTURE_CASE_, VEXIL_PP_NARG(__VA_ARGS__))(__VA_ARGS__)
// An F named here takes the place of the enclosing suite's fixture, because the alias is not
// consulted.
#define VEXIL_UT_FIXTURE_CASE_2(test_name, F) VEXIL_UT_CASE_IMPL(test_name, F, VEXIL_UT_NO_DECORATORS)
// A fixture type with a comma in its template arguments would be split into two macro arguments,
// so give it an alias first.
#define VEXIL_UT_FIXTURE_CASE_3(test_name, F, decorators) VEXIL_UT_CASE_IMPL(test_name, F, decorators)

// Leaves the namespace open for VEXIL_TEST_SUITE_END() to close. The registrar is named after the
// line, so the same suite can be reopened later in the file without a name clash.
#define VEXIL_UT_SUITE_IMPL(suite_name, decorators)                                                           \
    namespace suite_name {                                                                                    \
    static VEXIL_UT_NS::auto_test_unit_registrar VEXIL_PP_CAT(vexil_suite_registrar_, __LINE__)(              \
        ::vexil::const_string(#suite_name), VEXIL_TT_FILE, VEXIL_TT_LINE, decorators);

// VEXIL_TEST_SUITE(name[, decorators]) ... VEXIL_TEST_SUITE_END()
#define VEXIL_TEST_SUITE(...) VEXIL_PP_CAT(VEXIL_UT_SUITE_, VEXIL_PP_NARG(__VA_ARGS__))(__VA_ARGS__)
#define VEXIL_UT_SUITE_1(suite_name) VEXIL_UT_SUITE_IMPL(suite_name, VEXIL_UT_NO_DECORATORS)
#define VEXIL_UT_SUITE_2(suite_name, decorators) VEXIL_UT_SUITE_IMPL(suite_name, decorators)

// VEXIL_FIXTURE_TEST_SUITE(name, F[, decorators]): every case inside derives from F.
#define VEXIL_FIXTURE_TEST_SUITE(...) \
    VEXIL_PP_CAT(VEXIL_UT_FIXTURE_SUITE_, VEXIL_PP_NARG(__VA_ARGS__))(__VA_ARGS__)
// The alias lives in the suite's namespace and hides the outer one. Nested suites see it too,
// until one declares its own, and it goes out of scope at VEXIL_TEST_SUITE_END().
#define VEXIL_UT_FIXTURE_SUITE_2(suite_name, F) \
    VEXIL_UT_SUITE_IMPL(suite_name, VEXIL_UT_NO_DECORATORS) using vexil_auto_test_case_fixture = F;
#define VEXIL_UT_FIXTURE_SUITE_3(suite_name, F, decorators) \
    VEXIL_UT_SUITE_IMPL(suite_name, decorators) using vexil_auto_test_case_fixture = F;

// Constructing a registrar from an integer alone closes the suite in the registration order, and
// the brace closes its namespace. Each suite macro needs exactly one of these, or the braces no
// longer balance.
#define VEXIL_TEST_SUITE_END()                                                                                \
    static VEXIL_UT_NS::auto_test_unit_registrar VEXIL_PP_CAT(vexil_suite_end_registrar_, __LINE__)(1);       \
    }

// Decorators for the next declared unit, for the forms that take none:
// VEXIL_TEST_DECORATOR(* label("slow")) before VEXIL_TEST_CASE_TEMPLATE(...).
#define VEXIL_TEST_DECORATOR(decorators)                                                                      \
    [[maybe_unused]] static ::vexil::unit_test::decorator::collector_t& VEXIL_PP_CAT(vexil_decorators_,      \
                                                                                     __LINE__) = decorators;

// VEXIL_TEST_CASE_TEMPLATE(name, T, std::tuple<types...>): one case per type, named name<type>.
#define VEXIL_TEST_CASE_TEMPLATE(test_name, type_name, ...)                                                   \
    template <typename type_name>                                                                             \
    struct test_name : public vexil_auto_test_case_fixture {                                                  \
        void test_method();                                                                                   \
    };                                                                                                        \
    struct VEXIL_PP_CAT(test_name, _vexil_invoker) {                                                          \
        template <typename VEXIL_UT_T>                                                                        \
        static void run() {                                                                                   \
            VEXIL_UT_NS::run_test_body<test_name<VEXIL_UT_T>>();                                              \
        }                                                                                                     \
    };                                                                                                        \
    static VEXIL_UT_NS::auto_test_unit_registrar VEXIL_PP_CAT(test_name, _vexil_registrar)(                   \
        VEXIL_UT_NS::template_cases<VEXIL_PP_CAT(test_name, _vexil_invoker), __VA_ARGS__>::make(              \
            ::vexil::const_string(#test_name), VEXIL_TT_FILE, VEXIL_TT_LINE),                                 \
        VEXIL_UT_NO_DECORATORS);                                                                              \
    template <typename type_name>                                                                             \
    void test_name<type_name>::test_method()

// VEXIL_DATA_TEST_CASE(name, data, var...): a suite `name` with one case per
// sample of data (_0, _1, ...). data is a range (one variable) or, with
// <vexil/test/data/test_case.hpp>, a dataset with as many values per sample
// as there are variables. VEXIL_DATA_TEST_CASE_F runs each case in a fixture.
#define VEXIL_DATA_TEST_CASE(test_name, ...) \
    VEXIL_UT_DATA_CASE_IMPL(test_name, vexil_auto_test_case_fixture, __VA_ARGS__)
// The fixture comes first here, whereas VEXIL_FIXTURE_TEST_CASE takes it second.
#define VEXIL_DATA_TEST_CASE_F(fixture, test_name, ...) VEXIL_UT_DATA_CASE_IMPL(test_name, fixture, __VA_ARGS__)

// Emits three registrars whose order matters: one opens the suite, one adds the generated cases
// and one closes it. The data expression is evaluated once, during static initialization, and must
// have no comma outside parentheses. The test method is a template with one type per variable, so
// sample types are deduced: a single variable x gives test_method(VEXIL_UT_S1 const& x). The names
// are also passed on as one string, such as "a, b".
#define VEXIL_UT_DATA_CASE_IMPL(test_name, F, data, ...)                                                      \
    struct test_name : public F {                                                                             \
        template <VEXIL_PP_CAT(VEXIL_UT_DATA_TPARAMS_, VEXIL_PP_NARG(__VA_ARGS__))>                           \
        void test_method(VEXIL_PP_CAT(VEXIL_UT_DATA_PARAMS_, VEXIL_PP_NARG(__VA_ARGS__))(__VA_ARGS__));       \
    };                                                                                                        \
    static VEXIL_UT_NS::auto_test_unit_registrar VEXIL_PP_CAT(test_name, _vexil_suite_registrar)(             \
        ::vexil::const_string(#test_name), VEXIL_TT_FILE, VEXIL_TT_LINE, VEXIL_UT_NO_DECORATORS);             \
    static VEXIL_UT_NS::auto_test_unit_registrar VEXIL_PP_CAT(test_name, _vexil_cases_registrar)(             \
        VEXIL_UT_NS::make_data_cases<test_name, VEXIL_PP_NARG(__VA_ARGS__)>(data, #test_name, #__VA_ARGS__,   \
                                                                            VEXIL_TT_FILE, VEXIL_TT_LINE),    \
        VEXIL_UT_NO_DECORATORS);                                                                              \
    static VEXIL_UT_NS::auto_test_unit_registrar VEXIL_PP_CAT(test_name, _vexil_end_registrar)(1);            \
    template <VEXIL_PP_CAT(VEXIL_UT_DATA_TPARAMS_, VEXIL_PP_NARG(__VA_ARGS__))>                               \
    void test_name::test_method(VEXIL_PP_CAT(VEXIL_UT_DATA_PARAMS_, VEXIL_PP_NARG(__VA_ARGS__))(__VA_ARGS__))

// Each list extends the one before, so TPARAMS_3 expands to VEXIL_UT_S1, VEXIL_UT_S2 and
// VEXIL_UT_S3. The lists stop at seven variables; an eighth needs a new entry both here and in the
// PARAMS macros.
#define VEXIL_UT_DATA_TPARAMS_1 typename VEXIL_UT_S1
#define VEXIL_UT_DATA_TPARAMS_2 VEXIL_UT_DATA_TPARAMS_1, typename VEXIL_UT_S2
#define VEXIL_UT_DATA_TPARAMS_3 VEXIL_UT_DATA_TPARAMS_2, typename VEXIL_UT_S3
#define VEXIL_UT_DATA_TPARAMS_4 VEXIL_UT_DATA_TPARAMS_3, typename VEXIL_UT_S4
#define VEXIL_UT_DATA_TPARAMS_5 VEXIL_UT_DATA_TPARAMS_4, typename VEXIL_UT_S5
#define VEXIL_UT_DATA_TPARAMS_6 VEXIL_UT_DATA_TPARAMS_5, typename VEXIL_UT_S6
#define VEXIL_UT_DATA_TPARAMS_7 VEXIL_UT_DATA_TPARAMS_6, typename VEXIL_UT_S7
// The type names must match those in the TPARAMS list of the same count. The attribute lets a body
// ignore a variable without a compiler warning.
#define VEXIL_UT_DATA_PARAMS_1(a) [[maybe_unused]] VEXIL_UT_S1 const& a
// For the variables x and y this gives VEXIL_UT_S1 const& x, VEXIL_UT_S2 const& y, so the two may
// differ in type.
#define VEXIL_UT_DATA_PARAMS_2(a, b) VEXIL_UT_DATA_PARAMS_1(a), [[maybe_unused]] VEXIL_UT_S2 const& b
#define VEXIL_UT_DATA_PARAMS_3(a, b, c) VEXIL_UT_DATA_PARAMS_2(a, b), [[maybe_unused]] VEXIL_UT_S3 const& c
#define VEXIL_UT_DATA_PARAMS_4(a, b, c, d) VEXIL_UT_DATA_PARAMS_3(a, b, c), [[maybe_unused]] VEXIL_UT_S4 const& d
#define VEXIL_UT_DATA_PARAMS_5(a, b, c, d, e) VEXIL_UT_DATA_PARAMS_4(a, b, c, d), [[maybe_unused]] VEXIL_UT_S5 const& e
#define VEXIL_UT_DATA_PARAMS_6(a, b, c, d, e, f) VEXIL_UT_DATA_PARAMS_5(a, b, c, d, e), [[maybe_unused]] VEXIL_UT_S6 const& f
#define VEXIL_UT_DATA_PARAMS_7(a, b, c, d, e, f, g) VEXIL_UT_DATA_PARAMS_6(a, b, c, d, e, f), [[maybe_unused]] VEXIL_UT_S7 const& g

// Set-up and tear-down around the whole run: F's constructor and destructor
// (and its setup()/teardown(), when it has them).
#define VEXIL_GLOBAL_FIXTURE(F) \
    static VEXIL_UT_NS::global_fixture_impl<F> VEXIL_PP_CAT(vexil_global_fixture_, __LINE__);
// Expands to the same object as VEXIL_GLOBAL_FIXTURE. Both name it after the line, so two global
// fixtures in one scope cannot share a source line.
#define VEXIL_TEST_GLOBAL_FIXTURE(F) VEXIL_GLOBAL_FIXTURE(F)

// A configuration class: an observer derived from global_configuration, or
// any class constructed when the run starts and destroyed when it ends.
#define VEXIL_TEST_GLOBAL_CONFIGURATION(C) \
    static VEXIL_UT_NS::global_configuration_holder<C> VEXIL_PP_CAT(vexil_global_configuration_, __LINE__);

// Defines main; the master suite takes the given name.
#define VEXIL_TEST_MAIN(module_name)                                                                     \
    int main(int argc, char* argv[]) {                                                                   \
        ::vexil::unit_test::framework::master_test_suite().name = module_name;                          \
        return ::vexil::unit_test::unit_test_main(&VEXIL_UT_NS::init_nothing, argc, argv);               \
    }

#endif
