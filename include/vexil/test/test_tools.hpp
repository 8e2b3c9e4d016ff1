/*
 * Turns the assertions written in a test module into calls that carry the operands, their source
 * text, the location and a level. A public macro stringizes its arguments, picks the level and
 * check kind, and passes them to an internal VEXIL_TT_ macro, which adds file and line and calls
 * the forwarder. Checks come in WARN, CHECK and REQUIRE forms that differ only in the level:
 * tl_warn, tl_check or tl_critical. The exception checks run the statement inside a try block
 * first and report its outcome afterwards. The message and context macros at the end carry no
 * condition and no level.
 */
#ifndef VEXIL_TEST_TEST_TOOLS_HPP
#define VEXIL_TEST_TEST_TOOLS_HPP

// The assertion macros of the test-module interface.
//
// Every macro expands to one call of a small inline forwarder
// (tools/forwarders.hpp; tools/decomposition.hpp for VEXIL_TEST), which ends
// in one call of the back-end (tools/backend.hpp): formatting, logging and the
// observer notification are out of line in the library, and values are
// printed lazily (tools/printers.hpp), only when some logger takes the entry.

#include <vexil/test/config.hpp>
#include <vexil/test/execution_aborted.hpp>
#include <vexil/test/support/const_string.hpp>
#include <vexil/test/support/lazy_ostream.hpp>
#include <vexil/test/support/preprocessor.hpp>
#include <vexil/test/tools/backend.hpp>
#include <vexil/test/tools/comparison.hpp>
#include <vexil/test/tools/decomposition.hpp>
#include <vexil/test/tools/expression.hpp>
#include <vexil/test/tools/forwarders.hpp>
#include <vexil/test/tools/printers.hpp>

#include <cstdint>
#include <exception>

#ifdef VEXIL_TEST_LIGHT_HPP
#include <vexil/test/tools/light_undef.hpp>
#endif

// ---------------------------------------------------------------------------
// Macros

#define VEXIL_TT_NS ::vexil::test_tools::tt_detail
// sizeof counts the terminating NUL, hence the minus one: "a.cpp" has size 6 and length 5. The
// length is thus a compile-time constant, which works because __FILE__ is a string literal and not
// a pointer.
#define VEXIL_TT_FILE ::vexil::const_string(__FILE__, sizeof(__FILE__) - 1)
// Expanded where the assertion stands, so it yields the line of the test and not of this header.
// The cast gives the std::uint64_t that the back-end takes for line numbers.
#define VEXIL_TT_LINE static_cast<std::uint64_t>(__LINE__)
// M is left without parentheses on purpose: "n is " << n becomes instance() << "n is " << n, a
// chain of lazy nodes. With parentheses the inner << would be applied to the string literal
// itself. The nodes hold references to each other and to the values, so the chain is valid only
// until the end of the full expression it is written in. Formatting is deferred, but calls inside
// M run when the chain is built, even if the check passes.
#define VEXIL_TT_LAZY(M) (::vexil::lazy_ostream::instance() << M)
// VEXIL_TEST (tools/expression.hpp) prints with print_log_value.
#define VEXIL_TT_EXPR_PRINTING ::vexil::test_tools::tt_detail::umbrella_printing

// The public macros stringize their arguments themselves, so that the texts
// in the log are the arguments as written, before any macro expansion.
#define VEXIL_TT_PRED(P, P_TEXT, TL)                                                                      \
    do {                                                                                                  \
        VEXIL_TT_NS::check_pred((P), P_TEXT, sizeof(P_TEXT) - 1, VEXIL_TT_FILE, VEXIL_TT_LINE,            \
                                VEXIL_TT_NS::TL);                                                         \
    } while (false)

