// Parameters from VEXIL_TEST_* environment variables, read only for the
// parameters the command line left unset.
#include <vexil/test/runtime/env.hpp>

#include <cstdlib>

namespace vexil {
namespace runtime {
namespace env {
namespace env_detail {

std::pair<const_string, bool> sys_read_var(const_string name) {
    // Copied so that a view which is not NUL-terminated is looked up correctly.
    std::string const var = name.str();
    char const* value = std::getenv(var.c_str());
    if (value == nullptr) return std::make_pair(const_string(), false);
    return std::make_pair(const_string(value), true);
}

void fetch_absent(parameters_store const& parameters, arguments_store& arguments, read_func const& read) {
    for (auto const& entry : parameters.all()) {
        basic_param const& param = *entry.second;
        if (arguments.has(param.name) || param.env_var.empty()) continue;

        std::pair<const_string, bool> const found = read(param.env_var);
        if (!found.second) continue;

        if (found.first.is_empty() && !param.has_optional_value)
            throw format_error(param.name) << "Missing an argument value for the parameter " << param.name
                                           << " in the environment.";
        param.produce_argument(found.first, false, arguments);
    }
}

}  // namespace env_detail
}  // namespace env

}  // namespace runtime
}  // namespace vexil
