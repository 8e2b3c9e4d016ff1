// Default and effective run statuses, and the run_test filter language.
#include "framework/framework_state.hpp"
#include "runtime/parameter_access.hpp"

#include <vexil/test/unit_test_log.hpp>
#include <vexil/test/unit_test_parameters.hpp>

#include <string>
#include <vector>

namespace vexil {
namespace unit_test {
namespace framework {

namespace impl {
namespace {

// Splits at every separator not escaped by a backslash; empty pieces are
// dropped. The pieces keep their backslashes: each level unescapes its own.
std::vector<const_string> split_non_empty(const_string text, char sep) {
    // Every pair of a backslash and its next character is stepped over as one, so an escaped
    // separator never ends a piece: splitting "a\,b,c" at ',' gives "a\,b" and "c". The end of the
    // text closes the last piece just as a separator would, and is tested before p is read.
    std::vector<const_string> pieces;
    char const* piece_begin = text.begin();
    for (char const* p = text.begin();; ++p) {
        // The look-ahead keeps p from stepping past the end; a lone backslash in last place is
        // taken as an ordinary character.
        if (p != text.end() && *p == '\\' && p + 1 != text.end()) {
            ++p;
            continue;
        }
        if (p == text.end() || *p == sep) {
            if (p != piece_begin) pieces.emplace_back(piece_begin, p);
            if (p == text.end()) break;
            piece_begin = p + 1;
        }
    }
    return pieces;
}

// The text with its escapes removed: "\\c" stands for c, whatever c is, so
// that a name holding separators or wildcards can be named exactly.
std::string unescape(const_string text) {
    std::string out;
    out.reserve(text.size());
    for (char const* p = text.begin(); p != text.end(); ++p) {
        if (*p == '\\' && p + 1 != text.end()) ++p;
        out.push_back(*p);
    }
    return out;
}

// Whether the character at the end of text is escaped by a backslash.
bool ends_escaped(const_string text) {
    // Counts the run of backslashes just before the last character. An odd run escapes it; in an
    // even run they escape one another, so the star in "a\\*" is still a wildcard. The text must
    // not be empty, since the scan starts at its last character.
    std::size_t backslashes = 0;
    for (char const* p = text.end() - 1; p > text.begin() && *(p - 1) == '\\'; --p) ++backslashes;
    return backslashes % 2 == 1;
}

// A path with an empty level (leading, trailing or doubled "/", or "/"
// alone, which would select the master suite, disabled cases and all) is
// refused rather than read as some other path.
bool has_empty_level(const_string comp) {
    // comp must not be empty, which pieces from split_non_empty never are. It is a copy, so the
    // caller still sees the prefix.
    if (comp.front() == '+' || comp.front() == '!') comp.trim_left(1);
    // A label is not a path, so slashes in it are not levels. A prefix with nothing after it
    // passes here and is refused by deduce_run_status.
    if (comp.empty() || comp.front() == '@') return false;
    // True while the current level has no character yet. In "a//b" the first slash sets it again
    // and the second finds it still set; in "a/" it is still set when the loop ends.
    bool level_empty = true;
    for (char const* p = comp.begin(); p != comp.end(); ++p) {
        if (*p == '/') {
            if (level_empty) return true;
            level_empty = true;
            continue;
        }
        level_empty = false;
        // Steps over the escaped character, so that "\/" counts as part of a name and does not
        // start a level.
        if (*p == '\\' && p + 1 != comp.end()) ++p;
    }
    return level_empty;
}

// A backslash at the very end escapes nothing: the filter was cut short.
bool ends_in_dangling_escape(const_string text) {
    // Unlike ends_escaped, the count starts at the very end: "ab\" has one and is refused, while
    // "ab\\" has two, a complete escape of a backslash. Empty text gives false.
    std::size_t backslashes = 0;
    for (char const* p = text.end(); p != text.begin() && *(p - 1) == '\\'; --p) ++backslashes;
    return backslashes % 2 == 1;
}

}  // namespace

// Sets the effective status of every unit it visits; optionally collects the
// dependencies that must be enabled along with them.
class set_run_status : public test_tree_visitor {
public:
    explicit set_run_status(test_unit::run_status rs, std::vector<test_unit_id>* dependencies = nullptr)
        : new_status(rs), dependencies_to_enable(dependencies) {}

