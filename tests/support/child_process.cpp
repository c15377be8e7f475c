/*
 * Starts a program with posix_spawn, its output sent to two files, and follows it by process id
 * until it is reaped. The constructor builds the environment and argument arrays and records
 * whether the spawn worked. running() is the poll that wait() and stop() rest on: it collects the
 * exit status and latches ended_, after which the id is neither waited for nor signalled again.
 * The port helper stands apart and asks the system for a free UDP port.
 */
#include "support/child_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

extern char** environ;

namespace support {

namespace {

std::string nameOf(const std::string& setting) { return setting.substr(0, setting.find('=')); }

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& args, const std::string& out,
                           const std::vector<std::string>& settings) {
    if (args.empty()) return;
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string v = *e;
        bool replaced = false;
        for (const std::string& s : settings) replaced = replaced || nameOf(s) == nameOf(v);
        if (!replaced) env.push_back(v);
    }
    env.insert(env.end(), settings.begin(), settings.end());
    std::vector<char*> envp;
    // These pointers lead into the strings of env, so env must not grow or change from here until
    // the spawn has returned.
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (out + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // args[0] is taken as a path, without a search of PATH. A failed spawn leaves started_ false,
    // which makes running() and stop() do nothing.
    started_ = posix_spawn(&pid_, args[0].c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() { stop(); }

bool ChildProcess::running() {
    if (!started_ || ended_) return false;
    int status = 0;
    // With WNOHANG waitpid gives 0 while the child still runs. The call that returns the id also
    // reaps the child, so its status must be kept now.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return !ended_;
}

int ChildProcess::wait(std::chrono::steady_clock::time_point deadline) {
    while (running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (running()) {
        stop();
        return -1;
    }
    return code_;
}

void ChildProcess::stop() {
    if (!started_ || ended_) return;
    kill(pid_, SIGTERM);
    for (int i = 0; i < 100 && running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (running()) {
        // SIGKILL cannot be caught, so the blocking waitpid that follows ends and leaves no
        // zombie.
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    ended_ = true;
    // Overwrites the code running() may have just stored: a child that answers SIGTERM with exit
    // code 0 still counts as -1.
    code_ = -1;
}

int freeLoopbackPort() {
    // A datagram socket, so the port found is free for UDP; this says nothing about TCP.
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t size = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

}  // namespace support
