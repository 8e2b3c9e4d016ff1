// The command-line parser and the usage/help/version output of the runtime
// parameter library, on a small parameter set of the test's own.
#include <vexil/test/runtime/parser.hpp>
#include <vexil/test/support/build_info.hpp>

#include <gtest/gtest.h>

#include "escape_codes.hpp"
#include "random_tokens.hpp"
#include "runtime/parser_tries.hpp"

#include <cstdint>
#include <fstream>
#include <iostream>
#include <list>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace vexil::runtime;
using vexil::const_string;

namespace {

using namespace escape_codes;

// Sends std::cerr into a string for as long as the object lives. Captures must end in the reverse
// order of their creation, which block scope gives, because each one puts back the buffer it
// found.
struct cerr_capture {
    cerr_capture() : old(std::cerr.rdbuf(os.rdbuf())) {}
    ~cerr_capture() { std::cerr.rdbuf(old); }
    std::string text() const { return os.str(); }

    // Has to be declared before old: members are initialized in declaration order, and the
    // initializer of old already uses the buffer of os.
    std::ostringstream os;
    std::streambuf* old;
};

// An argv built from texts; the strings outlive the parse.
struct arg_vector {
    // Takes its own copy of the texts and points into them. An empty text is fine, since t[0] then
    // refers to the terminating null character. The closing null pointer is not counted by argc. A
    // copied arg_vector would still point at the strings of its source, so it is built in place
    // and passed by reference.
    explicit arg_vector(std::vector<std::string> a) : texts(std::move(a)) {
        for (auto& t : texts) ptrs.push_back(&t[0]);
        ptrs.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(texts.size()); }
    char** argv() { return ptrs.data(); }
    // Reads the pointer array and not texts, because the parser rearranges the pointers and leaves
    // texts as it was. The count must stop short of the null pointer.
    std::vector<std::string> remaining(int count) const {
        return std::vector<std::string>(ptrs.begin(), ptrs.begin() + count);
    }

    std::vector<std::string> texts;
    std::vector<char*> ptrs;
};

enum class level { low, high };

// The parameter set that most tests here share. Only --flag is negatable, and the one-dash
// identities take a blank separator, so their value is the next token. Changing a tag, separator
// or description here also changes the expected messages and usage texts below.
parameters_store make_store() {
    parameters_store ps;
    option flag("flag", modifiers<bool>().description("A negatable flag."));
    flag.add_cla_id("--", "flag", "=", true);
    flag.add_cla_id("-", "f", " ");
    ps.add(flag);

    option quiet("quiet");
    quiet.add_cla_id("--", "quiet", "=");
    quiet.add_cla_id("-", "q", " ");
    ps.add(quiet);

    enum_parameter<level> lvl("level", modifiers<level>()
                                           .description("Sets the level.")
                                           .help("Long help of level.")
                                           .enum_values({{"low", level::low}, {"high", level::high}}));
    lvl.add_cla_id("--", "level", "=");
    lvl.add_cla_id("-", "l", " ");
    ps.add(lvl);

    // Seed has no one-dash identity: with an optional value, a blank separator would be refused by
    // add_cla_id.
    parameter<std::uint32_t> seed("seed", modifiers<std::uint32_t>().optional_value(1).value_hint("<seed>"));
    seed.add_cla_id("--", "seed", "=");
    ps.add(seed);

    parameter<std::string, args_repeatable> filter("filter");
    filter.add_cla_id("--", "filter", "=");
    filter.add_cla_id("-", "t", " ");
    ps.add(filter);

    // A two-dash identity with a blank separator. It shows that the separator belongs to the
    // identity and not to the prefix, since its neighbours under -- use "=".
    option ver("ver");
    ver.add_cla_id("--", "ver", " ");
    ps.add(ver);
    return ps;
}

struct parse_result {
    // Stays at -1 when parse throws, so an aborted parse cannot be mistaken for one that returned
    // a count.
    int count = -1;
    std::vector<std::string> argv;
    std::string error;  // what() of a param_error, empty when parse returned
    std::string err_stream;
};

class RuntimeParser : public ::testing::Test {
protected:
    // The parser is built from the store, so ps must be declared before p. The order of the
    // members decides this, not the order in this list.
    RuntimeParser() : ps(make_store()), p(ps) {}

    // Parses one argument vector with the shared parser and store. It does not clear as, so a test
    // that runs several vectors clears it in between, or an argument stored earlier would be met
    // again.
    parse_result run(std::vector<std::string> args) {
        args.insert(args.begin(), "/path/to/prog");
        // The parser keeps referring to the program name in argv[0] (as a real
        // program's argv lives on): the vector must outlive the parser's use.
        arg_vector& av = argvs.emplace_back(args);
        parse_result r;
        // Created before parse and read before it goes out of scope, so warnings written before an
        // exception are collected as well.
        cerr_capture cap;
        try {
            r.count = p.parse(av.argc(), av.argv(), as);
            r.argv = av.remaining(r.count);
        } catch (param_error const& e) {
            r.error = e.what();
        }
        r.err_stream = cap.text();
        return r;
    }