// The do/while (false) wrapper makes the expansion one statement that takes a semicolon, so it can
// stand as the unbraced branch of an if with an else. The lazy chain is built inside the argument
// list and so outlives the whole check_msg call.
#define VEXIL_TT_MSG(P, M, TL)                                                                            \
    do {                                                                                                  \
        VEXIL_TT_NS::check_msg((P), VEXIL_TT_LAZY(M), VEXIL_TT_FILE, VEXIL_TT_LINE, VEXIL_TT_NS::TL);     \
    } while (false)

// OP goes in as the template argument and CT as the recorded check kind, and nothing here ties the
// two together, so callers must pass a matching pair. L and R are expanded once outside their
// texts, so an operand with side effects is evaluated by the macro only once.
#define VEXIL_TT_BINARY(L, R, L_TEXT, R_TEXT, TL, CT, OP)                                                 \
    do {                                                                                                  \
        VEXIL_TT_NS::check_binary<VEXIL_TT_NS::OP>((L), (R), L_TEXT, R_TEXT, VEXIL_TT_FILE, VEXIL_TT_LINE, \
                                                   VEXIL_TT_NS::TL, VEXIL_TT_NS::CT);                     \
    } while (false)

// Shared by the percent and the fraction checks; CT is the only thing that tells check_close which
// of the two the tolerance T means.
#define VEXIL_TT_CLOSE(L, R, T, L_TEXT, R_TEXT, T_TEXT, TL, CT)                                           \
    do {                                                                                                  \
        VEXIL_TT_NS::check_close((L), (R), (T), L_TEXT, R_TEXT, T_TEXT, VEXIL_TT_FILE, VEXIL_TT_LINE,     \
                                 VEXIL_TT_NS::TL, VEXIL_TT_NS::CT);                                       \
    } while (false)

// Takes no check kind, since one value against one bound is the only form.
#define VEXIL_TT_SMALL(V, T, V_TEXT, T_TEXT, TL)                                                          \
    do {                                                                                                  \
        VEXIL_TT_NS::check_small((V), (T), V_TEXT, T_TEXT, VEXIL_TT_FILE, VEXIL_TT_LINE, VEXIL_TT_NS::TL); \
    } while (false)

// Needs no kind or operator either: check_bitwise serves this comparison alone. The record for
// this kind shows the operands' texts, not their values.
#define VEXIL_TT_BITWISE(L, R, L_TEXT, R_TEXT, TL)                                                        \
    do {                                                                                                  \
        VEXIL_TT_NS::check_bitwise((L), (R), L_TEXT, R_TEXT, VEXIL_TT_FILE, VEXIL_TT_LINE, VEXIL_TT_NS::TL); \
    } while (false)

// ARGS_TEXT is the parenthesized argument list as written; the library splits it.
#define VEXIL_TT_PREDICATE(P, ARGS, P_TEXT, ARGS_TEXT, TL)                                                \
    do {                                                                                                  \
        VEXIL_TT_NS::make_pred_caller((P), P_TEXT, sizeof(P_TEXT) - 1, ARGS_TEXT, VEXIL_TT_FILE,          \
                                      VEXIL_TT_LINE, VEXIL_TT_NS::TL)(VEXIL_PP_UNPAREN ARGS);             \
    } while (false)

// The texts go into a local array in the order left begin, left end, right begin, right end, which
// is the order the ct_equal_coll record expects; reordering it would mislabel the ranges. The
// array is in scope while B1 to E2 are evaluated, so its prefixed name keeps it from hiding a name
// used in the test.
#define VEXIL_TT_COLLECTIONS(B1, E1, B2, E2, B1_TEXT, E1_TEXT, B2_TEXT, E2_TEXT, TL)                      \
    do {                                                                                                  \
        char const* const vexil_tt_exprs[] = {B1_TEXT, E1_TEXT, B2_TEXT, E2_TEXT};                        \
        VEXIL_TT_NS::check_collections((B1), (E1), (B2), (E2), vexil_tt_exprs, VEXIL_TT_FILE, VEXIL_TT_LINE, \
                                       VEXIL_TT_NS::TL);                                                  \
    } while (false)

