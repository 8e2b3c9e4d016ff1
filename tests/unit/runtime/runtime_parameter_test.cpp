// Parameter definitions, argument stores, value interpreters, environment
// reading and finalization of the runtime parameter library.
#include <vexil/test/runtime/env.hpp>
#include <vexil/test/runtime/finalize.hpp>
#include <vexil/test/runtime/parameter.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

using namespace vexil::runtime;
using vexil::const_string;

namespace {

// A scoped enumeration, so no value converts to or from an integer unnoticed. No test gives green
// a name, which leaves one enumerator that no text can produce.
enum class colour { red, green, blue };

// Runs f and returns the text of the exception it is expected to throw. E is named by the caller
// and needs a msg member; F is deduced. An exception of another type isn't caught and fails the
// test by itself.
template <typename E, typename F>
std::string message_of(F&& f) {
    try {
        f();
    } catch (E const& e) {
        return e.msg;
    }
    // Reached when f returns without throwing. The failure is not fatal, so the caller goes on and
    // compares its expected text with an empty string.
    ADD_FAILURE() << "no exception of the expected type";
    return std::string();
}

}  // namespace

// ---------------------------------------------------------------------------
// Identities

TEST(RuntimeClaId, ValidationMessagesInOrder) {
    // The first three members are the arguments of add_cla_id in order; the last is the text
    // expected in the exception.
    struct row {
        char const* prefix;
        char const* tag;
        char const* separator;
        char const* message;
    };
    // The first seven rows have one defect each, so each pins one check. The last two have
    // several, and the message shows which check comes first. The permitted characters depend on
    // the place: '+' is refused in a prefix here, yet accepted in a name further down.
    row const rows[] = {
        {"--", "", "=", "Parameter can't have an empty name."},
        {"", "abc", "=", "Parameter abc can't have an empty prefix."},
        {"--", "abc", "", "Parameter abc can't have an empty value separator."},
        {"-+", "abc", "=", "Parameter abc has invalid characters in prefix."},
        {"--", "a-c", "=", "Parameter a-c has invalid characters in name."},
        {"--", "a c", "=", "Parameter a c has invalid characters in name."},
        {"--", "abc", "=/", "Parameter abc has invalid characters in value separator."},
        // Prefix is checked before name, name before separator.
        {"x", "a.c", "#", "Parameter a.c has invalid characters in prefix."},
        {"--", "a.c", "#", "Parameter a.c has invalid characters in name."},
    };
    for (row const& r : rows) {
        // A new parameter for each row, so that the count below starts from the one identity every
        // parameter is born with.
        parameter<std::string> p("p");
        std::string const msg = message_of<invalid_cla_id>([&] { p.add_cla_id(r.prefix, r.tag, r.separator); });
        EXPECT_EQ(msg, r.message) << r.prefix << " " << r.tag << " " << r.separator;
        // A failed declaration leaves the identities unchanged.
        EXPECT_EQ(p.cla_ids().size(), 1u);
    }
}

TEST(RuntimeClaId, InvalidClaIdHasNoParameterName) {
    // The message can name no parameter because the tag itself is empty, and param_name is left
    // empty as well. The same text is available through what().
    parameter<std::string> p("p");
    try {
        p.add_cla_id("--", "", "=");
        FAIL();
    } catch (invalid_cla_id const& e) {
        EXPECT_TRUE(e.param_name.is_empty());
        EXPECT_STREQ(e.what(), "Parameter can't have an empty name.");
    }
}

// Index 0 is the built-in help identity, so the three added here are at 1 to 3. Separators are
// trimmed when stored: " " becomes an empty string, meaning that the value is the next token, and
// " \t= \n" becomes "=". Passing an empty separator is an error, as the table above shows.
TEST(RuntimeClaId, AcceptedCharactersAndTrimmedSeparator) {
    parameter<std::string> p("p");
    p.add_cla_id("-/", "A9+?_z", ":");
    p.add_cla_id("-", "s", " ");
    p.add_cla_id("--", "t", " \t= \n");
    ASSERT_EQ(p.cla_ids().size(), 4u);
    EXPECT_EQ(p.cla_ids()[1].prefix, "-/");
    EXPECT_EQ(p.cla_ids()[1].tag, "A9+?_z");
    EXPECT_EQ(p.cla_ids()[1].value_separator, ":");
    EXPECT_EQ(p.cla_ids()[2].value_separator, "");
    EXPECT_EQ(p.cla_ids()[3].value_separator, "=");
    // An identity is not negatable unless the fourth argument of add_cla_id asks for it.
    EXPECT_FALSE(p.cla_ids()[1].negatable);
}