    // A list, because its elements stay where they are as it grows. The parser keeps pointing at
    // the program name of an earlier vector, which reallocation of a std::vector could move.
    std::list<arg_vector> argvs;
    parameters_store ps;
    cla::parser p;
    arguments_store as;
};

// Up to five tokens, each of up to three pieces that mean something to the
// parser of make_store (or almost do).
std::vector<std::string> random_arguments(std::mt19937& gen) {
    // Built once and shared by every call. Gluing these pieces together gives whole tokens such as
    // --level=low as well as near misses such as an abbreviated tag, a doubled separator or a
    // prefix with nothing behind it.
    static std::vector<std::string> const pieces = {"-", "--", "/", "////", "no_", "l", "level", "lev", "f",
                                                    "flag", "q", "t", "filter", "seed", "ver", "=", ":", " ",
                                                    "low", "high", "yes", "0", "x", "", "?", "+", "_", "\t"};
    return random_tokens(gen, pieces, 6);
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction

TEST(RuntimeParserSetup, BadIndicatorsAreRejected) {
    parameters_store ps = make_store();
    try {
        // The x is the offending character: an end marker may hold only what a prefix may hold, or
        // it could be read as an ordinary token with a name.
        cla::parser p(ps, "-x", "no_");
        FAIL();
    } catch (invalid_cla_id const& e) {
        EXPECT_EQ(e.msg, "End of parameters indicator can only consist of prefix characters.");
    }
    try {
        cla::parser p(ps, "--", "no-");
        FAIL();
    } catch (invalid_cla_id const& e) {
        EXPECT_EQ(e.msg, "Negation prefix can only consist of prefix characters.");
    }
    // A marker of slashes and an empty negation prefix are both allowed. The tries are keyed by
    // the prefix text, and //// is there although make_store never adds it, because each parameter
    // brings that identity along.
    cla::parser ok(ps, "//", "");
    EXPECT_EQ(ok.param_tries.count("--"), 1u);
    EXPECT_EQ(ok.param_tries.count("-"), 1u);
    EXPECT_EQ(ok.param_tries.count("////"), 1u);
}

TEST(RuntimeParserSetup, ConflictingIdentities) {
    struct row {
        char const* name1;
        char const* tag1;
        char const* name2;
        char const* tag2;
        char const* message;
    };
    // Two tags under one prefix conflict when one begins the other, because an exact short tag
    // would also be an abbreviation of the long one. Parameters enter in name order, a before b,
    // so the message names the tag of b first: with abc already present, ab ends on a node inside
    // it.
    row const rows[] = {
        // A tag that begins another one, in either insertion order.
        {"a", "log", "b", "log_level", "Parameter cla id log_level conflicts with the parameter cla id log"},
        {"a", "abc", "b", "ab", "Parameter cla id ab conflicts with the parameter cla id abc"},
        {"a", "same", "b", "same", "Parameter cla id same conflicts with the parameter cla id same"},
    };
    for (row const& r : rows) {
        parameters_store ps;
        parameter<std::string> p1(r.name1);
        p1.add_cla_id("--", r.tag1, "=");
        parameter<std::string> p2(r.name2);
        p2.add_cla_id("--", r.tag2, "=");
        ps.add(p1);
        ps.add(p2);
        try {
            cla::parser p(ps);
            ADD_FAILURE() << r.tag1 << " " << r.tag2;
        } catch (conflicting_param const& e) {
            EXPECT_EQ(e.msg, r.message);
        }
    }
    // Parameter names collide through the help identities.
    parameters_store ps;
    // No identity is added to either parameter. The clash comes from the built-in //// identities,
    // whose tags are the names, and log begins logger.
    ps.add(parameter<std::string>("log"));
    ps.add(parameter<std::string>("logger"));
    EXPECT_THROW(cla::parser p(ps), conflicting_param);
}

// ---------------------------------------------------------------------------
// Token splitting and lookup

TEST_F(RuntimeParser, ValidateTokenFormat) {
    struct row {
        char const* token;
        bool result;
        char const* prefix;
        char const* name;
        char const* separator;
        bool negative;
    };
    // The result is false only for the end marker. A token without a prefix gives true with all
    // parts empty, which the caller takes as foreign. The separator is a run of separator
    // characters: in "--a:= b" it is ":= " and stops at b. Negation is cut off the name, so
    // --no_flag yields flag and sets negative.
    row const rows[] = {
        {"plain", true, "", "", "", false},
        {"", true, "", "", "", false},
        {"--level=low", true, "--", "level", "=", false},
        {"--no_flag", true, "--", "flag", "", true},
        {"-l", true, "-", "l", "", false},
        {"--a:= b", true, "--", "a", ":= ", false},
        {"////seed:3", true, "////", "seed", ":", false},
        {"--", false, "--", "", "", false},
        // The marker's prefix without a name is the marker, whatever follows.
        {"--=", false, "--", "", "", false},
        {"--=x", false, "--", "", "", false},
    };
    for (row const& r : rows) {
        // Declared anew for each token, so a part that the call leaves unset shows up as empty and
        // cannot carry over from the row before.
        const_string prefix, name, separator;
        bool negative = false;
        EXPECT_EQ(p.validate_token_format(r.token, prefix, name, separator, negative), r.result) << r.token;
        EXPECT_EQ(prefix, r.prefix) << r.token;
        EXPECT_EQ(name, r.name) << r.token;
        EXPECT_EQ(separator, r.separator) << r.token;
        EXPECT_EQ(negative, r.negative) << r.token;
    }
    // A prefix with no name behind it is an error unless it is exactly the end marker, and a
    // separator after it does not help. No parameter is known at that point, so param_name is
    // empty.
    for (char const* bad : {"-", "---", "-=", "/", "-=x", "---=x"}) {
        const_string prefix, name, separator;
        bool negative = false;
        try {
            p.validate_token_format(bad, prefix, name, separator, negative);
            ADD_FAILURE() << bad;
        } catch (format_error const& e) {
            EXPECT_EQ(e.msg, std::string("Invalid format for an actual argument ") + bad);
            EXPECT_TRUE(e.param_name.is_empty());
        }
    }
}

TEST_F(RuntimeParser, LocateAbbreviationAmbiguityAndSuggestions) {
    auto const& root = p.param_tries.at("--");
    // The pair holds the matching identity and its parameter. An abbreviation is enough because
    // level is the only tag under -- that begins with lev.
    auto found = p.locate_parameter(root, "lev", "lev");
    EXPECT_EQ(found.first.tag, "level");
    EXPECT_EQ(found.second->name, "level");

    parameters_store ps2;
    // None of these names begins another, so the store gives a valid parser. Four of them share
    // log without log being a tag itself, which makes it ambiguous, while random stands apart.
    for (char const* n : {"log_format", "log_level", "log_sink", "logger", "random"}) {
        parameter<std::string> q(n);
        q.add_cla_id("--", n, "=");
        ps2.add(q);
    }
    cla::parser p2(ps2);
    auto const& root2 = p2.param_tries.at("--");
    try {
        // The third argument is the whole token and serves just for the message. The lookup uses
        // the second, so log is searched and log=HRF is quoted.
        p2.locate_parameter(root2, "log", "log=HRF");
        FAIL();
    } catch (ambiguous_param const& e) {
        EXPECT_EQ(e.msg, "An ambiguous parameter name in the argument log=HRF");
        EXPECT_EQ(e.candidates, (std::vector<std::string>{"log_format", "log_level", "log_sink", "logger"}));
    }

    struct row {
        char const* name;
        std::vector<std::string> suggestions;
    };
    // One edit is allowed. Replacing z with r leads to random alone, while replacing it with l
    // leads to four tags and gives no single suggestion. In loger one g is missing. A swap as in
    // rnadom counts as two edits, so the list stays empty.
    row const rows[] = {
        {"log_levl", {"log_level"}},    // missing character
        {"log_lavel", {"log_level"}},   // wrong character
        {"log_leevel", {"log_level"}},  // extra character
        {"rnadom", {}},                 // two edits: nothing close
        {"xandom", {"random"}},
        {"loger", {"logger"}},
        {"z", {"random"}},  // the only first letter not shared
    };
    for (row const& r : rows) {
        try {
            p2.locate_parameter(root2, r.name, "tok");
            ADD_FAILURE() << r.name;
        } catch (unrecognized_param const& e) {
            EXPECT_EQ(e.msg, "An unrecognized parameter in the argument tok");
            EXPECT_EQ(e.suggestions, r.suggestions) << r.name;
        }
    }
}

// ---------------------------------------------------------------------------
// Parsing

TEST_F(RuntimeParser, ValueForms) {
    struct row {
        std::vector<std::string> args;
        char const* param;
        std::string value;  // rendered stored value
    };
    // Turns a stored value into text so that one table can hold expectations for several types.
    // The type has to be picked by name, since get throws on a mismatch, and a name not listed is
    // read as a list of strings. The brackets make element borders visible: a and b give [a][b].
    auto render = [&](char const* n) -> std::string {
        if (!as.has(n)) return "<absent>";
        std::string s(n);
        if (s == "flag" || s == "quiet" || s == "ver") return as.get<bool>(n) ? "true" : "false";
        if (s == "level") return as.get<level>(n) == level::low ? "low" : "high";
        if (s == "seed") return std::to_string(as.get<std::uint32_t>(n));
        std::string out;
        for (auto const& v : as.get<std::vector<std::string>>(n)) out += "[" + v + "]";
        return out;
    };
    // A value may follow in the next token even after "=", as in "--level=" then "high". An option
    // looks at the next token too, but leaves it alone if it is an argument itself: in -f -q both
    // flags are set. An empty token after -f is taken as its value and means true.
    row const rows[] = {
        {{"--level=high"}, "level", "high"},
        {{"--lev=high"}, "level", "high"},
        {{"-l", "low"}, "level", "low"},
        {{"--level=", "high"}, "level", "high"},
        {{"////level:high"}, "level", "high"},
        {{"--seed"}, "seed", "1"},
        {{"--seed=42"}, "seed", "42"},
        {{"--flag"}, "flag", "true"},
        {{"--no_flag"}, "flag", "false"},
        {{"--flag=no"}, "flag", "false"},
        {{"-f"}, "flag", "true"},
        {{"-f", "no"}, "flag", "false"},
        {{"-f", "-q"}, "quiet", "true"},
        {{"-f", ""}, "flag", "true"},
        {{"--ver", "yes"}, "ver", "true"},
        {{"--ver", "-q"}, "ver", "true"},
        {{"--filter=a", "-t", "b", "--filter=c"}, "filter", "[a][b][c]"},
        {{"--filter=", "x"}, "filter", "[x]"},
    };
    for (row const& r : rows) {
        as.clear();
        parse_result res = run(r.args);
        EXPECT_EQ(res.error, "") << r.args[0];
        EXPECT_EQ(render(r.param), r.value) << r.args[0];
        // Just the program name is left, so every token of the row was consumed, including a value
        // given as a token of its own.
        EXPECT_EQ(res.count, 1) << r.args[0];
        EXPECT_EQ(res.err_stream, "");
    }
    as.clear();
    // The table checks one parameter per row, so this repeats the -f -q row to see that -f was
    // stored as well.
    run({"-f", "-q"});
    EXPECT_TRUE(as.get<bool>("flag"));
}

TEST_F(RuntimeParser, InputErrors) {
    struct row {
        std::vector<std::string> args;
        std::string message;
    };
    // Messages quote the token being read at that moment. A duplicate --level=high is quoted
    // whole, but after -l the current token is high, and when the input has run out nothing is
    // left to quote. Unrecognized names appear without their prefix. In -f.x the dot ends the
    // name, so .x becomes the value. A lone --no_ has nothing to negate and is looked up as the
    // name no_.
    row const rows[] = {
        {{"-l=low"}, "Invalid separator for the parameter level in the argument -l=low"},
        {{"--level", "low"}, "Invalid separator for the parameter level in the argument --level"},
        {{"--level:low"}, "Invalid separator for the parameter level in the argument --level:low"},
        {{"--ver=yes"}, "Invalid separator for the parameter ver in the argument --ver=yes"},
        {{"--level="}, "Missing an argument value for the parameter level in the argument "},
        {{"-l"}, "Missing an argument value for the parameter level in the argument "},
        {{"--level=", ""}, "Missing an argument value for the parameter level in the argument "},
        {{"--no_level=low"}, "Parameter tag level is not negatable."},
        {{"--no_quiet"}, "Parameter tag quiet is not negatable."},
        {{"--no_flag=yes"}, "Can't set value to negative form of the argument."},
        {{"--level=low", "--level=high"},
         "Duplicate argument value for the parameter level in the argument --level=high"},
        {{"-l", "low", "-l", "high"}, "Duplicate argument value for the parameter level in the argument high"},
        {{"--level=mid"}, "mid is not a valid enumeration value name for parameter level."},
        {{"--seed=x"}, "x can't be interpreted as value of parameter seed."},
        {{"-f", "foo"}, "foo can't be interpreted as bool value."},
        {{"-f.x"}, ".x can't be interpreted as bool value."},
        {{"-l.x"}, ".x is not a valid enumeration value name for parameter level."},
        {{"-f", "-"}, "Invalid format for an actual argument -"},
        {{"-f", "--"}, "-- can't be interpreted as bool value."},
        {{"--ver", "word"}, "word can't be interpreted as bool value."},
        {{"-"}, "Invalid format for an actual argument -"},
        {{"---"}, "Invalid format for an actual argument ---"},
        {{"--nothing"}, "An unrecognized parameter in the argument nothing"},
        {{"--no_"}, "An unrecognized parameter in the argument no_"},
        {{"-no_"}, "An unrecognized parameter in the argument no_"},
    };
    for (row const& r : rows) {
        as.clear();
        parse_result res = run(r.args);
        EXPECT_EQ(res.error, r.message) << r.args[0];
    }
}

TEST_F(RuntimeParser, ForeignTokensAndEndOfParameters) {
    // A foreign token before the marker is kept and draws a warning. The marker itself is removed,
    // and what follows is kept without being parsed or warned about. That leaves four entries,
    // with --level=low among them and no level stored.
    parse_result res = run({"foo", "--", "--level=low", "bar"});
    EXPECT_EQ(res.error, "");
    EXPECT_EQ(res.count, 4);
    EXPECT_EQ(res.argv, (std::vector<std::string>{"/path/to/prog", "foo", "--level=low", "bar"}));
    EXPECT_FALSE(as.has("level"));
    EXPECT_EQ(res.err_stream,
              "Vexil.Test WARNING: token \"foo\" does not correspond to the Vexil.Test argument \n"
              "                    and should be placed after all Vexil.Test arguments and the -- separator.\n"
              "                    For example: prog --random -- foo\n");
    // Only the last part of the path is kept, and the example line of the warning above uses the
    // same short name.
    EXPECT_EQ(p.program_name, "prog");

    as.clear();
    // A foreign token does not stop the parse: --quiet comes after two of them and is still
    // recognized. An empty token counts as foreign and is shown as a pair of quotes.
    res = run({"", "x=y", "--quiet", "--", "--level=low"});
    EXPECT_EQ(res.error, "");
    EXPECT_EQ(res.argv, (std::vector<std::string>{"/path/to/prog", "", "x=y", "--level=low"}));
    EXPECT_TRUE(as.get<bool>("quiet"));
    EXPECT_FALSE(as.has("level"));
    EXPECT_NE(res.err_stream.find("token \"\" does not"), std::string::npos);
    EXPECT_NE(res.err_stream.find("For example: prog --random -- x=y\n"), std::string::npos);

    // A prefix with no identity at all is foreign too.
    as.clear();
    // The first token has the prefix /, under which no identity exists, and + is no prefix
    // character at all. Both stay in argv, giving three entries with the program name.
    res = run({"/tmp/file", "+x"});
    EXPECT_EQ(res.count, 3);
}

TEST_F(RuntimeParser, ArgvKeepsItsTerminatorAfterRemoval) {
    arg_vector av({"prog", "--quiet", "keep", "--level=low"});
    cerr_capture cap;
    int const n = p.parse(av.argc(), av.argv(), as);
    // Fatal, because the lines below index argv with n. Removing two of the four entries must also
    // move the closing null pointer forward, so that code which walks argv up to the null pointer
    // still works.
    ASSERT_EQ(n, 2);
    EXPECT_EQ(av.remaining(n), (std::vector<std::string>{"prog", "keep"}));
    EXPECT_EQ(av.argv()[n], nullptr);
}

TEST_F(RuntimeParser, DegenerateArgumentVectors) {
    // The parser must cope with an argc of 0 and with a null argv[0]. In the second case the count
    // stays 1 and the program name is empty.
    char* none[] = {nullptr};
    EXPECT_EQ(p.parse(0, none, as), 0);
    EXPECT_EQ(p.parse(1, none, as), 1);
    EXPECT_TRUE(p.program_name.is_empty());
    // A writable array, since argv holds char pointers and not const ones. Backslashes divide a
    // path just as slashes do, and the extension is kept: the result is prog.exe.
    char name[] = "C:\\dir\\prog.exe";
    char* win[] = {name, nullptr};
    EXPECT_EQ(p.parse(1, win, as), 1);
    EXPECT_EQ(p.program_name, "prog.exe");
}

// Random argument vectors never crash the parser: it either returns a count
// with argv a subsequence of the input, or throws one of its input errors.
TEST_F(RuntimeParser, RandomArgumentVectors) {
    // A fixed seed with a generator whose sequence the standard defines, so a failing round can be
    // reproduced.
    std::mt19937 gen(12345);
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::string> args = random_arguments(gen);
        std::vector<std::string> const input = args;
        as.clear();
        args.insert(args.begin(), "prog");
        arg_vector av(args);
        cerr_capture cap;
        // Only input_error is swallowed. Any other exception leaves the body and fails the test,
        // which is how a wrong exception type shows up.
        try {
            int const count = p.parse(av.argc(), av.argv(), as);
            ASSERT_GE(count, 1);
            ASSERT_LE(count, av.argc());
            // What is left keeps its order and comes from the input.
            std::vector<std::string> left = av.remaining(count);
            // Matches what is left against the input in one forward walk. For input prog a b c and
            // remainder prog a c, a is found at 1, b is skipped, c is found at 3. Index 0, the
            // program name, is left out on both sides.
            std::size_t pos = 1;
            for (std::size_t i = 1; i < left.size(); ++i) {
                while (pos < args.size() && args[pos] != left[i]) ++pos;
                // Reaching the end means that an entry of the remainder is not in the input or
                // comes too late in it. It must be fatal, since the walk could not go on from
                // there.
                ASSERT_LT(pos, args.size()) << "round " << round;
                ++pos;
            }
        } catch (input_error const&) {
        }
    }
}

// A parser over an empty store given only the tries of the prefixes its tokens
// use (as the framework's own parameters are parsed) takes every argument
// vector as the parser that built all of them does, and finds a parameter by
// its name once the help trie is filled.
TEST_F(RuntimeParser, TriesBuiltForTheTokensPrefixesParseLikeAllOfThem) {
    std::vector<std::string> const names = {"flag", "quiet", "level", "seed", "filter", "ver"};
    std::mt19937 gen(777);
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::string> args = random_arguments(gen);
        args.insert(args.begin(), "prog");
        // Starts from an empty store, then gets a root for each prefix and the identities of just
        // the prefixes that occur in args.
        cla::parser lazy(parameters_store(), "--", "no_");
        cla::rt_cla_detail::add_trie_roots(ps, lazy);
        for (std::string const& a : args) {
            // The leading run of - and / is the prefix. A token without one gives end 0 and an
            // empty prefix. For a token made of nothing else end is npos, and substr then returns
            // the whole token.
            std::size_t const end = a.find_first_not_of("-/");
            cla::rt_cla_detail::fill_trie(ps, lazy, a.substr(0, end));
        }
        // The roots must be complete even where the tries are empty, because whether a prefix is
        // known decides if a token is foreign or an error.
        ASSERT_EQ(lazy.param_tries.size(), p.param_tries.size());

        // Index 0 is the full parser and index 1 the lazy one. Each gets its own argv and its own
        // store, since parse changes both and the second run would otherwise start from the
        // leftovers of the first.
        parse_result results[2];
        arguments_store stores[2];
        cla::parser* const parsers[2] = {&p, &lazy};
        for (int which = 0; which < 2; ++which) {
            arg_vector av(args);
            cerr_capture cap;
            try {
                results[which].count = parsers[which]->parse(av.argc(), av.argv(), stores[which]);
                results[which].argv = av.remaining(results[which].count);
            } catch (param_error const& e) {
                results[which].error = e.what();
            }
            results[which].err_stream = cap.text();
        }
        EXPECT_EQ(results[1].count, results[0].count) << "round " << round;
        EXPECT_EQ(results[1].argv, results[0].argv) << "round " << round;
        EXPECT_EQ(results[1].error, results[0].error) << "round " << round;
        EXPECT_EQ(results[1].err_stream, results[0].err_stream) << "round " << round;
        for (std::string const& name : names) EXPECT_EQ(stores[1].has(name), stores[0].has(name)) << name;
        // If only one store has the argument, the loop above has already reported it. Asking both
        // first keeps get from throwing on the store that lacks it.
        if (stores[0].has("level") && stores[1].has("level")) {
            EXPECT_EQ(stores[1].get<level>("level"), stores[0].get<level>("level"));
        }
        if (stores[0].has("filter") && stores[1].has("filter")) {
            EXPECT_EQ(stores[1].get<std::vector<std::string>>("filter"),
                      stores[0].get<std::vector<std::string>>("filter"));
        }
    }

