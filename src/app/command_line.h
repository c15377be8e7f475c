#pragma once
// The program's command line: our own --data, --user and --help, and the
// game's network options, which are passed on as text.
#include <string>

struct CommandLine {
    std::string dataRoot;
    std::string userRoot;
    std::string gameOptions;  // "+connect host[:port]", "+host port", "+name name"
    bool help = false;
    bool developerScreen = false;  // start on the framework's developer screen
    // A help page shown on the full-screen help screen once the first
    // screen is up, with the page editor when helpEditor is set.
    std::string helpPage;
    bool helpEditor = false;
    bool closingSequence = false;  // start on the closing sequence (state 26)
    // A map ("maps\NAME.map") started straight after start-up, in game
    // state 14; a plain file name (checked as the line is read).
    std::string mapName;
    // Start in the editors' map selection (state 101, open mode), or in the
    // campaign editor on "campaigns\NAME.cam" (a plain file name); neither
    // goes with +host.
    bool editor = false;
    std::string campaignName;
    // Developer hooks for tests that drive the program from outside: the
    // address the host's socket binds ("127.0.0.1" keeps it off the
    // network), a file where the host writes the port it bound ("+host 0"
    // then takes a free one), and a script of pointer and mode steps played
    // on the game screen (screens/input_script.h).
    std::string bindAddress;
    std::string portFile;
    std::string inputScript;
    std::string error;  // not empty when the line could not be read
};

CommandLine parseProgramArguments(int argc, const char* const* argv);
const char* commandLineUsage();