// The built-in identity has the form "////name:value" and comes from the common base, so it's
// checked for an option, a plain parameter and an enumeration. Code that walks cla_ids has to
// expect it in first place.
TEST(RuntimeClaId, EveryParameterOwnsTheHelpIdentityFirst) {
    option o("flag");
    parameter<std::uint32_t> n("number");
    enum_parameter<colour> e("colour", modifiers<colour>().enum_values({{"red", colour::red}}));
    // The casts give the three addresses one common type, without which the braced list couldn't
    // be deduced.
    for (basic_param const* p : {static_cast<basic_param const*>(&o), static_cast<basic_param const*>(&n),
                                 static_cast<basic_param const*>(&e)}) {
        ASSERT_EQ(p->cla_ids().size(), 1u);
        EXPECT_EQ(p->cla_ids()[0].prefix, "////");
        EXPECT_EQ(p->cla_ids()[0].tag, p->name);
        EXPECT_EQ(p->cla_ids()[0].value_separator, ":");
        EXPECT_FALSE(p->cla_ids()[0].negatable);
    }
}

TEST(RuntimeClaId, SpaceSeparatorRefusedOnlyForNonOptionsWithOptionalValue) {
    // With an optional value and a space as separator, the token after "-s" could be the value or
    // something unrelated, so the combination is refused when it's declared. The message names the
    // tag "s", not the parameter "seed".
    parameter<std::uint32_t> with_optional("seed", modifiers<std::uint32_t>().optional_value(1));
    EXPECT_EQ(message_of<invalid_cla_id>([&] { with_optional.add_cla_id("-", "s", " "); }),
              "Parameter s with optional value attribute can't use space as value separator.");
    // The same parameter accepts "=", which ties the value to the name.
    with_optional.add_cla_id("--", "seed", "=");

    parameter<std::uint32_t> without_optional("count");
    without_optional.add_cla_id("-", "c", " ");

    // Options are exempt although they have an optional value too, so "-f" may stand alone or be
    // followed by its value.
    option flag("flag");
    flag.add_cla_id("-", "f", " ");
    flag.add_cla_id("--", "flag", "=", true);
    EXPECT_TRUE(flag.cla_ids()[2].negatable);
    EXPECT_EQ(flag.cla_ids()[1].value_separator, "");
}

// ---------------------------------------------------------------------------
// Modifiers and definitions

TEST(RuntimeParameter, ModifiersFillTheFields) {
    // Counts the calls made through the captured reference. It is 1 after the explicit call below,
    // so constructing the parameter didn't invoke the callback.
    int calls = 0;
    parameter<std::string> p("name", modifiers<std::string>()
                                         .description("d")
                                         .env_var("E")
                                         .help("h")
                                         .value_hint("<v>")
                                         .callback([&](const_string) { ++calls; }));
    EXPECT_EQ(p.name, "name");
    EXPECT_EQ(p.description, "d");
    EXPECT_EQ(p.env_var, "E");
    EXPECT_EQ(p.help_text, "h");
    EXPECT_EQ(p.value_hint, "<v>");
    // What a parameter is when no modifier or template argument says otherwise: it may be missing,
    // may be given once, and has neither a default nor a value for the bare form.
    EXPECT_TRUE(p.optional);
    EXPECT_FALSE(p.repeatable);
    EXPECT_FALSE(p.has_optional_value);
    EXPECT_FALSE(p.has_default_value);
    ASSERT_TRUE(static_cast<bool>(p.callback));
    p.callback("name");
    EXPECT_EQ(calls, 1);

    parameter<std::string> bare("bare");
    // Modifiers left out end up as empty fields, so code has to test the callback before calling
    // it.
    EXPECT_TRUE(bare.description.empty());
    EXPECT_FALSE(static_cast<bool>(bare.callback));
}