    cla::parser lazy(parameters_store(), "--", "no_");
    cla::rt_cla_detail::add_trie_roots(ps, lazy);
    // Usage looks parameters up by name through the help identities, so this one trie is enough
    // for the calls below.
    cla::rt_cla_detail::fill_trie(ps, lazy, help_prefix);
    arguments_store stores_after;
    // Filling again adds nothing (a second identity on a final node would conflict).
    EXPECT_NO_THROW(cla::rt_cla_detail::fill_trie(ps, lazy, help_prefix));
    // Both name the program of an argument vector that lives on.
    arg_vector av({"prog"});
    p.parse(av.argc(), av.argv(), stores_after);
    lazy.parse(av.argc(), av.argv(), stores_after);
    std::ostringstream full_usage, lazy_usage;
    p.usage(full_usage, "lev", false);
    lazy.usage(lazy_usage, "lev", false);
    EXPECT_EQ(lazy_usage.str(), full_usage.str());
    // Equal texts alone could also mean that both are empty or wrong in the same way, so the
    // content is checked once.
    EXPECT_NE(lazy_usage.str().find("Sets the level."), std::string::npos);
    // Only the help trie was filled.
    EXPECT_TRUE(lazy.param_tries.at("--")->subtries.empty());
}

// ---------------------------------------------------------------------------
// Usage and help output

