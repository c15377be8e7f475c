#pragma once
// Collects the steps and calls the program reports through app::traceStep
// and app::traceCall while the log lives.
#include <string>
#include <vector>

namespace support {

class CallLog {
public:
    CallLog();
    ~CallLog();
    CallLog(const CallLog&) = delete;
    CallLog& operator=(const CallLog&) = delete;

    const std::vector<std::string>& entries() const { return entries_; }
    bool has(const std::string& entry) const;
    int count(const std::string& entry) const;
    // Entries that begin with a prefix, in order ("TextEntryManager::pushKey").
    std::vector<std::string> startingWith(const std::string& prefix) const;
    void clear() { entries_.clear(); }

private:
    static void observe(void* context, const char* step);
    std::vector<std::string> entries_;
};

}  // namespace support