TEST(RuntimeParameter, AmountsAndPresenceFlags) {
    parameter<std::string, args_required> req("r");
    EXPECT_FALSE(req.optional);
    parameter<std::string, args_repeatable> rep("l");
    // A repeatable parameter counts as having a default without being given one: the empty list
    // that produce_default stores for it.
    EXPECT_TRUE(rep.optional);
    EXPECT_TRUE(rep.repeatable);
    EXPECT_TRUE(rep.has_default_value);
    // A default or optional value of zero is still "given".
    parameter<std::uint64_t> n("n", modifiers<std::uint64_t>().default_value(0).optional_value(0));
    EXPECT_TRUE(n.has_default_value);
    EXPECT_TRUE(n.has_optional_value);
    // An option has both flags set without any modifier, which is what lets it be given bare or
    // left out altogether.
    option o("o");
    EXPECT_TRUE(o.has_default_value);
    EXPECT_TRUE(o.has_optional_value);
    EXPECT_TRUE(o.optional);
    EXPECT_FALSE(o.repeatable);
}

// The constructor itself refuses the combination, so such a parameter can't come into being. The
// second check catches the same exception as init_error, the more general type.
TEST(RuntimeParameter, RepeatableWithOptionalValueIsRejected) {
    auto make = [] {
        parameter<std::string, args_repeatable> p("filters", modifiers<std::string>().optional_value("x"));
    };
    EXPECT_EQ(message_of<invalid_param_spec>(make), "Parameter filters is repeatable and can't have optional_value.");
    EXPECT_THROW(make(), init_error);
}

TEST(RuntimeParameter, EnumWithoutValuesReadsAnAbsentModifier) {
    // The list of names is mandatory for an enumeration. Leaving it out is reported by the
    // modifier access and not by an invalid_param_spec.
    EXPECT_THROW(enum_parameter<colour>("c", modifiers<colour>()), vexil::nfp::nfp_detail::access_to_invalid_parameter);
}

TEST(RuntimeModifier, NamedValueDistinguishesAbsentFromEmpty) {
    // Presence is tracked apart from the value: after set("") the value is there and empty, after
    // withdraw it's absent again and get would throw as it did at the start.
    vexil::nfp::named_value<std::string> v;
    EXPECT_FALSE(v.has());
    EXPECT_THROW(v.get(), vexil::nfp::nfp_detail::access_to_invalid_parameter);
    v.set("");
    EXPECT_TRUE(v.has());
    EXPECT_EQ(v.get(), "");
    v.withdraw();
    EXPECT_FALSE(v.has());
    EXPECT_EQ(v.value_or("fallback"), "fallback");
}

TEST(RuntimeParameter, CloneCopiesEverything) {
    // Two names for one enumerator, so that the copy can be tested with the second of them.
    enum_parameter<colour> e("colour",
                             modifiers<colour>().enum_values({{"red", colour::red}, {"rot", colour::red}}).description("d"));
    e.add_cla_id("--", "colour", "=");
    basic_param_ptr c = e.clone();
    auto* typed = dynamic_cast<enum_parameter<colour>*>(c.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->description, "d");
    // Two identities: the built-in one and the one added before the clone was made.
    EXPECT_EQ(typed->cla_ids().size(), 2u);
    EXPECT_EQ(typed->valid_names, (std::vector<std::string>{"red", "rot"}));
    // The interpreter state travelled with the copy.
    parameters_store ps;
    ps.add(e);
    arguments_store as;
    // The entry is reached through the store, which holds the parameter under its base type;
    // begin() is enough because it's the only one. "rot" must still map to red there.
    ps.all().begin()->second->produce_argument("rot", false, as);
    EXPECT_EQ(as.get<colour>("colour"), colour::red);
}

// ---------------------------------------------------------------------------
// Stores

TEST(RuntimeParametersStore, OrderedLexicographicallyAndRefusesDuplicates) {
    parameters_store ps;
    EXPECT_TRUE(ps.is_empty());
    ps.add(parameter<std::string>("logger"));
    ps.add(parameter<std::string>("log_sink", modifiers<std::string>().description("first")));
    ps.add(parameter<std::string>("b"));
    EXPECT_EQ(message_of<duplicate_param>([&] {
                  ps.add(parameter<std::string>("log_sink", modifiers<std::string>().description("second")));
              }),
              "Parameter log_sink is duplicate.");
    std::vector<std::string> names;
    for (auto const& e : ps.all()) names.push_back(e.first.str());
    EXPECT_EQ(names, (std::vector<std::string>{"b", "log_sink", "logger"}));
    // The refused second definition has replaced nothing: the entry still carries the description
    // of the first.
    EXPECT_EQ(ps.all().find(const_string("log_sink"))->second->description, "first");
}