TEST(RuntimePrettyPrint, WrapsAtEightyColumns) {
    std::string const word9 = "abcdefgh ";  // 9 characters
    std::string eighty;
    for (int i = 0; i < 8; ++i) eighty += word9;
    // Eight words of 9 characters make 72, and these 8 digits bring the total to 80.
    eighty += "12345678";  // 80 characters
    ASSERT_EQ(eighty.size(), 80u);

    std::ostringstream os;
    commandline_pretty_print(os, "  ", eighty);
    // Exactly 80 characters fit on one line. The indent is not counted, so the printed line is 82
    // wide.
    EXPECT_EQ(os.str(), "  " + eighty);

    // 81 characters: the break is the last blank at or before index 80.
    std::string const eighty_one = eighty + "9";
    os.str("");
    commandline_pretty_print(os, "> ", eighty_one);
    // The last blank is at index 71, after the eighth word. The first line takes the 71 characters
    // before it, the blank is dropped, and the nine digits move to the next line, which gets the
    // indent again.
    EXPECT_EQ(os.str(), "> " + eighty.substr(0, 71) + "\n> 123456789");

    // Blank at index 80 exactly is the break; leading blanks of a line are skipped.
    std::string const blank_at_80 = std::string(80, 'x') + " tail";
    os.str("");
    commandline_pretty_print(os, "", blank_at_80);
    EXPECT_EQ(os.str(), std::string(80, 'x') + "\ntail");

    os.str("");
    commandline_pretty_print(os, "  ", "");
    commandline_pretty_print(os, "  ", " \t\n ");
    // Both calls wrote to the same stream and left it empty: for text that is empty or all blanks,
    // not even the indent is printed.
    EXPECT_EQ(os.str(), "");

    os.str("");
    commandline_pretty_print(os, "  ", "   lead");
    EXPECT_EQ(os.str(), "  lead");

    // A word longer than a line still ends.
    os.str("");
    commandline_pretty_print(os, "", std::string(200, 'y'));
    // With no blank to break at, the word is cut after 80 characters: 200 gives 80, 80 and 40. No
    // line break follows the last piece.
    EXPECT_EQ(os.str(), std::string(80, 'y') + "\n" + std::string(80, 'y') + "\n" + std::string(40, 'y'));
}

