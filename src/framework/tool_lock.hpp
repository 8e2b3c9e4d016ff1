// Moved to execution_monitor/tool_lock.hpp; this forwarder goes once the
// test tools include the new path.
#include "execution_monitor/tool_lock.hpp"
