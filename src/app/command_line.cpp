/*
 * Sorts the program's arguments into the fields of a CommandLine in one pass from left to right.
 * Options with two dashes set a flag or take the next word as their value; other words are joined
 * into one string for the game's own parser. A mistake found on the way puts a message in error
 * and ends the pass, so earlier fields stay set and later words are not looked at. The rule about
 * editors and network games is checked after the pass, because those words may come in any order.
 * Callers need to look at error before they use the rest.
 */
#include "app/command_line.h"

#include <cstring>

#include "platform/files.h"

CommandLine parseProgramArguments(int argc, const char* const* argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            // Parsing goes on after this, so help and an error can both be set.
            line.help = true;
        } else if (std::strcmp(arg, "--dev-screen") == 0) {
            line.developerScreen = true;
        } else if (std::strcmp(arg, "--help-page") == 0 || std::strcmp(arg, "--help-editor") == 0) {
            if (i + 1 >= argc) {
                line.error = std::string(arg) + " needs a page name";
                return line;
            }
            // Both options share helpPage, and this flag is written each time, so when both are
            // given the last one decides the page and the mode.
            line.helpEditor = std::strcmp(arg, "--help-editor") == 0;
            // The next word is taken whatever it looks like: "--help-page --editor" asks for a
            // page called "--editor" and does not start the editor.
            line.helpPage = argv[++i];
        } else if (std::strcmp(arg, "--map") == 0) {
            if (i + 1 >= argc) {
                line.error = "--map needs a map name";
                return line;
            }
            // The name is stored before it is checked, so after an error mapName still holds the
            // refused word. It has to be a bare name because it becomes part of maps\NAME.map.
            line.mapName = argv[++i];
            if (!platform::isSafeName(line.mapName)) {
                line.error = "--map takes a map's name alone (no folders, no \"..\", no control characters)";
                return line;
            }
        } else if (std::strcmp(arg, "--editor") == 0) {
            line.editor = true;
        } else if (std::strcmp(arg, "--campaign-editor") == 0) {
            if (i + 1 >= argc) {
                line.error = "--campaign-editor needs a campaign name";
                return line;
            }
            line.campaignName = argv[++i];
            if (!platform::isSafeName(line.campaignName)) {
                line.error = "--campaign-editor takes a campaign's name alone (no folders, no \"..\", no control "
                             "characters)";
                return line;
            }
        } else if (std::strcmp(arg, "--bind") == 0 || std::strcmp(arg, "--port-file") == 0 ||
                   std::strcmp(arg, "--input-script") == 0) {
            if (i + 1 >= argc) {
                line.error = std::string(arg) + (arg[2] == 'b' ? " needs an address" : " needs a file");
                return line;
            }
            // The first letter after the dashes tells the three options apart: b for --bind, p for
            // --port-file, and otherwise --input-script. Another option added to this branch needs
            // a letter of its own here and in the message above.
            std::string& value = arg[2] == 'b' ? line.bindAddress : arg[2] == 'p' ? line.portFile : line.inputScript;
            value = argv[++i];
        } else if (std::strcmp(arg, "--closing-sequence") == 0) {
            line.closingSequence = true;
        } else if (std::strcmp(arg, "--data") == 0 || std::strcmp(arg, "--user") == 0) {
            if (i + 1 >= argc) {
                line.error = std::string(arg) + " needs a folder";
                return line;
            }
            (arg[2] == 'd' ? line.dataRoot : line.userRoot) = argv[++i];
        } else if (std::strncmp(arg, "--", 2) == 0) {
            // Only words with two dashes are refused. One with a single dash, other than -h, goes
            // on to the game's options.
            line.error = std::string("unknown option ") + arg;
            return line;
        } else {
            // The game's own options keep their words; a word with spaces
            // is quoted as the game's parser expects.
            if (!line.gameOptions.empty()) line.gameOptions += ' ';
            // The shell has already removed the user's quotes, so they are put back here: the
            // arguments +name, Red Fox, +host and 0 become +name "Red Fox" +host 0.
            bool quote = std::strchr(arg, ' ') != nullptr;
            if (quote) line.gameOptions += '"';
            line.gameOptions += arg;
            if (quote) line.gameOptions += '"';
        }
    }
    // No editor runs in a network session: its direct edits of the world
    // would put the machines out of step.
    if ((line.editor || !line.campaignName.empty()) && (line.gameOptions.find("+host") != std::string::npos ||
                                                         line.gameOptions.find("+connect") != std::string::npos))
        line.error = "the editors cannot be started in a network game (+host or +connect)";
    return line;
}

// Returns one string literal, which lives as long as the program and must not be freed. Nothing
// ties the text to the parser above, so a changed option has to be changed here as well.
const char* commandLineUsage() {
    return "usage: nembrel [--data DIR] [--user DIR] [--dev-screen] [--closing-sequence] [--help-page PAGE]\n"
           "               [--help-editor PAGE] [--map NAME] [--editor]\n"
           "               [--campaign-editor NAME] [+connect HOST[:PORT]] [+host PORT] [+name NAME]\n"
           "               [--bind ADDRESS] [--port-file FILE] [--input-script FILE]\n"
           "\n"
           "  --data DIR             the game's data folder (default: the current folder)\n"
           "  --user DIR             where settings, saves and captures go\n"
           "                         (default: $XDG_DATA_HOME/nembrel or ~/.local/share/nembrel)\n"
           "  +connect HOST[:PORT]   join a network game\n"
           "  +host PORT             host a network game\n"
           "  +name NAME             the player's name in a network game\n"
           "  --dev-screen           start on the developer screen of buttons and a dialog\n"
           "  --help-page PAGE       show a help page (\"help_main.hlp\") on the full-screen help screen\n"
           "  --help-editor PAGE     the same with the help page editor\n"
           "  --closing-sequence     start on the pages shown when the demo ends\n"
           "  --map NAME             start playing the map maps\\NAME.map at once\n"
           "  --editor               start in the editors' map selection\n"
           "  --campaign-editor NAME edit campaigns\\NAME.cam (a new campaign when there is none)\n"
           "  --bind ADDRESS         the address a hosted game listens on (default: every one)\n"
           "  --port-file FILE       the host writes the port it listens on there (\"+host 0\": a free one)\n"
           "  --input-script FILE    play a script of pointer and build-mode steps on the game screen\n"
           "  --help                 print this text\n";
}