TEST(RuntimeUsage, ParameterBlocksWithoutColour) {
    parameters_store ps = make_store();
    // Prints the usage or help block of one parameter with the negation prefix no_ and colour off.
    // The name must exist in ps, because the result of find is dereferenced directly.
    auto block = [&](char const* n, bool with_help) {
        std::ostringstream os;
        basic_param const& prm = *ps.all().find(const_string(n))->second;
        if (with_help)
            prm.help(os, "no_", false);
        else
            prm.usage(os, "no_", false);
        return os.str();
    };
    // The value hint is made from the names of the enumeration, and a blank separator is printed
    // as a space. The built-in //// identity is not listed, although every parameter has one.
    EXPECT_EQ(block("level", false),
              "  level\n"
              "    Sets the level.\n"
              "    --level=<low|high>\n"
              "    -l <low|high>\n");
    EXPECT_EQ(block("level", true),
              "  level\n"
              "    Sets the level.\n"
              "    --level=<low|high>\n"
              "    -l <low|high>\n"
              "\n"
              "  Long help of level.");
    // Brackets mark what may be left out: the negation prefix where the identity is negatable, and
    // the separator together with the value where the value is optional.
    EXPECT_EQ(block("flag", false),
              "  flag\n"
              "    A negatable flag.\n"
              "    --[no_]flag[=<boolean value>]\n"
              "    -f[ <boolean value>]\n");
    // Seed has neither a description nor a help text, so its help is the bare block without the
    // extra blank line. Its own value_hint takes the place of the general <value>.
    EXPECT_EQ(block("seed", true),
              "  seed\n"
              "    --seed[=<seed>]\n");
    EXPECT_EQ(block("filter", false),
              "  filter\n"
              "    --filter=<value>\n"
              "    -t <value>\n");
    EXPECT_EQ(block("ver", false),
              "  ver\n"
              "    --ver[ <boolean value>]\n");
}

