#ifndef VEXIL_TEST_DATA_TEST_CASE_HPP
#define VEXIL_TEST_DATA_TEST_CASE_HPP

// Data-driven test cases over datasets:
//
//   VEXIL_DATA_TEST_CASE(name, data::xrange(3) * data::make({"a", "b"}), n, s) { ... }
//
// one test case per sample, named _0, _1, ... inside a suite `name`, each
// variable bound to its value of the sample and shown in the context of the
// case's failures. A dataset is read when the test tree is built; one that
// cannot be (sizes that do not combine, an endless one) is a set-up error of
// the module naming the case.

#include <vexil/test/data/dataset.hpp>
#include <vexil/test/data/random.hpp>
#include <vexil/test/framework.hpp>
#include <vexil/test/test_tools.hpp>
#include <vexil/test/unit_test_suite.hpp>

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace vexil {
namespace unit_test {
namespace ut_detail {

// "n = 3; s = "b"": every variable with its value, strings quoted.
template <typename Sample>
class sample_description : public lazy_ostream {
public:
    sample_description(std::vector<std::string> const& names, Sample const& sample) noexcept
        : lazy_ostream(false), m_names(names), m_sample(sample) {}

    std::ostream& operator()(std::ostream& os) const override {
        print(os, std::make_index_sequence<std::tuple_size<Sample>::value>());
        return os;
    }

private:
    template <std::size_t... I>
    void print(std::ostream& os, std::index_sequence<I...>) const {
        ((os << (I == 0 ? "" : "; ") << m_names[I] << " = ",
          test_tools::tt_detail::print_element(os, std::get<I>(m_sample))),
         ...);
    }

    std::vector<std::string> const& m_names;
    Sample const& m_sample;
};

template <typename Sample>
struct dataset_samples {
    std::vector<Sample> samples;
    std::vector<std::string> names;
};

template <typename Body, typename Sample>
inline void run_dataset_case(std::shared_ptr<dataset_samples<Sample> const> const& data, std::size_t index) {
    Sample const& sample = data->samples[index];
    test_tools::tt_detail::context_frame const frame(sample_description<Sample>(data->names, sample));
    std::apply([](auto const&... sample_values) { run_test_body<Body>(sample_values...); }, sample);
}

// Reads the dataset on the first call, when the tree is built: a dataset that
// cannot be read fails the set-up there, with the case's name.
template <typename Body, typename Dataset>
class dataset_case_gen : public test_unit_generator {
public:
    dataset_case_gen(Dataset ds, char const* case_name, char const* var_names, std::size_t n_vars,
                     const_string file, std::uint64_t line)
        : m_dataset(std::move(ds)), m_case_name(case_name), m_var_names(var_names), m_n_vars(n_vars),
          m_file(file), m_line(line) {}

    test_unit* next() const override {
        if (!m_cases) m_cases.reset(new case_list_gen(m_file, m_line, read()));
        return m_cases->next();
    }

private:
    using sample = typename Dataset::sample;

    std::vector<case_list_gen::entry> read() const {
        std::string problem = m_dataset.problem();
        if (problem.empty() && m_dataset.size() == data::infinite_size)
            problem = "an endless dataset needs a finite one zipped with it (^)";
        // A case that registers nothing would pass without a single check.
        if (problem.empty() && m_dataset.size() == 0) problem = "an empty dataset gives no test case";
        if (!problem.empty())
            throw framework::setup_error("the dataset of the test case '" + std::string(m_case_name) +
                                         "' cannot be read: " + problem);

        auto data = std::make_shared<dataset_samples<sample>>();
        data->names = test_tools::tt_detail::split_argument_list(m_var_names, m_n_vars);
        std::size_t const n = m_dataset.size();
        data->samples.reserve(n);
        auto cursor = m_dataset.begin();
        for (std::size_t i = 0; i < n; ++i, cursor.next()) data->samples.push_back(cursor.get());

        std::shared_ptr<dataset_samples<sample> const> const shared = std::move(data);
        std::vector<case_list_gen::entry> entries;
        entries.reserve(n);
        for (std::size_t i = 0; i < n; ++i)
            entries.push_back(case_list_gen::entry{data_case_name(i), [shared, i] { run_dataset_case<Body>(shared, i); }});
        return entries;
    }

    Dataset m_dataset;
    char const* m_case_name;
    char const* m_var_names;
    std::size_t m_n_vars;
    const_string m_file;
    std::uint64_t m_line;
    mutable std::unique_ptr<case_list_gen> m_cases;
};

template <typename Body, std::size_t NVars, typename D,
          typename = std::enable_if_t<data::is_dataset<D>::value>>
inline std::shared_ptr<test_unit_generator> make_data_cases(D const& ds, char const* case_name,
                                                            char const* var_names, const_string file,
                                                            std::uint64_t line) {
    static_assert(D::arity == NVars, "the dataset gives another number of values per sample than the case names variables");
    return std::make_shared<dataset_case_gen<Body, D>>(ds, case_name, var_names, NVars, file, line);
}

}  // namespace ut_detail
}  // namespace unit_test
}  // namespace vexil

#endif