// The outcome starts as nothing_thrown and keeps that value if S completes. An exception matching
// E, derived types included, is passed to PRED, giving expected_thrown or expected_rejected. The
// execution_aborted handler must precede the catch-all, so that an abort goes on unwinding and is
// not counted as other_thrown. With E as std::exception, a thrown int ends as other_thrown and is
// kept in vexil_tt_other for the report. report_throw stands outside the try block, so what it
// throws does not land in these handlers. If PRED itself throws, that exception leaves the macro
// without a report.
#define VEXIL_TT_THROW_IMPL(S, E, PRED, S_TEXT, E_TEXT, PRED_TEXT, KIND, TL)                                  \
    do {                                                                                                      \
        VEXIL_TT_NS::throw_outcome vexil_tt_outcome = VEXIL_TT_NS::nothing_thrown;                            \
        ::std::exception_ptr vexil_tt_other;                                                                  \
        try {                                                                                                 \
            S;                                                                                                \
        } catch (E const& vexil_tt_ex) {                                                                      \
            vexil_tt_outcome =                                                                                \
                (PRED)(vexil_tt_ex) ? VEXIL_TT_NS::expected_thrown : VEXIL_TT_NS::expected_rejected;          \
        } catch (::vexil::execution_aborted const&) {                                                         \
            throw;                                                                                            \
        } catch (...) {                                                                                       \
            vexil_tt_outcome = VEXIL_TT_NS::other_thrown;                                                     \
            vexil_tt_other = ::std::current_exception();                                                      \
        }                                                                                                     \
        VEXIL_TT_NS::report_throw(VEXIL_TT_NS::KIND, vexil_tt_outcome, vexil_tt_other, S_TEXT, E_TEXT,        \
                                  PRED_TEXT, VEXIL_TT_FILE, VEXIL_TT_LINE, VEXIL_TT_NS::TL);                  \
    } while (false)

// The same scheme without an expected type: whatever S throws becomes other_thrown, except
// execution_aborted, which is rethrown and skips the report. The kind is fixed to tck_no_throw,
// for which nothing_thrown is the wanted outcome.
#define VEXIL_TT_NO_THROW(S, S_TEXT, TL)                                                                    \
    do {                                                                                                    \
        VEXIL_TT_NS::throw_outcome vexil_tt_outcome = VEXIL_TT_NS::nothing_thrown;                          \
        ::std::exception_ptr vexil_tt_other;                                                                \
        try {                                                                                               \
            S;                                                                                              \
        } catch (::vexil::execution_aborted const&) {                                                       \
            throw;                                                                                          \
        } catch (...) {                                                                                     \
            vexil_tt_outcome = VEXIL_TT_NS::other_thrown;                                                   \
            vexil_tt_other = ::std::current_exception();                                                    \
        }                                                                                                   \
        VEXIL_TT_NS::report_throw(VEXIL_TT_NS::tck_no_throw, vexil_tt_outcome, vexil_tt_other, S_TEXT, "", \
                                  "", VEXIL_TT_FILE, VEXIL_TT_LINE, VEXIL_TT_NS::TL);                       \
    } while (false)

// Predicates
#define VEXIL_WARN(P) VEXIL_TT_PRED(P, #P, tl_warn)
// P is one macro argument, so a comma outside parentheses, as in is_same<a, b>(), splits it and
// fails to compile; an extra pair of parentheses around the expression avoids that. The same holds
// for the operands of the macros below.
#define VEXIL_CHECK(P) VEXIL_TT_PRED(P, #P, tl_check)
#define VEXIL_REQUIRE(P) VEXIL_TT_PRED(P, #P, tl_critical)
#define VEXIL_WARN_MESSAGE(P, M) VEXIL_TT_MSG(P, M, tl_warn)
// The text of P is not passed on, so M has to say what was checked. M may be a chain, as in
// VEXIL_CHECK_MESSAGE(n > 0, "n is " << n).
#define VEXIL_CHECK_MESSAGE(P, M) VEXIL_TT_MSG(P, M, tl_check)
#define VEXIL_REQUIRE_MESSAGE(P, M) VEXIL_TT_MSG(P, M, tl_critical)
// The condition is the constant false, so reaching this line reports a failure, at the same level
// as VEXIL_CHECK.
#define VEXIL_ERROR(M) VEXIL_TT_MSG(false, M, tl_check)
// Differs from VEXIL_ERROR only in the level, tl_critical.
#define VEXIL_FAIL(M) VEXIL_TT_MSG(false, M, tl_critical)