TEST(RuntimeUsage, ColourOnlyOnStandardStreams) {
    parameters_store ps = make_store();
    basic_param const& flag = *ps.all().find(const_string("flag"))->second;
    {
        cerr_capture cap;
        // The buffer of std::cerr is redirected here, yet the escape codes are written. The choice
        // thus depends on which stream object is passed and not on where its output ends up.
        flag.usage(std::cerr, "no_", true);
        EXPECT_EQ(cap.text(), "  " + green + "flag" + reset + "\n" + "    A negatable flag.\n" + "    --" + yellow +
                                  "[no_]" + reset + "flag" + yellow + "[=<boolean value>]\n" + reset + "    -f" +
                                  yellow + "[ <boolean value>]\n" + reset);
    }
    std::ostringstream os;
    flag.usage(os, "no_", true);
    EXPECT_EQ(os.str().find('\x1b'), std::string::npos);

    std::string const path = ::testing::TempDir() + "runtime_usage_colour.txt";
    {
        // The inner block closes the file, which flushes it, before it is opened again for
        // reading.
        std::ofstream f(path);
        flag.usage(f, "no_", true);
    }
    std::ifstream in(path);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Without this check an empty file would satisfy the search for escape codes as well.
    EXPECT_FALSE(content.empty());
    EXPECT_EQ(content.find('\x1b'), std::string::npos);
}

