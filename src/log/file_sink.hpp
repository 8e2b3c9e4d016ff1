#ifndef VEXIL_SRC_LOG_FILE_SINK_HPP
#define VEXIL_SRC_LOG_FILE_SINK_HPP

// The stream of a log or report file. Test code may close descriptors it does
// not own (a test that closes 3 to 1023, say): the sink notices, at its first
// write after test code ran, that its descriptor is gone or now refers to
// another file, and opens its file again to append, so that nothing of the
// document lands in the test's own file. One it cannot open again is reported
// on standard error when it is closed.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace vexil {
namespace unit_test {
namespace ut_detail {

// Fails with framework::setup_error, naming the file and the system's reason,
// when the file cannot be opened, or when another open sink has it already.
// A whole document (JUnit) is written to path + part_suffix and takes its
// name at document_complete; a run that never completes it leaves no file
// under that name, and any file there before is replaced only then.
std::unique_ptr<std::ostream> open_file_sink(std::string const& path, bool whole_document = false);
extern char const part_suffix[];

// The sink of os passed every check: a whole document's stale file goes.
void sink_accepted(std::ostream& os);

// The document written to os is complete (a no-op unless os is a file sink
// of a whole document).
void document_complete(std::ostream& os);

// Fails with framework::setup_error when an open file sink other than
// own_file is the file the standard stream (std::cout or std::cerr; any other
// stream is ignored) writes to: the two would overwrite each other.
void check_apart_from_standard_stream(std::ostream const& standard, std::ostream const* own_file);

// Flushes every open file sink and the standard streams among the given
// ones; one line for each whose writes failed (naming the file and the
// reason) and for each file whose name no longer leads to it. Empty when
// every document reached its place.
std::string failed_sinks(std::vector<std::ostream*> const& streams_in_use);

// failed_sinks for the streams of the log and report sinks.
std::string failed_file_sinks();

// Called before and after every guarded call: test code may have run.
void test_code_ran() noexcept;

}  // namespace ut_detail
}  // namespace unit_test
}  // namespace vexil

#endif