TEST(RuntimeArgumentsStore, MissingAndMismatchedAccess) {
    arguments_store as;
    // Two different errors: a missing argument has its own exception, and a present one read with
    // the wrong type gives arg_type_mismatch. Both messages name the parameter.
    EXPECT_EQ(message_of<access_to_missing_argument>([&] { as.get<bool>("flag"); }),
              "There is no argument provided for parameter flag");
    as.set<std::uint32_t>("flag", 3u);
    EXPECT_EQ(message_of<arg_type_mismatch>([&] { as.get<bool>("flag"); }),
              "Access with invalid type for argument corresponding to parameter flag");
    // Types of the same size are still distinct.
    EXPECT_THROW(as.get<std::int32_t>("flag"), arg_type_mismatch);
    // Replacing with another type makes the old type inaccessible.
    as.set<bool>("flag", true);
    EXPECT_TRUE(as.get<bool>("flag"));
    EXPECT_THROW(as.get<std::uint32_t>("flag"), arg_type_mismatch);
    // Reads through the const overload of get, which has to find the same value.
    arguments_store const& cas = as;
    EXPECT_TRUE(cas.get<bool>("flag"));
    as.clear();
    EXPECT_FALSE(as.has("flag"));
}

// Names that share a prefix stay apart, and a reference get gave survives the
// store growing past the framework's own parameters.
TEST(RuntimeArgumentsStore, ManyNamesKeepTheirValues) {
    std::vector<std::string> names = {"a", "ab", "abc", "b", "ba"};
    // Adds p0 to p39 to the five names above, 45 in all, so the table has to grow while first
    // refers into it.
    for (int i = 0; i < 40; ++i) names.push_back("p" + std::to_string(i));
    arguments_store as;
    as.set<std::uint32_t>(names[0], 0u);
    std::uint32_t& first = as.get<std::uint32_t>(names[0]);
    // Starts at 1 so that the argument behind first isn't set again. Each value equals its index,
    // so a mix-up of two names shows as a wrong number.
    for (std::uint32_t i = 1; i < names.size(); ++i) as.set<std::uint32_t>(names[i], i);
    for (std::uint32_t i = 0; i < names.size(); ++i) EXPECT_EQ(as.get<std::uint32_t>(names[i]), i) << names[i];
    // Writes through the reference taken before the other 44 names were added. Reading 7 back
    // under the name proves that it still refers to the stored value.
    first = 7u;
    EXPECT_EQ(as.get<std::uint32_t>("a"), 7u);
    // One name extends a stored one and the other is the beginning of them all, so a lookup that
    // compared just a part of the name would find them.
    EXPECT_FALSE(as.has("abcd"));
    EXPECT_FALSE(as.has(""));
    // A copy is a table of its own.
    arguments_store copy(as);
    copy.set<std::uint32_t>("ab", 99u);
    EXPECT_EQ(as.get<std::uint32_t>("ab"), 1u);
    EXPECT_EQ(copy.get<std::uint32_t>("ab"), 99u);
}

// ---------------------------------------------------------------------------
// Interpreters

TEST(RuntimeInterpreter, BoolValues) {
    struct row {
        char const* text;
        bool value;
    };
    // Surrounding white space and letter case don't count, and blank text is true, which is how a
    // bare option gets its value.
    row const rows[] = {{"yes", true}, {" yes\t ", true}, {"Y", true},     {"1", true},     {"TrUe", true},
                        {"", true},    {" \t\n", true},   {"no", false},   {"N", false},    {"0", false},
                        {"False", false}, {"\tNO ", false}};
    for (row const& r : rows) EXPECT_EQ(interpret_bool("p", r.text), r.value) << '"' << r.text << '"';

    // Whole words are needed, so "yess" isn't taken for "yes". The message quotes the text after
    // trimming: " maybe " appears as "maybe".
    char const* const bad[][2] = {{"On", "On can't be interpreted as bool value."},
                                  {" maybe ", "maybe can't be interpreted as bool value."},
                                  {"2", "2 can't be interpreted as bool value."},
                                  {"yess", "yess can't be interpreted as bool value."}};
    for (auto const& b : bad) {
        try {
            interpret_bool("flag", b[0]);
            ADD_FAILURE() << b[0];
        } catch (format_error const& e) {
            EXPECT_EQ(e.msg, b[1]);
            EXPECT_EQ(e.param_name, "flag");
        }
    }
}

