/*
 * Records each traced step as text, from construction to destruction, by registering itself as the
 * trace observer, and answers searches over the entries.
 */
#include "support/call_log.h"

#include <algorithm>

#include "app/call_trace.h"

namespace support {

// The observer is given this object's address, so the log must stay in place until the destructor
// clears it.
CallLog::CallLog() { app::setTraceObserver(observe, this); }
CallLog::~CallLog() { app::setTraceObserver(nullptr, nullptr); }

void CallLog::observe(void* context, const char* step) { static_cast<CallLog*>(context)->entries_.emplace_back(step); }

bool CallLog::has(const std::string& entry) const {
    return std::find(entries_.begin(), entries_.end(), entry) != entries_.end();
}

int CallLog::count(const std::string& entry) const {
    return static_cast<int>(std::count(entries_.begin(), entries_.end(), entry));
}

std::vector<std::string> CallLog::startingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& e : entries_) {
        if (e.compare(0, prefix.size(), prefix) == 0) found.push_back(e);
    }
    return found;
}

}  // namespace support
