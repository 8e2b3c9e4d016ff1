// The library's entry point and the listings of the test tree.
#include "framework/framework_state.hpp"
#include "framework/test_protocol.hpp"
#include "log/file_sink.hpp"
#include "runtime/standard_streams.hpp"

#include <vexil/test/framework.hpp>
#include <vexil/test/results_collector.hpp>
#include <vexil/test/results_reporter.hpp>
#include <vexil/test/test_tree.hpp>
#include <vexil/test/unit_test_log.hpp>
#include <vexil/test/unit_test_log_formatter.hpp>
#include <vexil/test/unit_test_main.hpp>
#include <vexil/test/unit_test_parameters.hpp>

#include <cstdio>
#include <set>
#include <stdexcept>
#include <string>

namespace vexil {
namespace unit_test {
namespace ut_detail {

// Shuts the framework down on every way out of unit_test_main.
struct framework_shutdown_helper {
    framework_shutdown_helper() = default;
    framework_shutdown_helper(framework_shutdown_helper const&) = delete;
    framework_shutdown_helper& operator=(framework_shutdown_helper const&) = delete;
    ~framework_shutdown_helper() {
        try {
            framework::shutdown();
        } catch (...) {
            vexil::detail::standard_error() << "Vexil.Test shutdown exception caught" << std::endl;
        }
    }
};

// Indented list of names; the master suite itself is left out.
class hrf_content_reporter : public test_tree_visitor {
public:
    explicit hrf_content_reporter(std::ostream& os) : stream(os), indent(-4) {}

    void visit(test_case const& tc) override { report_test_unit(tc); }
    bool test_suite_start(test_suite const& ts) override {
        if (indent >= 0) report_test_unit(ts);
        indent += 4;
        return true;
    }
    void test_suite_finish(test_suite const&) override { indent -= 4; }
    using test_tree_visitor::visit;

private:
    void report_test_unit(test_unit const& tu) {
        stream << std::string(static_cast<std::size_t>(indent), ' ') << tu.name
               << (tu.default_status == test_unit::status_enabled ? "*" : " ");
        if (!tu.description.empty()) stream << ": " << tu.description;
        stream << "\n";
    }

    std::ostream& stream;
    int indent;
};

// The tree as a DOT graph: each suite's children are a subgraph after the suite's node.
class dot_content_reporter : public test_tree_visitor {
public:
    explicit dot_content_reporter(std::ostream& os) : stream(os) {}

    void visit(test_case const& tc) override { report_test_unit(tc); }
    bool test_suite_start(test_suite const& ts) override {
        if (ts.parent_id == invalid_test_unit_id) stream << "digraph G {rankdir=LR;\n";
        report_test_unit(ts);
        stream << "{\n";
        return true;
    }
    void test_suite_finish(test_suite const& ts) override {
        stream << "}\n";
        if (ts.parent_id == invalid_test_unit_id) stream << "}\n";
    }
    using test_tree_visitor::visit;

private:
    void report_test_unit(test_unit const& tu) {
        bool const master = tu.parent_id == invalid_test_unit_id;

        stream << "tu" << tu.id;
        stream << (master ? "[shape=ellipse,peripheries=2" : "[shape=Mrecord");
        stream << ",fontname=Helvetica";
        stream << (tu.default_status == test_unit::status_enabled ? ",color=green" : ",color=yellow");
        stream << ",label=\"" << tu.name;

        if (master) {
            stream << "\"];\n";
        } else {
            stream << "|" << tu.file_name << "(" << tu.line_num << ")";
            if (tu.timeout != 0) stream << "|timeout=" << tu.timeout;
            if (tu.expected_failures != 0) stream << "|expected failures=" << tu.expected_failures;
            if (!tu.labels.empty()) {
                stream << "|labels:";
                for (std::string const& l : tu.labels) stream << " @" << l;
            }
            stream << "\"];\n";
            stream << "tu" << tu.parent_id << " -> " << "tu" << tu.id << ";\n";
        }

        for (test_unit_id dep : tu.dependencies)
            stream << "tu" << tu.id << " -> " << "tu" << dep << "[color=red,style=dotted,constraint=false];\n";
    }

