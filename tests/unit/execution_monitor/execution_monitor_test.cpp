// Guarded calls: the handler ladder, message storage, error-info exceptions,
// user translators and the fixed debugger and floating-point answers.
#include <vexil/test/debug.hpp>
#include <vexil/test/exception.hpp>
#include <vexil/test/execution_monitor.hpp>

#include "execution_monitor/error_reporting.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cfenv>
#include <cstring>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>

using vexil::const_string;
using vexil::execution_exception;
using vexil::execution_monitor;
using ee = vexil::execution_exception;

namespace ladder_test {

// Matches rows 9 and 16; the earlier row must win.
struct dual_error : std::invalid_argument, std::runtime_error {
    // The two texts differ so that the report shows which base was matched. Each base brings its
    // own std::exception subobject, which makes that base ambiguous: a handler for std::exception
    // alone would not catch this type.
    dual_error() : std::invalid_argument("as invalid argument"), std::runtime_error("as runtime error") {}
};

// Adds no handler-visible type of its own, so it is caught as a std::runtime_error while the
// report still has to name the derived class.
struct custom_runtime : std::runtime_error {
    custom_runtime() : std::runtime_error("custom what") {}
};

// Derives straight from std::exception, so no handler for a more specific standard class can take
// it.
struct plain_std : std::exception {
    char const* what() const noexcept override { return "plain what"; }
};

struct tagged : vexil::exception {};

struct tagged_logic : std::logic_error, vexil::exception {
    tagged_logic() : std::logic_error("tagged logic") {}
};

}  // namespace ladder_test

namespace {

// What left execute, copied before the next report can overwrite the buffer.
struct reported {
    // Widened to int, which compares directly with the unscoped error enumerators.
    int code;
    std::string what;
    std::string file;
    std::uint64_t line;
    std::string function;
};

// An empty optional means that execute returned normally. The result is written only in that case,
// so a caller's starting value such as -1 survives a report. Exceptions other than
// execution_exception are not caught here and reach the test.
std::optional<reported> run_guarded(execution_monitor& m, std::function<int()> const& f, int* result = nullptr) {
    try {
        int r = m.execute(f);
        if (result)
            *result = r;
        return std::nullopt;
    } catch (execution_exception const& e) {
        return reported{static_cast<int>(e.code()), e.what().str(), e.where().file_name.str(), e.where().line_num,
                        e.where().function.str()};
    }
}

// A fresh monitor for each call keeps translators and settings from carrying over between rows.
std::optional<reported> run_guarded(std::function<int()> const& f) {
    execution_monitor m;
    return run_guarded(m, f);
}

// The exception is held by value and copied by each throw, so the callable can be copied and run
// after the argument is gone. The thrown type is exactly E, which must therefore be the concrete
// type and not a base.
template <typename E>
std::function<int()> thrower(E e) {
    return [e]() -> int { throw e; };
}

struct ladder_row {
    char const* name;
    std::function<int()> body;
    std::string expected;  // whole message
};

// The texts of default-constructed standard exceptions are left to the library, so the rows ask
// the same type instead of using literals. Returning a string matters because the argument is
// usually a temporary.
std::string what_of(std::exception const& e) { return e.what(); }

}  // namespace