TEST(RuntimeInterpreter, UnsignedValues) {
    // White space in front is skipped, whereas the same space behind the number is an error in the
    // list below. The limits are the largest values of each type, and one more is refused.
    EXPECT_EQ(interpret_uint32("p", "12"), 12u);
    EXPECT_EQ(interpret_uint32("p", " 12"), 12u);
    EXPECT_EQ(interpret_uint32("p", "4294967295"), 4294967295u);
    EXPECT_EQ(interpret_uint64("p", "18446744073709551615"), 18446744073709551615ull);
    // Negative numbers are errors too and don't wrap around to large unsigned values. In contrast
    // to the bool messages, these quote the text untrimmed.
    char const* const bad32[] = {"12 ", "", " ", "abc", "12x", "4294967296", "-1", " -3", "1.5"};
    for (char const* t : bad32) {
        try {
            interpret_uint32("random", t);
            ADD_FAILURE() << '"' << t << '"';
        } catch (format_error const& e) {
            EXPECT_EQ(e.msg, std::string(t) + " can't be interpreted as value of parameter random.");
            EXPECT_EQ(e.param_name, "random");
        }
    }
    EXPECT_THROW(interpret_uint64("p", "18446744073709551616"), format_error);
}

TEST(RuntimeInterpreter, EnumNamesAreExactAndMayShareAnEnumerator) {
    parameters_store ps;
    enum_parameter<colour> e("colour", modifiers<colour>().enum_values(
                                           {{"RED", colour::red}, {"ROT", colour::red}, {"BLUE", colour::blue}}));
    // The names keep the order in which they were declared, so they aren't sorted like the store's
    // parameters.
    EXPECT_EQ(e.valid_names, (std::vector<std::string>{"RED", "ROT", "BLUE"}));
    ps.add(e);
    basic_param const& p = *ps.all().begin()->second;
    arguments_store as;
    p.produce_argument("ROT", false, as);
    EXPECT_EQ(as.get<colour>("colour"), colour::red);
    // Producing a second value for a parameter that isn't repeatable replaces the first one.
    p.produce_argument("BLUE", false, as);
    EXPECT_EQ(as.get<colour>("colour"), colour::blue);
    // Letter case and a trailing space both matter here, unlike for bool values.
    for (char const* t : {"red", "RED ", "GREEN"}) {
        try {
            p.produce_argument(t, false, as);
            ADD_FAILURE() << t;
        } catch (format_error const& err) {
            EXPECT_EQ(err.msg, std::string(t) + " is not a valid enumeration value name for parameter colour.");
        }
    }
}

TEST(RuntimeInterpreter, TextIsKeptUntrimmed) {
    parameters_store ps;
    ps.add(parameter<std::string>("sink"));
    arguments_store as;
    ps.all().begin()->second->produce_argument("  a file ", false, as);
    EXPECT_EQ(as.get<std::string>("sink"), "  a file ");
}

// ---------------------------------------------------------------------------
// Argument production

class RuntimeProduce : public ::testing::Test {
protected:
    // One parameter for each way of handling a missing value: an option with a default, a number
    // with both a default and a value for the bare form, a repeatable list and a text with
    // neither.
    void SetUp() override {
        ps.add(option("flag", modifiers<bool>().default_value(true)));
        ps.add(parameter<std::uint32_t>("seed", modifiers<std::uint32_t>().default_value(0).optional_value(1)));
        ps.add(parameter<std::string, args_repeatable>("list"));
        ps.add(parameter<std::string>("plain"));
    }
    // The lookup result is dereferenced without a check, so n must be one of the names that SetUp
    // added.
    basic_param const& param(char const* n) { return *ps.all().find(const_string(n))->second; }

    parameters_store ps;
    arguments_store as;
};

TEST_F(RuntimeProduce, OptionForms) {
    // The second argument tells whether the negated form was used. Empty text stands for the bare
    // option and gives true, or false when negated. "no" gives false by its value. Negated
    // together with a value is refused.
    param("flag").produce_argument("", false, as);
    EXPECT_TRUE(as.get<bool>("flag"));
    param("flag").produce_argument("", true, as);
    EXPECT_FALSE(as.get<bool>("flag"));
    param("flag").produce_argument("no", false, as);
    EXPECT_FALSE(as.get<bool>("flag"));
    try {
        param("flag").produce_argument("yes", true, as);
        FAIL();
    } catch (format_error const& e) {
        EXPECT_EQ(e.msg, "Can't set value to negative form of the argument.");
        EXPECT_EQ(e.param_name, "flag");
    }
}