    using test_tree_visitor::visit;

    bool visit(test_unit const& tu) override {
        test_unit& unit = const_cast<test_unit&>(tu);
        // status_invalid is no status of its own here: it asks for each unit's own default.
        unit.effective_status = new_status == test_unit::status_invalid ? unit.default_status : new_status;

        if (dependencies_to_enable) {
            for (test_unit_id dep_id : unit.dependencies) {
                test_unit const& dep = framework::get(dep_id, unit_type_any);
                // A dependency that already has the status needs no work. One that a running
                // traversal has yet to reach may still be queued; deduce_run_status skips it when
                // it is popped.
                if (dep.effective_status == unit.effective_status) continue;
                dependencies_to_enable->push_back(dep_id);
                VEXIL_TEST_FRAMEWORK_MESSAGE(364, log_message)
                    << (lazy_ostream::instance() << "Including test " << dep.type_name << ' ' << dep.full_name()
                                                 << " as a dependency of test " << unit.type_name << ' '
                                                 << unit.full_name());
            }
        }
        return true;
    }

    test_unit::run_status new_status;
    // Not owned, and null when dependencies are of no interest. While enabling, it is the very
    // stack that deduce_run_status is popping from.
    std::vector<test_unit_id>* dependencies_to_enable;
};

// Selects units by their names, one path level per tree level.
class name_filter : public test_tree_visitor {
public:
    // One alternative of a path level, its wildcards reduced to a kind of match and a plain text.
    struct component {
        enum kind_t { match_any = 0, match_prefix = 1, match_suffix = 2, match_substring = 3, match_exact = 4 };

        // An escaped '*' is a character of the name, not a wildcard.
        explicit component(const_string pattern) {
            // The pattern must not be empty. The first character needs no escape check, because an
            // escaped star begins with a backslash: "\*" ends up as an exact match for a unit
            // named "*".
            bool const leading = pattern.front() == '*';
            bool const trailing = pattern.size() >= 2 && pattern.back() == '*' && !ends_escaped(pattern);
            if (pattern == "*") {
                kind = match_any;
            } else if (leading && trailing) {
                kind = match_substring;
                // The stars are cut off before unescaping, while they can still be told from
                // escaped ones: "*io*" has four characters, so two are taken from position 1,
                // giving "io".
                pattern_text = unescape(pattern.substr(1, pattern.size() - 2));
            } else if (leading) {
                kind = match_suffix;
                pattern_text = unescape(pattern.substr(1));
            } else if (trailing) {
                kind = match_prefix;
                pattern_text = unescape(pattern.substr(0, pattern.size() - 1));
            } else {
                kind = match_exact;
                pattern_text = unescape(pattern);
            }
        }

        bool pass(test_unit const& tu) const {
            const_string const tu_name(tu.name);
            switch (kind) {
                case match_any:
                    return true;
                case match_prefix:
                    return tu_name.starts_with(pattern_text);
                case match_suffix:
                    return tu_name.ends_with(pattern_text);
                case match_substring:
                    return !pattern_text.empty() && tu_name.find(const_string(pattern_text)) != const_string::npos;
                case match_exact:
                    return tu_name == pattern_text;
            }
            return false;
        }

        kind_t kind;
        std::string pattern_text;
    };

    // Parses the filter into a list of alternatives for each level: "a,b/c*" becomes {a, b} and
    // {c*}. An empty filter has no levels and selects the unit the traversal starts from.
    name_filter(std::vector<test_unit_id>& targ_list, const_string filter) : target_list(targ_list), depth(0) {
        for (const_string level : split_non_empty(filter, '/')) {
            std::vector<component> comps;
            for (const_string pattern : split_non_empty(level, ',')) comps.emplace_back(pattern);
            levels.push_back(std::move(comps));
        }
    }