// These bodies throw without recording a place, hence the default location in each row. The rows
// for derived classes also show that the prefix is the dynamic type, not the name of the handler
// that matched.
TEST(HandlerLadder, EachRowReportsItsTextWithUnknownLocation) {
    ladder_row const rows[] = {
        {"C string", thrower<char const*>("a C text"), "C string: a C text"},
        {"std::string", thrower(std::string("a std text")), "std::string: a std text"},
        {"bad_alloc", thrower(std::bad_alloc()), "std::bad_alloc: " + what_of(std::bad_alloc())},
        {"bad_cast", thrower(std::bad_cast()), "std::bad_cast: " + what_of(std::bad_cast())},
        {"bad_typeid", thrower(std::bad_typeid()), "std::bad_typeid: " + what_of(std::bad_typeid())},
        {"bad_exception", thrower(std::bad_exception()), "std::bad_exception: " + what_of(std::bad_exception())},
        {"domain_error", thrower(std::domain_error("d")), "std::domain_error: d"},
        {"invalid_argument", thrower(std::invalid_argument("i")), "std::invalid_argument: i"},
        {"length_error", thrower(std::length_error("l")), "std::length_error: l"},
        {"out_of_range", thrower(std::out_of_range("o")), "std::out_of_range: o"},
        {"range_error", thrower(std::range_error("r")), "std::range_error: r"},
        {"overflow_error", thrower(std::overflow_error("ov")), "std::overflow_error: ov"},
        {"underflow_error", thrower(std::underflow_error("un")), "std::underflow_error: un"},
        {"logic_error", thrower(std::logic_error("lo")), "std::logic_error: lo"},
        {"runtime_error", thrower(std::runtime_error("ru")), "std::runtime_error: ru"},
        {"exception", thrower(std::exception()), "std::exception: " + what_of(std::exception())},
        {"derived runtime_error", thrower(ladder_test::custom_runtime()), "ladder_test::custom_runtime: custom what"},
        {"derived exception", thrower(ladder_test::plain_std()), "ladder_test::plain_std: plain what"},
        {"first matching row", thrower(ladder_test::dual_error()), "ladder_test::dual_error: as invalid argument"},
        {"empty callable",
         [] {
             // Calling an empty std::function throws std::bad_function_call inside the inner
             // monitor. That monitor turns it into an execution_exception, which the outer guarded
             // call passes on unchanged, so the message is not wrapped twice.
             vexil::execution_monitor().vexecute(std::function<void()>());
             return 0;
         },
         "std::bad_function_call: " + what_of(std::bad_function_call())},
        {"unknown type", thrower(42), "unknown type"},
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.name);
        auto r = run_guarded(row.body);
        // A missing report ends the whole test here, since the checks below read through the
        // optional; the trace names the row.
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->code, ee::cpp_exception_error);
        EXPECT_EQ(r->what, row.expected);
        EXPECT_EQ(r->file, "unknown location");
        EXPECT_EQ(r->line, 0u);
        EXPECT_EQ(r->function, "");
    }
}

TEST(HandlerLadder, SystemErrorNamesTheFailedCallAndErrno) {
    auto r = run_guarded([]() -> int {
        // The exception is given only the text of the call, so the error number has to come from
        // errno, which must be set right before the throw.
        errno = ENOENT;
        throw vexil::system_error("open(config)");
    });
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->code, ee::cpp_exception_error);
    EXPECT_EQ(r->what, std::string("system_error produced by: open(config): ") + std::strerror(ENOENT));
    EXPECT_EQ(r->file, "unknown location");
}

TEST(HandlerLadder, ErrorInfoExceptionsGiveTheirTextAndThrowLocation) {
    auto r = run_guarded([]() -> int {
        ladder_test::tagged e;
        // The recorded place shows up twice: as the "file(line): " head of the message and as the
        // separate location fields of the report.
        e.set_throw_location("suite/file.cpp", 17, "check_it");
        e.add_diagnostic("[tag] extra record");
        throw e;
    });
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->code, ee::cpp_exception_error);
    EXPECT_EQ(r->what,
              "suite/file.cpp(17): Throw in function check_it\n"
              "Dynamic exception type: ladder_test::tagged\n"
              "[tag] extra record\n");
    EXPECT_EQ(r->file, "suite/file.cpp");
    EXPECT_EQ(r->line, 17u);
    EXPECT_EQ(r->function, "check_it");

    // With nothing recorded, the first line of the message becomes a placeholder and the fields
    // take the same defaults as for an ordinary exception.
    r = run_guarded(thrower(ladder_test::tagged()));
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->what,
              "Throw location unknown (consider using VEXIL_THROW_EXCEPTION)\n"
              "Dynamic exception type: ladder_test::tagged\n");
    EXPECT_EQ(r->file, "unknown location");
    EXPECT_EQ(r->line, 0u);
    EXPECT_EQ(r->function, "");

    // A standard exception that is also an error-info exception is caught as
    // the latter, what() included.
    r = run_guarded([]() -> int {
        ladder_test::tagged_logic e;
        // Only the function is known here. The message drops the "file(line): " head, and the
        // negative line is reported as 0; converted directly to the unsigned field it would become
        // a huge number.
        e.set_throw_location(nullptr, -1, "fn");
        throw e;
    });
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->what,
              "Throw in function fn\n"
              "Dynamic exception type: ladder_test::tagged_logic\n"
              "std::exception::what: tagged logic\n");
    EXPECT_EQ(r->file, "unknown location");
    EXPECT_EQ(r->line, 0u);
    EXPECT_EQ(r->function, "fn");
}

