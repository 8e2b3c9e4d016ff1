// The typed argument store: one value per parameter name, kept in a table
// out of line so that the public header needs no container.
#include <vexil/test/runtime/argument.hpp>

#include <utility>
#include <vector>

namespace vexil {
namespace runtime {

// A few dozen names at most, looked up by equality: a flat table searched in
// order costs one allocation where a tree costs one per name.
struct arguments_store::table {
    using entry = std::pair<const_string, argument_ptr>;
    std::vector<entry> arguments;

    entry* slot_of(const_string name) {
        for (entry& e : arguments)
            if (e.first == name) return &e;
        return nullptr;
    }
};

arguments_store::arguments_store() : m_table(new table) {}
// Copies the map into a table of its own, so a later put or clear on one store leaves the other's
// entries and version alone.
arguments_store::arguments_store(arguments_store const& other)
    : m_table(new table(*other.m_table)), m_version(other.m_version) {}
arguments_store& arguments_store::operator=(arguments_store const& other) {
    if (this != &other) {
        *m_table = *other.m_table;
        m_version = other.m_version;
    }
    return *this;
}
arguments_store::~arguments_store() = default;

argument* arguments_store::lookup(const_string name) const {
    table::entry* const slot = m_table->slot_of(name);
    return slot ? slot->second.get() : nullptr;
}

argument_ptr arguments_store::find(const_string name) const {
    table::entry* const slot = m_table->slot_of(name);
    return slot ? slot->second : argument_ptr();
}

void arguments_store::put(const_string name, argument_ptr value) {
    if (table::entry* const slot = m_table->slot_of(name)) {
        slot->second = std::move(value);
    } else {
        // Room for every parameter of the framework at the first store.
        if (m_table->arguments.empty()) m_table->arguments.reserve(32);
        m_table->arguments.emplace_back(name, std::move(value));
    }
    ++m_version;
}

// The version keeps counting instead of returning to zero, so an emptied store is not mistaken for
// a fresh one.
void arguments_store::clear() {
    m_table->arguments.clear();
    ++m_version;
}

void arguments_store::throw_missing(const_string name) {
    throw access_to_missing_argument() << "There is no argument provided for parameter " << name;
}

void arguments_store::throw_type_mismatch(const_string name) {
    throw arg_type_mismatch() << "Access with invalid type for argument corresponding to parameter " << name;
}

}  // namespace runtime
}  // namespace vexil
