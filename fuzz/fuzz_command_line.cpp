// The program's command line from outside: any words, split at NUL bytes.
// Reading them never reads past the words, every value it keeps is one of
// them, and the game's options go on to the network layer's reader.
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "fuzz_target.h"
#include "net/multiplayer_manager.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> words = {"nembrel"};
    std::string word;
    for (size_t i = 0; i < size && words.size() < 64; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    if (!word.empty()) words.push_back(word);
    // Each word in an allocation of its own, as the system hands them over.
    std::vector<std::vector<char>> storage;
    for (const std::string& w : words) {
        storage.emplace_back(w.begin(), w.end());
        storage.back().push_back('\0');
    }
    std::vector<const char*> argv;
    for (const std::vector<char>& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);

    const int argc = static_cast<int>(words.size());
    const CommandLine line = parseProgramArguments(argc, argv.data());
    auto isWord = [&](const std::string& value) {
        for (size_t i = 1; i < words.size(); ++i)
            if (words[i] == value) return true;
        return false;
    };
    if (!line.dataRoot.empty()) check(isWord(line.dataRoot));
    if (!line.userRoot.empty()) check(isWord(line.userRoot));
    if (!line.helpPage.empty()) check(isWord(line.helpPage));
    size_t total = 0;
    for (const std::string& w : words) total += w.size() + 3;
    check(line.gameOptions.size() <= total);
    // The same words read the same way.
    const CommandLine again = parseProgramArguments(argc, argv.data());
    check(again.gameOptions == line.gameOptions && again.error == line.error && again.help == line.help);
    if (line.error.empty()) gMultiplayerManager.parseCommandLine(line.gameOptions.c_str());
    return 0;
}

void fuzzSeeds(std::vector<FuzzInput>& seeds) {
    auto add = [&](const std::vector<std::string>& args) {
        FuzzInput in;
        for (const std::string& a : args) {
            in.insert(in.end(), a.begin(), a.end());
            in.push_back(0);
        }
        seeds.push_back(in);
    };
    add({"--data", "/tmp/data", "--user", "/tmp/user", "--dev-screen"});
    add({"+connect", "host:2300", "+name", "Ann Lee", "+host", "2300"});
    add({"--help-editor", "help_main.hlp", "--closing-sequence", "-h"});
    add({"--data"});
    add({"--unknown", "x"});
}