namespace {
// Holds the line of the throw below, so the two declarations must stay adjacent and the macro call
// must stay on one line.
int const located_throw_line = __LINE__ + 1;
// The attribute lets the int-returning lambda below call this without a return statement.
[[noreturn]] void throw_located() { VEXIL_THROW_EXCEPTION(std::out_of_range("index 9")); }
}  // namespace

TEST(HandlerLadder, ThrowMacroRecordsLocationAndKeepsTheOriginalType) {
    bool caught_as_original = false;
    try {
        // The macro throws a wrapper type, yet existing handlers for the original type must keep
        // working with the same what().
        throw_located();
    } catch (std::out_of_range const& e) {
        caught_as_original = std::string(e.what()) == "index 9";
    }
    EXPECT_TRUE(caught_as_original);

    auto r = run_guarded([]() -> int { throw_located(); });
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->file, __FILE__);
    EXPECT_EQ(r->line, static_cast<std::uint64_t>(located_throw_line));
    EXPECT_EQ(r->function, "throw_located");
    // Built from __FILE__ because the spelling of the path depends on how the build names the
    // source.
    EXPECT_EQ(r->what, std::string(__FILE__) + "(" + std::to_string(located_throw_line) +
                           "): Throw in function throw_located\n"
                           "Dynamic exception type: vexil::detail::exception_with_location<std::out_of_range>\n"
                           "std::exception::what: index 9\n");
}

TEST(HandlerLadder, AbortedCallsReturnZeroAndRecordsPassThrough) {
    execution_monitor m;
    int result = -1;
    // The change from -1 to 0 proves that execute returned a value of its own and that the abort
    // was not turned into a report.
    EXPECT_FALSE(run_guarded(m, []() -> int { throw vexil::execution_aborted(); }, &result).has_value());
    EXPECT_EQ(result, 0);

    EXPECT_FALSE(run_guarded(m, [] { return 7; }, &result).has_value());
    EXPECT_EQ(result, 7);

    // Static storage lets the captureless lambda below name the array and keeps the characters
    // alive while the exception's const_string refers to them.
    static char const message[] = "already reported";
    auto r = run_guarded(m, []() -> int {
        throw execution_exception(ee::user_fatal_error, const_string(message),
                                  execution_exception::location("f.cpp", 3, "g"));
    });
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->code, ee::user_fatal_error);
    EXPECT_EQ(r->what, message);
    EXPECT_EQ(r->file, "f.cpp");
    EXPECT_EQ(r->line, 3u);
    EXPECT_EQ(r->function, "g");

    bool ran = false;
    EXPECT_NO_THROW(m.vexecute([&ran] { ran = true; }));
    EXPECT_TRUE(ran);
    // No debugger here, so catching system errors stays on.
    EXPECT_TRUE(m.p_catch_system_errors);
}