TEST_F(RuntimeParser, GeneralUsageAndHelp) {
    // An empty run is enough to give the parser its program name, which the texts below contain.
    run({});
    std::string const use_lines =
        "\n\n  Use\n      prog --help\n  or  prog --help=<parameter name>\n  for detailed help on Vexil.Test "
        "parameters.\n";
    std::string const general =
        "\n  The program 'prog' is a Vexil.Test module containing unit tests.\n\n  Usage\n    prog [Vexil.Test "
        "argument]... [-- [custom test module argument]...]" +
        use_lines;
    std::ostringstream os;
    p.usage(os, "", false);
    EXPECT_EQ(os.str(), general);

    os.str("");
    p.usage(os, "lev", false);
    EXPECT_EQ(os.str(), "  level\n    Sets the level.\n    --level=<low|high>\n    -l <low|high>\n" + use_lines);

    os.str("");
    // Help accepts abbreviations as usage does, but ends after the long help text without the
    // closing lines on how to ask for help.
    p.help(os, ps, "le", false);
    EXPECT_EQ(os.str(), "  level\n    Sets the level.\n    --level=<low|high>\n    -l <low|high>\n\n  Long help of level.");

    // A name that matches nothing throws instead of falling back to the general text.
    EXPECT_THROW(p.usage(os, "nope", false), unrecognized_param);

    os.str("");
    p.help(os, ps, "", false);
    std::string const text = os.str();
    // Help without a name prints the general usage first and then a block for each parameter. The
    // blocks follow the sorted order of the store, so filter comes first although make_store adds
    // flag before it.
    std::string const head =
        general +
        "\n\n  Command line flags:\n"
        "   The command line flags of Vexil.Test are listed below. All parameters are\n"
        "   optional. You can specify parameter value either as a command line argument or\n"
        "   as a value of its corresponding environment variable. If a flag is specified as\n"
        "   a command line argument and an environment variable at the same time, the\n"
        "   command line takes precedence. The command line argument support name guessing,\n"
        "   and works with shorter names as long as those are not ambiguous."
        "\n\n   All the arguments after the '--' are ignored by Vexil.Test."
        "\n\n  Environment variables:\n"
        "   Every argument listed below may also be set by a corresponding\n"
        "   environmentvariable. For an argument '--argument_x=<value>', the corresponding\n"
        "   environment variable is 'VEXIL_TEST_ARGUMENT_X=value"
        "\n\n  The following parameters are supported:\n"
        "\n  filter\n    --filter=<value>\n    -t <value>\n"
        "\n  flag\n    A negatable flag.\n    --[no_]flag[=<boolean value>]\n    -f[ <boolean value>]\n"
        "\n  level\n    Sets the level.\n    --level=<low|high>\n    -l <low|high>\n"
        "\n  quiet\n    --quiet[=<boolean value>]\n    -q[ <boolean value>]\n"
        "\n  seed\n    --seed[=<seed>]\n"
        "\n  ver\n    --ver[ <boolean value>]\n";
    EXPECT_EQ(text, head);
}

