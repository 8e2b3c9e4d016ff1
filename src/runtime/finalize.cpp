// After the command line and the environment: defaults for what is still
// unset, missing required arguments refused, parameter callbacks run.
#include <vexil/test/runtime/finalize.hpp>

namespace vexil {
namespace runtime {

void finalize_arguments(parameters_store const& parameters, arguments_store& arguments) {
    for (auto const& entry : parameters.all()) {
        basic_param const& param = *entry.second;
        if (!arguments.has(param.name)) {
            if (param.has_default_value) param.produce_default(arguments);
            if (!arguments.has(param.name) && !param.optional)
                throw missing_req_arg(param.name) << "Missing argument for required parameter " << param.name << ".";
        }
        if (arguments.has(param.name) && param.callback) param.callback(param.name);
    }
}

}  // namespace runtime
}  // namespace vexil