// The limit counts the prefix too: "std::runtime_error: " takes 20 characters, so 4074 of the 5000
// x's remain.
TEST(ReportError, TruncatesAt4094Characters) {
    std::string const long_what(5000, 'x');
    auto r = run_guarded(thrower(std::runtime_error(long_what)));
    ASSERT_TRUE(r.has_value());
    std::string const full = "std::runtime_error: " + long_what;
    EXPECT_EQ(r->what.size(), 4094u);
    EXPECT_TRUE(r->what == full.substr(0, 4094));  // avoids a 4 KB failure message

    // Exactly 4094 characters still fit.
    std::string const fits(4094 - std::strlen("std::string: "), 'y');
    // The 13-character prefix plus 4081 y's comes to exactly 4094, so nothing may be cut.
    r = run_guarded(thrower(fits));
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->what, "std::string: " + fits);
}

TEST(ReportError, EmptyMessageIsReplaced) {
    char const* const replacement = "uncaught exception, system error or abort requested";
    // The replacement is made even when the exception is built directly, without going through
    // report_error.
    execution_exception direct(ee::user_error, const_string(), execution_exception::location());
    EXPECT_EQ(direct.what(), replacement);
    EXPECT_EQ(direct.code(), ee::user_error);

    try {
        // The format is not empty but its result is, so this covers emptiness found only after
        // formatting.
        vexil::detail::report_error(ee::system_error, "%s", "");
        FAIL() << "report_error returned";
    } catch (execution_exception const& e) {
        EXPECT_EQ(e.what(), replacement);
        EXPECT_EQ(e.code(), ee::system_error);
    }
}

TEST(ReportError, MessagesShareOneBufferAndLocationsFollowTheSource) {
    const_string first;
    try {
        vexil::detail::report_error(ee::user_error, "first %d", 1);
    } catch (execution_exception const& e) {
        // Kept as a view on purpose; str() would copy the text and hide the sharing. The last
        // check compares only six characters, so it does not depend on how the old length of 7
        // cuts "second two".
        first = e.what();
    }
    EXPECT_EQ(first, "first 1");
    ladder_test::tagged src;
    // Each part of the location falls back separately: the file is kept, while -1 becomes 0 and
    // the null function becomes empty.
    src.set_throw_location("src.cpp", -1, nullptr);
    try {
        vexil::detail::report_error(ee::user_error, &src, "second %s", "two");
    } catch (execution_exception const& e) {
        EXPECT_EQ(e.what(), "second two");
        EXPECT_EQ(e.where().file_name, "src.cpp");
        EXPECT_EQ(e.where().line_num, 0u);
        EXPECT_TRUE(e.where().function.empty());
    }
    // The earlier view now shows the newer text.
    EXPECT_EQ(first.substr(0, 6), "second");
}

TEST(Location, NullTextsBecomeDefaults) {
    // The cast selects the constructor taking a C string, where a null file name is replaced by
    // the default text.
    execution_exception::location a(static_cast<char const*>(nullptr), 5, nullptr);
    EXPECT_EQ(a.file_name, "unknown location");
    EXPECT_EQ(a.line_num, 5u);
    EXPECT_TRUE(a.function.empty());

    // An empty const_string is not treated like a null pointer: the file name stays empty.
    execution_exception::location b(const_string(), 6, "h");
    EXPECT_TRUE(b.file_name.empty());
    EXPECT_EQ(b.function, "h");
}

TEST(TypeidName, DemanglesTheDynamicType) {
    ladder_test::custom_runtime derived;
    // The name must be looked up through a base reference, otherwise the static type would give
    // the same answer.
    std::exception const& base = derived;
    EXPECT_EQ(vexil::detail::typeid_name(base), "ladder_test::custom_runtime");
    // Text that cannot be demangled comes back unchanged.
    EXPECT_EQ(vexil::detail::demangle("not a mangled name"), "not a mangled name");
}

namespace translator_test {
struct base_error {
    int value;
};
// Being derived, it also matches a translator for base_error, which the order and erase checks
// below rely on.
struct derived_error : base_error {};
}  // namespace translator_test

