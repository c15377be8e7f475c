#pragma once
// A program run by a test in a process of its own, from an argument vector
// (never a shell), its standard output and error in files; ended by its
// process id when the object goes and it has not ended by itself.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace support {

class ChildProcess {
public:
    // Output to OUT and OUT + ".err". Each entry of SETTINGS ("NAME=VALUE")
    // replaces that variable of the test's environment, or is added.
    ChildProcess(const std::vector<std::string>& args, const std::string& out,
                 const std::vector<std::string>& settings = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return started_; }
    bool running();
    // The exit code once it ends by itself before the deadline; -1 when it
    // did not (it is then stopped) or ended by a signal.
    int wait(std::chrono::steady_clock::time_point deadline);
    // Asks it to end (SIGTERM), then ends it (SIGKILL) after two seconds.
    void stop();

private:
    pid_t pid_ = 0;
    bool started_ = false;
    bool ended_ = false;
    int code_ = -1;
};

// A port of 127.0.0.1 that was free a moment ago; 0 when none was found.
int freeLoopbackPort();

}  // namespace support