    using test_tree_visitor::visit;

    // The starting suite is at depth 0 and is not compared with any pattern. For "a/b" it raises
    // depth to 1, suite a matches the first level and raises it to 2, and suite b matches the last
    // level and is collected. Returning false there keeps the walk out of b, whose content is
    // covered by its id.
    bool test_suite_start(test_suite const& ts) override {
        if (depth > 0 && !passes_level(ts)) return false;
        if (depth < levels.size()) {
            ++depth;
            return true;
        }
        target_list.push_back(ts.id);
        return false;
    }

    // Undoes the increment of an entered suite. The depth stays right as long as this is called
    // just for suites whose start returned true.
    void test_suite_finish(test_suite const&) override { --depth; }

    void visit(test_case const& tc) override {
        // A case has nothing beneath it, so it can match at the last level alone: with "a/b", a
        // case named a directly under the root is not selected.
        if (depth == levels.size() && (depth == 0 || passes_level(tc))) target_list.push_back(tc.id);
    }

    std::vector<std::vector<component>> levels;
    std::vector<test_unit_id>& target_list;
    // Number of suites entered so far; a unit met at depth d is matched against levels[d - 1], so
    // passes_level needs a depth of at least 1.
    std::uint32_t depth;

private:
    bool passes_level(test_unit const& tu) const {
        for (component const& c : levels[depth - 1])
            if (c.pass(tu)) return true;
        return false;
    }
};

// Selects the units carrying a label; a labelled suite is taken whole.
class label_filter : public test_tree_visitor {
public:
    label_filter(std::vector<test_unit_id>& targ_list, const_string l) : target_list(targ_list), label(l) {}

    using test_tree_visitor::visit;

    bool visit(test_unit const& tu) override {
        if (tu.has_label(label)) {
            target_list.push_back(tu.id);
            return false;
        }
        return true;
    }