TEST(Translators, RegisteredTypesAreTranslated) {
    using translator_test::base_error;
    using translator_test::derived_error;
    execution_monitor m;
    int seen = 0;
    // This translator throws, and what it throws is then reported by the ladder in place of the
    // original exception.
    vexil::register_exception_translator<base_error>(m, [&seen](base_error const& e) {
        seen = e.value;
        throw std::runtime_error("base " + std::to_string(e.value));
    });

    auto r = run_guarded(m, []() -> int { throw base_error{3}; });
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(r->what, "std::runtime_error: base 3");

    // Other types still reach the ladder.
    r = run_guarded(m, thrower(std::string("other")));
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->what, "std::string: other");

    // The newest translator is tried first; one that returns ends the call normally.
    m.register_exception_translator<derived_error>([](derived_error const& e) { return 100 + e.value; });
    int result = 0;
    // Had the base_error translator been tried first, this would be the report "base 4"; instead
    // the newer one returns 100 + 4.
    EXPECT_FALSE(run_guarded(m, []() -> int { throw derived_error{{4}}; }, &result).has_value());
    EXPECT_EQ(result, 104);

    EXPECT_TRUE(vexil::erase_exception_translator<derived_error>(m));
    // The second erase finds nothing left to remove and says so.
    EXPECT_FALSE(m.erase_exception_translator<derived_error>());
    // With its own translator gone, the same type falls back to the one for its base.
    r = run_guarded(m, []() -> int { throw derived_error{{5}}; });
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->what, "std::runtime_error: base 5");

    m.clear_exception_translators();
    // Neither a translator nor a standard base is left to match, so the last row of the ladder
    // answers.
    r = run_guarded(m, []() -> int { throw base_error{6}; });
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->what, "unknown type");
}

TEST(Translators, AThrowingTranslatorFeedsEarlierOnes) {
    struct first {};
    struct second {};
    execution_monitor m;
    bool void_translator_ran = false;
    // Registration order matters: this one is older, so it can still catch what the newer
    // translator throws.
    m.register_exception_translator<first>([&](first const&) { void_translator_ran = true; });
    m.register_exception_translator<second>([](second const&) { throw first(); });
    int result = -1;
    EXPECT_FALSE(run_guarded(m, []() -> int { throw second(); }, &result).has_value());
    EXPECT_TRUE(void_translator_ran);
    // A translator that returns void leaves no value to pass on, so the call yields 0 and replaces
    // the initial -1.
    EXPECT_EQ(result, 0);
}

TEST(DebugAndFpe, FixedAnswers) {
    EXPECT_FALSE(vexil::debug::under_debugger());
    EXPECT_FALSE(vexil::debug::attach_debugger(true));
    EXPECT_FALSE(vexil::debug::attach_debugger(false));
    bool started = false;
    EXPECT_EQ(vexil::debug::set_debugger("gdb", [&started](vexil::debug::dbg_startup_info const&) { started = true; }),
              "");
    // Tried again after registering a debugger, to show that the start-up callback is still not
    // run.
    EXPECT_FALSE(vexil::debug::attach_debugger());
    EXPECT_FALSE(started);

    // The trapping state is left as found, whatever was asked.
    feenableexcept(FE_DIVBYZERO);
    // Read back rather than assumed, so traps that were already on before the test do not matter.
    int const traps = fegetexcept();
    EXPECT_EQ(vexil::fpe::enable(vexil::fpe::fpe_all), 0u);
    EXPECT_EQ(fegetexcept(), traps);
    // This names the very trap that was switched on above, so a call that really changed the state
    // would be noticed by the next check.
    EXPECT_EQ(vexil::fpe::disable(vexil::fpe::fpe_divbyzero), 1u);
    EXPECT_EQ(fegetexcept(), traps);
    EXPECT_EQ(vexil::fpe::enable(vexil::fpe::fpe_off), 0u);
    EXPECT_EQ(vexil::fpe::disable(vexil::fpe::fpe_all), 1u);
    EXPECT_EQ(fegetexcept(), traps);
    // The traps belong to the thread's floating-point environment and would outlive this test; a
    // later division by zero would then raise SIGFPE.
    fedisableexcept(FE_ALL_EXCEPT);
}