TEST_F(RuntimeProduce, OptionalValueAndDefaults) {
    // Empty text selects the optional value, 1, and not the default, 0; the default is for a
    // parameter that wasn't given at all.
    param("seed").produce_argument("", false, as);
    EXPECT_EQ(as.get<std::uint32_t>("seed"), 1u);
    param("seed").produce_argument("7", false, as);
    EXPECT_EQ(as.get<std::uint32_t>("seed"), 7u);

    // A second store, because the first already holds a seed and would hide what produce_default
    // does.
    arguments_store fresh;
    param("flag").produce_default(fresh);
    param("seed").produce_default(fresh);
    param("list").produce_default(fresh);
    param("plain").produce_default(fresh);
    EXPECT_TRUE(fresh.get<bool>("flag"));
    EXPECT_EQ(fresh.get<std::uint32_t>("seed"), 0u);
    // The list is present and empty, while "plain" without a default leaves no entry. A reader of
    // the list needs no check with has.
    EXPECT_TRUE(fresh.get<std::vector<std::string>>("list").empty());
    EXPECT_FALSE(fresh.has("plain"));
}

TEST_F(RuntimeProduce, RepeatableAppendsInTokenOrder) {
    // The empty token becomes an element of its own, so the list has three entries and not two.
    for (char const* t : {"a", "", "c"}) param("list").produce_argument(t, false, as);
    EXPECT_EQ(as.get<std::vector<std::string>>("list"), (std::vector<std::string>{"a", "", "c"}));
}

// ---------------------------------------------------------------------------
// Environment and finalization

class RuntimeEnvironment : public RuntimeProduce {
protected:
    // Replaces the base class's SetUp without calling it, so the store holds just these four
    // parameters. Each is tied to a variable, and e_seed alone sets a value for empty text
    // explicitly.
    void SetUp() override {
        ps.add(option("e_flag", modifiers<bool>().env_var("T_FLAG")));
        ps.add(parameter<std::string>("e_text", modifiers<std::string>().env_var("T_TEXT")));
        ps.add(parameter<std::string, args_repeatable>("e_list", modifiers<std::string>().env_var("T_LIST")));
        ps.add(parameter<std::uint32_t>("e_seed", modifiers<std::uint32_t>().env_var("T_SEED").optional_value(1)));
    }
    // Stands in for the process environment, so these tests depend on no real variable. The second
    // member of the pair tells found from absent, which an empty value couldn't do.
    env::env_detail::read_func reader() {
        return [this](const_string name) {
            // Recorded before the lookup, so variables that turn out to be absent are listed as
            // well.
            reads.push_back(name.str());
            auto f = vars.find(name.str());
            if (f == vars.end()) return std::make_pair(const_string(), false);
            return std::make_pair(const_string(f->second), true);
        };
    }
    std::map<std::string, std::string> vars;
    std::vector<std::string> reads;
};

TEST_F(RuntimeEnvironment, FillsOnlyAbsentArgumentsThroughTheInterpreters) {
    vars = {{"T_FLAG", ""}, {"T_TEXT", "from env"}, {"T_LIST", "a:b"}, {"T_SEED", ""}};
    // Stored before the environment is read, as the command line would do it. The text in T_TEXT
    // must then be ignored.
    as.set<std::string>("e_text", "from command line");
    env::env_detail::fetch_absent(ps, as, reader());
    EXPECT_TRUE(as.get<bool>("e_flag"));
    EXPECT_EQ(as.get<std::string>("e_text"), "from command line");
    EXPECT_EQ(as.get<std::vector<std::string>>("e_list"), (std::vector<std::string>{"a:b"}));
    EXPECT_EQ(as.get<std::uint32_t>("e_seed"), 1u);
    // Present arguments and parameters without a variable are not looked up.
    EXPECT_EQ(reads, (std::vector<std::string>{"T_FLAG", "T_LIST", "T_SEED"}));
}