    std::ostream& stream;
};

// Every label in use, once each, in byte order.
class labels_collector : public test_tree_visitor {
public:
    bool visit(test_unit const& tu) override {
        labels.insert(tu.labels.begin(), tu.labels.end());
        return true;
    }
    using test_tree_visitor::visit;

    std::set<std::string> labels;
};

}  // namespace ut_detail

namespace {

// A run that fails before its start is announced leaves the loggers without a
// document: a JUnit or XML file would stay empty. An empty run is announced to
// the log instead, so that every logger writes a complete document of nothing.
void complete_log_documents() {
    if (framework::impl::run_was_announced()) return;
    try {
        unit_test_log_t& log = unit_test_log_t::instance();
        log.test_start(0);
        log.test_finish();
    } catch (...) {
        // The parameters the loggers read may be missing after a failed parse.
    }
}

// Tells why the module could not run and still completes the log documents.
int report_failure(char const* kind, char const* reason) {
    results_reporter::get_stream() << kind << reason << std::endl;
    complete_log_documents();
    return 200;
}

}  // namespace

int unit_test_main(init_unit_test_func init_func, int argc, char* argv[]) {
    int result_code = 0;
    ut_detail::framework_shutdown_helper shutdown_on_exit;
    // Left behind only by a run that did not come back here.
    framework::impl::premature_exit_marker premature_exit;

    try {
        framework::init(init_func, argc, argv);

        if (runtime_config::get<bool>(runtime_config::vxrt_wait_for_debugger)) {
            results_reporter::get_stream() << "Press any key to continue..." << std::endl;
            std::getchar();
            results_reporter::get_stream() << "Continuing..." << std::endl;
        }

        framework::finalize_setup_phase();

        output_format const list_cont = runtime_config::get<output_format>(runtime_config::vxrt_list_content);
        if (list_cont != format_invalid) {
            if (list_cont == format_dot) {
                ut_detail::dot_content_reporter reporter(results_reporter::get_stream());
                traverse_test_tree(framework::master_test_suite().id, reporter, true);
            } else {
                ut_detail::hrf_content_reporter reporter(results_reporter::get_stream());
                traverse_test_tree(framework::master_test_suite().id, reporter, true);
            }
            return 0;
        }

        if (runtime_config::get<bool>(runtime_config::vxrt_list_labels)) {
            ut_detail::labels_collector collector;
            traverse_test_tree(framework::master_test_suite().id, collector, true);

            std::ostream& os = results_reporter::get_stream();
            os << "Available labels:\n  ";
            for (std::string const& l : collector.labels) os << l << "\n  ";
            os << "\n";
            return 0;
        }

        framework::run();

        result_code = runtime_config::get<bool>(runtime_config::vxrt_result_code)
                          ? results_collector_t::instance().results(framework::master_test_suite().id).result_code()
                          : 0;
        // A document CI cannot read must not pass for a success.
        std::string const failed_sinks = ut_detail::failed_file_sinks();
        if (!failed_sinks.empty()) {
            vexil::detail::standard_error() << failed_sinks << std::flush;
            if (result_code == 0) result_code = 200;
        }
    } catch (framework::nothing_to_test const& ex) {
        result_code = ex.result_code;
    } catch (framework::internal_error const& ex) {
        result_code = report_failure("Vexil.Test framework internal error: ", ex.what());
    } catch (framework::setup_error const& ex) {
        result_code = report_failure("Test setup error: ", ex.what());
    } catch (std::logic_error const& ex) {
        result_code = report_failure("Test setup error: ", ex.what());
    } catch (...) {
        result_code = report_failure("Vexil.Test framework internal error: ", "unknown reason");
    }

    return result_code;
}

}  // namespace unit_test
}  // namespace vexil
