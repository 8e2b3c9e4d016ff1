// The typed argument store: one value per parameter name, kept in a table
// out of line so that the public header needs no <map>.
#include <vexil/test/runtime/argument.hpp>

#include <map>

namespace vexil {
namespace runtime {

struct arguments_store::table {
    std::map<const_string, argument_ptr> arguments;
};

namespace {

// Gives the address of the pointer held in the map, so lookup and find share one search and
// neither inserts a missing name as operator[] would. Null means the name has no entry.
argument_ptr const* slot_of(std::map<const_string, argument_ptr> const& arguments, const_string name) {
    auto const found = arguments.find(name);
    return found == arguments.end() ? nullptr : &found->second;
}

}  // namespace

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
    argument_ptr const* const slot = slot_of(m_table->arguments, name);
    return slot ? slot->get() : nullptr;
}

argument_ptr arguments_store::find(const_string name) const {
    argument_ptr const* const slot = slot_of(m_table->arguments, name);
    return slot ? *slot : argument_ptr();
}

// Inserts or replaces: a second put for a name drops the earlier value. The version goes up even
// when the new value equals the old.
void arguments_store::put(const_string name, argument_ptr value) {
    m_table->arguments[name] = std::move(value);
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