TEST_F(RuntimeEnvironment, EmptyValueWithoutOptionalValueFails) {
    // e_text has no value for empty text, so a variable that is set but empty is an error and
    // isn't stored as an empty string.
    vars = {{"T_TEXT", ""}};
    try {
        env::env_detail::fetch_absent(ps, as, reader());
        FAIL();
    } catch (format_error const& e) {
        EXPECT_EQ(e.msg, "Missing an argument value for the parameter e_text in the environment.");
        EXPECT_EQ(e.param_name, "e_text");
    }
}

TEST_F(RuntimeEnvironment, ConversionErrorsPropagate) {
    vars = {{"T_SEED", "12 "}};
    EXPECT_THROW(env::env_detail::fetch_absent(ps, as, reader()), format_error);
    // The assignment replaces the whole map, so T_SEED is gone and the second failure can come
    // only from the flag.
    vars = {{"T_FLAG", "On"}};
    EXPECT_THROW(env::env_detail::fetch_absent(ps, as, reader()), format_error);
}

TEST(RuntimeSysReadVar, DistinguishesAbsentFromEmpty) {
    ::unsetenv("VEXIL_RT_UNIT_VAR");
    EXPECT_FALSE(env::env_detail::sys_read_var("VEXIL_RT_UNIT_VAR").second);
    ::setenv("VEXIL_RT_UNIT_VAR", "", 1);
    // Set to nothing, the variable is reported as present with empty text. The tests above rely on
    // this difference when they treat an empty value as a bare argument.
    auto r = env::env_detail::sys_read_var("VEXIL_RT_UNIT_VAR");
    EXPECT_TRUE(r.second);
    EXPECT_TRUE(r.first.is_empty());
    ::setenv("VEXIL_RT_UNIT_VAR", "x y", 1);
    EXPECT_EQ(env::env_detail::sys_read_var("VEXIL_RT_UNIT_VAR").first, "x y");
    ::unsetenv("VEXIL_RT_UNIT_VAR");
}

TEST(RuntimeFinalize, DefaultsRequiredAndCallbacks) {
    std::vector<std::string> called;
    // Notes the parameter's name for each call. It refers to called, which therefore has to
    // outlive the parameters that keep the callback.
    auto cb = [&](const_string n) { called.push_back(n.str()); };
    parameters_store ps;
    ps.add(parameter<std::string>("a_absent", modifiers<std::string>().callback(cb)));
    ps.add(parameter<std::string>("b_default", modifiers<std::string>().default_value("d").callback(cb)));
    ps.add(parameter<std::string>("c_given", modifiers<std::string>().callback(cb)));
    ps.add(parameter<std::string, args_repeatable>("d_list"));
    ps.add(parameter<std::string, args_required>("e_required", modifiers<std::string>().default_value("r")));

    arguments_store as;
    // The one argument present beforehand. Finalizing has to keep it and not treat it as missing.
    as.set<std::string>("c_given", "x");
    finalize_arguments(ps, as);
    EXPECT_FALSE(as.has("a_absent"));
    EXPECT_EQ(as.get<std::string>("b_default"), "d");
    EXPECT_EQ(as.get<std::string>("c_given"), "x");
    EXPECT_TRUE(as.get<std::vector<std::string>>("d_list").empty());
    // A default satisfies a required parameter, so nothing is thrown although no argument was
    // given.
    EXPECT_EQ(as.get<std::string>("e_required"), "r");
    // A callback runs for a given argument and for one filled in from the default, but not for
    // a_absent, which ends up without a value.
    EXPECT_EQ(called, (std::vector<std::string>{"b_default", "c_given"}));
}

TEST(RuntimeFinalize, MissingRequiredArgumentStopsThePass) {
    // The names fix the order of the pass: a comes before the missing b, and c after it.
    parameters_store ps;
    ps.add(parameter<std::string>("a", modifiers<std::string>().default_value("x")));
    ps.add(parameter<std::string, args_required>("b"));
    ps.add(parameter<std::string>("c", modifiers<std::string>().default_value("y")));
    arguments_store as;
    try {
        finalize_arguments(ps, as);
        FAIL();
    } catch (missing_req_arg const& e) {
        EXPECT_EQ(e.msg, "Missing argument for required parameter b.");
        EXPECT_EQ(e.param_name, "b");
    }
    // The default for a was stored before b failed and isn't taken back, while c was not reached.
    // After this exception the store is filled in part.
    EXPECT_TRUE(as.has("a"));
    EXPECT_FALSE(as.has("c"));
}