    std::vector<test_unit_id>& target_list;
    const_string label;
};

// Appends to target without clearing it, so the matches of several filters add up, and a unit may
// be listed twice.
void add_filtered_test_units(test_unit_id root, const_string filter, std::vector<test_unit_id>& target) {
    if (!filter.empty() && filter.front() == '@') {
        // The rest is one label, not split at '/' or ',': "@x/y" looks for the label "x/y".
        std::string const label = unescape(filter.substr(1));
        label_filter lf(target, label);
        traverse_test_tree(root, lf, true);
        return;
    }
    name_filter nf(target, filter);
    traverse_test_tree(root, nf, true);
}

}  // namespace impl

// Statuses are inherited on the way down and summed up on the way back. In a disabled suite with
// one case enabled explicitly, the inheriting cases become disabled, yet the suite itself ends up
// enabled so that the one case can be reached.
bool state::finalize_default_run_status(test_unit_id tu_id, test_unit::run_status parent_status) {
    test_unit& tu = framework::get(tu_id, unit_type_any);
    if (tu.default_status == test_unit::status_inherit) tu.default_status = parent_status;

    if (tu.type == unit_type_case) return tu.default_status == test_unit::status_enabled;

    test_suite& ts = static_cast<test_suite&>(tu);
    bool has_enabled_child = false;
    // The recursive call stands before the || so that it is made for every child; the other way
    // round, the children after the first enabled one would keep an unresolved status. The suite's
    // own status may be overwritten only after this loop, as the children inherit it.
    for (test_unit_id child : ts.children)
        has_enabled_child = finalize_default_run_status(child, ts.default_status) || has_enabled_child;

    ts.default_status = has_enabled_child ? test_unit::status_enabled : test_unit::status_disabled;
    return has_enabled_child;
}

// Does for effective statuses what the upward half of finalize_default_run_status does for
// defaults: cases keep theirs, and a suite is enabled exactly when some child is, so one without
// children is disabled.
bool state::finalize_run_status(test_unit_id tu_id) {
    test_unit& tu = framework::get(tu_id, unit_type_any);
    if (tu.type == unit_type_case) return tu.is_enabled();

    test_suite& ts = static_cast<test_suite&>(tu);
    bool has_enabled_child = false;
    for (test_unit_id child : ts.children) has_enabled_child = finalize_run_status(child) || has_enabled_child;

    ts.effective_status = has_enabled_child ? test_unit::status_enabled : test_unit::status_disabled;
    return has_enabled_child;
}

// Works in fixed steps: parse all filters into two lists, give every unit its starting status,
// enable with dependencies and ancestors, disable, then recompute the suites. A malformed filter
// throws before any status has changed.
bool state::deduce_run_status(test_unit_id root) {
    std::vector<test_unit_id> to_enable;
    std::vector<test_unit_id> to_disable;
    // Set by a component without a prefix. "a" runs a alone, plus what it depends on, whereas "+a"
    // and "!a" adjust the default selection.
    bool selector_seen = false;

    std::vector<std::string> const filters =
        runtime_config::get_or(runtime_config::vxrt_run_filters, std::vector<std::string>());
    for (std::string const& spec : filters) {
        if (spec.empty() || impl::ends_in_dangling_escape(spec)) throw setup_error("Invalid filter specification");

        for (const_string comp : impl::split_non_empty(spec, ':')) {
            if (impl::has_empty_level(comp)) throw setup_error("Invalid filter specification");
            char const prefix = comp.front();
            if (prefix == '+' || prefix == '!') {
                comp.trim_left(1);
                // A bare "+" or "!" must not go further: an empty name filter would select the
                // root itself.
                if (comp.empty()) throw setup_error("Invalid filter specification");
                impl::add_filtered_test_units(root, comp, prefix == '+' ? to_enable : to_disable);
            } else {
                impl::add_filtered_test_units(root, comp, to_enable);
                selector_seen = true;
            }
        }
    }

    // Resets what an earlier call left behind, and has to precede the loops below, which skip
    // units by their current status.
    impl::set_run_status initial(selector_seen ? test_unit::status_disabled : test_unit::status_invalid);
    traverse_test_tree(root, initial, true);

    // Last in, first out: dependencies found while enabling are processed next.
    while (!to_enable.empty()) {
        test_unit_id const tu_id = to_enable.back();
        to_enable.pop_back();
        test_unit& tu = framework::get(tu_id, unit_type_any);
        // Also what ends the loop when dependencies form a cycle: nothing is disabled in here, so
        // each unit is expanded from the disabled state at most once.
        if (tu.is_enabled()) continue;

        impl::set_run_status enabler(test_unit::status_enabled, &to_enable);
        traverse_test_tree(tu_id, enabler, true);

        test_unit_id parent = tu.parent_id;
        // Enables the suites above the unit, but not their other children. Visiting them also
        // queues the dependencies of the suites themselves. The root is left to
        // finalize_run_status.
        while (parent != invalid_test_unit_id && parent != root) {
            test_unit& anc = framework::get(parent, unit_type_suite);
            // The cast picks the overload that handles this one unit, without a walk through its
            // children.
            enabler.visit(static_cast<test_unit const&>(anc));
            parent = anc.parent_id;
        }
    }

    // Disabling comes last so that a disabler wins over selectors and enablers.
    while (!to_disable.empty()) {
        test_unit_id const tu_id = to_disable.back();
        to_disable.pop_back();
        if (!framework::get(tu_id, unit_type_any).is_enabled()) continue;
        // No list is passed, so the dependencies of a disabled unit keep their status.
        impl::set_run_status disabler(test_unit::status_disabled);
        traverse_test_tree(tu_id, disabler, true);
    }

    return finalize_run_status(root);
}

}  // namespace framework
}  // namespace unit_test
}  // namespace vexil