// Comparisons
#define VEXIL_WARN_EQUAL(L, R) VEXIL_TT_BINARY(L, R, #L, #R, tl_warn, ct_equal, equal_op)
// In these rows the ct_ and _op names must change together: ct_ne beside equal_op would still
// compile, but the record would name another relation than the one tested.
#define VEXIL_CHECK_EQUAL(L, R) VEXIL_TT_BINARY(L, R, #L, #R, tl_check, ct_equal, equal_op)
#define VEXIL_REQUIRE_EQUAL(L, R) VEXIL_TT_BINARY(L, R, #L, #R, tl_critical, ct_equal, equal_op)
#define VEXIL_WARN_NE(L, R) VEXIL_TT_BINARY(L, R, #L, #R, tl_warn, ct_ne, ne_op)
#define VEXIL_CHECK_NE(L, R) VEXIL_TT_BINARY(L, R, #L, #R, tl_check, ct_ne, ne_op)
#define VEXIL_REQUIRE_NE(L, R) VEXIL_TT_BINARY(L, R, #L, #R, tl_critical, ct_ne, ne_op)
#define VEXIL_WARN_LT(L, R) VEXIL_TT_BINARY(L, R, #L, #R, tl_warn, ct_lt, lt_op)
#define VEXIL_CHECK_LT(L, R) VEXIL_TT_BINARY(L, R, #L, #R, tl_check, ct_lt, lt_op)
#define VEXIL_REQUIRE_LT(L, R) VEXIL_TT_BINARY(L, R, #L, #R, tl_critical, ct_lt, lt_op)
#define VEXIL_WARN_LE(L, R) VEXIL_TT_BINARY(L, R, #L, #R, tl_warn, ct_le, le_op)
#define VEXIL_CHECK_LE(L, R) VEXIL_TT_BINARY(L, R, #L, #R, tl_check, ct_le, le_op)
#define VEXIL_REQUIRE_LE(L, R) VEXIL_TT_BINARY(L, R, #L, #R, tl_critical, ct_le, le_op)
#define VEXIL_WARN_GT(L, R) VEXIL_TT_BINARY(L, R, #L, #R, tl_warn, ct_gt, gt_op)
#define VEXIL_CHECK_GT(L, R) VEXIL_TT_BINARY(L, R, #L, #R, tl_check, ct_gt, gt_op)
#define VEXIL_REQUIRE_GT(L, R) VEXIL_TT_BINARY(L, R, #L, #R, tl_critical, ct_gt, gt_op)
#define VEXIL_WARN_GE(L, R) VEXIL_TT_BINARY(L, R, #L, #R, tl_warn, ct_ge, ge_op)
#define VEXIL_CHECK_GE(L, R) VEXIL_TT_BINARY(L, R, #L, #R, tl_check, ct_ge, ge_op)
#define VEXIL_REQUIRE_GE(L, R) VEXIL_TT_BINARY(L, R, #L, #R, tl_critical, ct_ge, ge_op)

