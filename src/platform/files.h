#pragma once
// Where the game's files live on this machine: the read-only data root and
// the user root that holds what the game writes.
//
// The game names its files with "\"-separated relative paths in mixed case
// ("gfx\Button_HR.gm2"). Here "\" (and "/") separate components and each
// component is matched case-insensitively against the folder's listing, so
// the data tree can be in any case on a case-sensitive file system. A game
// path never leaves its root: a ".." component, a control character or an
// empty path is refused.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

void setDataRoot(const std::string& path);
void setUserRoot(const std::string& path);
const std::string& dataRoot();
const std::string& userRoot();

// The user root when none is given: $XDG_DATA_HOME/nembrel, else
// ~/.local/share/nembrel.
std::string defaultUserRoot();

bool isDirectory(const std::string& path);
bool makeDirectories(const std::string& path);

// --- Names and bounded paths -------------------------------------------

// A name that becomes one path component (a user, save or character
// name): not empty, no separator ("\" or "/"), no "..", no control
// character.
bool isSafeName(std::string_view name);

// A relative game path: not empty, no ".." component, no control
// character. Separators are allowed.
bool isSafeGamePath(std::string_view path);

// Concatenates the parts into out (capacity bytes with the end byte).
// When they do not fit, out becomes "" and the result is false.
bool joinBounded(char* out, size_t capacity, std::initializer_list<std::string_view> parts);

// Copies text into out, cut to capacity - 1 bytes and ended; false when it
// was cut.
bool copyBounded(char* out, size_t capacity, std::string_view text);

// --- Looking files up ----------------------------------------------------

// Host path of an existing file or folder below root.
bool findBelow(const std::string& root, std::string_view gamePath, std::string* hostPath);

// Host path of an existing file or folder: the user root first, then the
// data root.
bool findGameFile(std::string_view gamePath, std::string* hostPath);

// Host path below the user root where the game writes gamePath: folders
// and a file that exist are matched case-insensitively, the rest keep the
// case given. With createFolders the folders on the way are made.
bool writablePath(std::string_view gamePath, bool createFolders, std::string* hostPath);

// Makes the folder gamePath (and those above it) below the user root.
bool makeGameFolders(std::string_view gamePath);

// Forgets the cached folder listings (tests that rebuild a tree).
void clearDirectoryCache();

// --- Whole files ---------------------------------------------------------

// Reads at most maxBytes of the file found by findGameFile.
bool readGameFile(std::string_view gamePath, std::vector<uint8_t>* out, size_t maxBytes);

// Writes a file below the user root: into a temporary file beside it that
// is then renamed over the old one, so a failed write leaves the previous
// file as it was.
bool writeGameFile(std::string_view gamePath, const void* data, size_t size);

// The same for a path of the host's own, as a developer tool is given one:
// at most maxBytes read; the write through a temporary file renamed over
// the old one.
bool readHostFile(const std::string& hostPath, std::vector<uint8_t>* out, size_t maxBytes);
bool writeHostFile(const std::string& hostPath, const void* data, size_t size);

// --- Low-level handles ---------------------------------------------------

// -1 when the file cannot be opened.
int openForReading(const std::string& hostPath);
// Bytes read (0 at the end), -1 on an error.
int64_t readHandle(int handle, void* buffer, size_t size);
// Size of the open file, -1 on an error.
int64_t handleSize(int handle);
void closeHandle(int handle);

// --- Folder listings -----------------------------------------------------

struct LocalTime {
    int year = 1980;
    int month = 1;  // 1-12
    int day = 1;    // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

struct DirectoryEntry {
    std::string name;
    bool directory = false;
    LocalTime lastWrite;  // local time of the last write
};

// "*" matches any run of characters, "?" one character; letters match
// without regard to case; "*.*" matches every name.
bool wildcardMatch(std::string_view pattern, std::string_view name);

// The entries of a folder that match the pattern's last component
// ("maps\*.map"). Both roots are listed, the user root's entry winning
// over a data-root entry of the same name; the result is sorted by name
// without regard to case. False when the folder exists in neither root.
bool listGameFolder(std::string_view gamePattern, std::vector<DirectoryEntry>* out);

// --- File choice ---------------------------------------------------------

struct FileChoiceRequest {
    bool save = false;             // a save dialog, else an open dialog
    const char* title = "";
    const char* filterName = "";   // also the default extension
    const char* filterPattern = "";
    const char* initialFolder = "";
    const char* initialName = "";  // the name a save dialog proposes
};

// Asks the player for a file; true with the chosen name, false for none.
struct FileChooser {
    void* context = nullptr;
    bool (*choose)(void* context, const FileChoiceRequest& request, std::string* chosen) = nullptr;
};

// Chooses nothing: runs without a window (tests, CI) have no dialogs.
FileChooser headlessFileChooser();
void installFileChooser(const FileChooser& chooser);
bool chooseFile(const FileChoiceRequest& request, std::string* chosen);

}  // namespace platform