TEST_F(RuntimeParser, UsageOfOneParameterIsAlwaysColoured) {
    run({});
    cerr_capture cap;
    // The last argument asks for no colour, yet the block of the parameter is coloured because the
    // stream is std::cerr. The same call on a string stream gives plain text, as the general usage
    // test shows.
    p.usage(std::cerr, "quiet", false);
    EXPECT_EQ(cap.text(), "  " + green + "quiet" + reset + "\n    --quiet" + yellow + "[=<boolean value>]\n" + reset +
                              "    -q" + yellow + "[ <boolean value>]\n" + reset +
                              // The lines after the block follow the caller's colour choice.
                              "\n\n  Use\n      prog --help\n  or  prog --help=<parameter name>"
                              "\n  for detailed help on Vexil.Test parameters.\n");
}

TEST_F(RuntimeParser, GeneralUsageInColour) {
    run({});
    cerr_capture cap;
    p.usage(std::cerr, "", true);
    // Each coloured piece is closed by its own reset, so the plain words between the pieces and
    // whatever is printed later keep the default look.
    EXPECT_EQ(cap.text(), "\n  The program 'prog' is a Vexil.Test module containing unit tests." + bright +
                              "\n\n  Usage\n    " + reset + green + "prog [Vexil.Test argument]... " + reset + yellow +
                              "[-- [custom test module argument]...]" + reset + "\n\n  Use\n      " + green +
                              "prog --help" + reset + "\n  or  " + green + "prog --help=<parameter name>" + reset +
                              "\n  for detailed help on Vexil.Test parameters.\n");
}

TEST_F(RuntimeParser, VersionTextComesFromTheBuild) {
    run({});
    std::ostringstream os;
    p.version(os);
    // The version, compiler, platform and library texts are taken from build_info instead of being
    // written out, so the test holds on whichever toolchain built it.
    EXPECT_EQ(os.str(), "Vexil.Test module in executable 'prog'\nCompiled from Vexil version " +
                            vexil::build_info::version() + " with dynamic linking to Vexil.Test\n- Compiler: " +
                            vexil::build_info::compiler() + "\n- Platform: " + vexil::build_info::platform() +
                            "\n- STL     : " + vexil::build_info::stl() + "\n");
    // The version is decimal major.minor.patch.
    std::string const v = vexil::build_info::version();
    // Two dots separate three numbers. The search below then finds nothing besides digits and
    // dots, which rules out a suffix behind the patch number.
    EXPECT_EQ(std::count(v.begin(), v.end(), '.'), 2);
    EXPECT_EQ(v.find_first_not_of("0123456789."), std::string::npos);
}