// Floating point: CLOSE takes a tolerance in percent, CLOSE_FRACTION a fraction, SMALL an absolute bound
#define VEXIL_WARN_CLOSE(L, R, T) VEXIL_TT_CLOSE(L, R, T, #L, #R, #T, tl_warn, ct_close)
// T is in percent: a tolerance of one percent is written 1.0 here and 0.01 in the CLOSE_FRACTION
// form. The comparison is relative to both operands.
#define VEXIL_CHECK_CLOSE(L, R, T) VEXIL_TT_CLOSE(L, R, T, #L, #R, #T, tl_check, ct_close)
#define VEXIL_REQUIRE_CLOSE(L, R, T) VEXIL_TT_CLOSE(L, R, T, #L, #R, #T, tl_critical, ct_close)
#define VEXIL_WARN_CLOSE_FRACTION(L, R, T) VEXIL_TT_CLOSE(L, R, T, #L, #R, #T, tl_warn, ct_close_fraction)
// Expands to the same forwarder as VEXIL_CHECK_CLOSE; swapping one macro for the other without
// rescaling T changes the tolerance by a factor of 100.
#define VEXIL_CHECK_CLOSE_FRACTION(L, R, T) VEXIL_TT_CLOSE(L, R, T, #L, #R, #T, tl_check, ct_close_fraction)
#define VEXIL_REQUIRE_CLOSE_FRACTION(L, R, T) VEXIL_TT_CLOSE(L, R, T, #L, #R, #T, tl_critical, ct_close_fraction)
#define VEXIL_WARN_SMALL(V, T) VEXIL_TT_SMALL(V, T, #V, #T, tl_warn)
// Suited to values expected near zero, where a tolerance relative to the operands has nothing
// useful to scale with.
#define VEXIL_CHECK_SMALL(V, T) VEXIL_TT_SMALL(V, T, #V, #T, tl_check)
#define VEXIL_REQUIRE_SMALL(V, T) VEXIL_TT_SMALL(V, T, #V, #T, tl_critical)

// Predicates with arguments: VEXIL_CHECK_PREDICATE(is_even, (x)); bit patterns; collections
#define VEXIL_WARN_PREDICATE(P, ARGS) VEXIL_TT_PREDICATE(P, ARGS, #P, #ARGS, tl_warn)
// ARGS must bring its own parentheses, even for one argument. With (x, y) the text becomes "(x,
// y)", while VEXIL_PP_UNPAREN strips the parentheses so that the caller object is invoked with x,
// y.
#define VEXIL_CHECK_PREDICATE(P, ARGS) VEXIL_TT_PREDICATE(P, ARGS, #P, #ARGS, tl_check)
#define VEXIL_REQUIRE_PREDICATE(P, ARGS) VEXIL_TT_PREDICATE(P, ARGS, #P, #ARGS, tl_critical)
#define VEXIL_WARN_BITWISE_EQUAL(L, R) VEXIL_TT_BITWISE(L, R, #L, #R, tl_warn)
#define VEXIL_CHECK_BITWISE_EQUAL(L, R) VEXIL_TT_BITWISE(L, R, #L, #R, tl_check)
#define VEXIL_REQUIRE_BITWISE_EQUAL(L, R) VEXIL_TT_BITWISE(L, R, #L, #R, tl_critical)
#define VEXIL_WARN_EQUAL_COLLECTIONS(B1, E1, B2, E2) VEXIL_TT_COLLECTIONS(B1, E1, B2, E2, #B1, #E1, #B2, #E2, tl_warn)
// Takes two ranges as begin and end pairs, first the left one, then the right one.
#define VEXIL_CHECK_EQUAL_COLLECTIONS(B1, E1, B2, E2) VEXIL_TT_COLLECTIONS(B1, E1, B2, E2, #B1, #E1, #B2, #E2, tl_check)
#define VEXIL_REQUIRE_EQUAL_COLLECTIONS(B1, E1, B2, E2) VEXIL_TT_COLLECTIONS(B1, E1, B2, E2, #B1, #E1, #B2, #E2, tl_critical)

// Exceptions
#define VEXIL_WARN_THROW(S, E) VEXIL_TT_THROW_IMPL(S, E, VEXIL_TT_NS::accept_any{}, #S, #E, "", tck_throw, tl_warn)
// accept_any fills the predicate's place, so this check and the EXCEPTION form share one
// expansion; tck_throw tells the report which of them was written. E is used as E const& in a
// handler, so it must be a type that can be caught that way.
#define VEXIL_CHECK_THROW(S, E) VEXIL_TT_THROW_IMPL(S, E, VEXIL_TT_NS::accept_any{}, #S, #E, "", tck_throw, tl_check)
#define VEXIL_REQUIRE_THROW(S, E) VEXIL_TT_THROW_IMPL(S, E, VEXIL_TT_NS::accept_any{}, #S, #E, "", tck_throw, tl_critical)
#define VEXIL_WARN_EXCEPTION(S, E, P) VEXIL_TT_THROW_IMPL(S, E, P, #S, #E, #P, tck_exception, tl_warn)
// P is called with the caught exception as a const reference, and its result is used as a
// condition. It runs only when an exception matching E arrives; a false result means
// expected_rejected, even though the type was right.
#define VEXIL_CHECK_EXCEPTION(S, E, P) VEXIL_TT_THROW_IMPL(S, E, P, #S, #E, #P, tck_exception, tl_check)
#define VEXIL_REQUIRE_EXCEPTION(S, E, P) VEXIL_TT_THROW_IMPL(S, E, P, #S, #E, #P, tck_exception, tl_critical)
#define VEXIL_WARN_NO_THROW(S) VEXIL_TT_NO_THROW(S, #S, tl_warn)
#define VEXIL_CHECK_NO_THROW(S) VEXIL_TT_NO_THROW(S, #S, tl_check)
#define VEXIL_REQUIRE_NO_THROW(S) VEXIL_TT_NO_THROW(S, #S, tl_critical)

// Messages, checkpoints, context
#define VEXIL_TEST_MESSAGE(M)                                                           \
    do {                                                                                \
        VEXIL_TT_NS::log_message(VEXIL_TT_FILE, VEXIL_TT_LINE, VEXIL_TT_LAZY(M));        \
    } while (false)
// The message is a lazy chain of temporaries that end with this statement, so set_checkpoint can
// use the chain itself only during the call.
#define VEXIL_TEST_CHECKPOINT(M)                                                        \
    do {                                                                                \
        VEXIL_TT_NS::set_checkpoint(VEXIL_TT_FILE, VEXIL_TT_LINE, VEXIL_TT_LAZY(M));     \
    } while (false)
// Passes the bare root expression, whose empty() is true, so only the location is given; a chain
// built by VEXIL_TEST_CHECKPOINT reports false.
#define VEXIL_TEST_PASSPOINT()                                                                       \
    do {                                                                                             \
        VEXIL_TT_NS::set_checkpoint(VEXIL_TT_FILE, VEXIL_TT_LINE, ::vexil::lazy_ostream::instance()); \
    } while (false)
// Heads the statement or block that follows, so it has no do/while and takes no semicolon. The
// reference declared in the if condition extends the frame's life to the end of that block, and
// its destructor runs on every exit, exceptions included. The frame's operator bool returns true,
// so the block is entered. __LINE__ in the name gives nested contexts on different lines distinct
// variables. The lazy description lasts only while the frame is being constructed.
#define VEXIL_TEST_CONTEXT(M)                                                                    \
    if (VEXIL_TT_NS::context_frame const& VEXIL_PP_CAT(vexil_tt_context_frame_, __LINE__) =      \
            VEXIL_TT_NS::context_frame(VEXIL_TT_LAZY(M)))
// Hands over the message alone, without a location. Unlike VEXIL_TEST_CONTEXT it creates no object
// in the test, so no enclosing scope marks where the information ends.
#define VEXIL_TEST_INFO(M)                          \
    do {                                            \
        VEXIL_TT_NS::add_info(VEXIL_TT_LAZY(M));    \
    } while (false)

#endif
