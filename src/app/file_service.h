#pragma once
// Folders and files of the game: path building, the current-path file
// operations and the file lists.
//
// Building a path stores it in the slot of its folder kind and makes that
// slot the current path; the file operations that follow work on it.
// Paths are "\"-separated and relative: files are looked up in the user
// root first, then the data root, and written to the user root.
#include <cstddef>
#include <cstdint>

enum FolderKind : int32_t {
    FOLDER_VARIANT = 0,  // a path with a replaced extension
    FOLDER_USER_SAVES = 1,
    FOLDER_CASTLES = 2,
    FOLDER_SCENARIOS = 6,
    FOLDER_GM = 10,
    FOLDER_GFX = 11,
    FOLDER_HELP = 12,
    FOLDER_BINKS = 13,
    FOLDER_FX = 14,
    FOLDER_MAPS = 15,
    FOLDER_SCORES = 16,
    FOLDER_GFX8 = 17,
    FOLDER_SPEECH = 18,
    FOLDER_PEOPLE_STATS = 19,
    FOLDER_PEOPLE_VIDEO = 21,
    FOLDER_VOICE = 22,
    FOLDER_CAMPAIGNS = 23,
    FOLDER_USER_CAMPAIGNS = 24,
    // 3, 4, 5, 7, 8, 9 and 20 take the name unchanged.
};

constexpr int32_t FOLDER_KIND_COUNT = 25;
constexpr size_t PATH_BYTES = 81;  // a path with its end byte
constexpr int32_t FILE_LIST_SIZE = 500;
constexpr size_t LIST_NAME_BYTES = 81;
constexpr int32_t USER_FOLDER_LIST_SIZE = 200;
constexpr size_t USER_FOLDER_NAME_BYTES = 100;
constexpr int32_t MESSAGE_LIST_SIZE = 100;

// Packs a local date and time the way the file lists keep it: bits 25-31
// year - 1980, 21-24 month, 16-20 day, 11-15 hour, 5-10 minute, 0-4
// seconds / 2.
uint32_t packDosDateTime(int year, int month, int day, int hour, int minute, int second);

class FileService {
public:
    int32_t listCount = 0;
    uint32_t bytesRead = 0;
    char chosenFile[PATH_BYTES] = {};
    char chosenTitle[PATH_BYTES] = {};
    int32_t currentKind = 0;
    char fileList[FILE_LIST_SIZE][LIST_NAME_BYTES] = {};
    char pathSlots[FOLDER_KIND_COUNT][PATH_BYTES] = {};
    uint32_t fileDates[FILE_LIST_SIZE] = {};
    char userFolders[USER_FOLDER_LIST_SIZE][USER_FOLDER_NAME_BYTES] = {};
    int32_t userFolderCount = 0;
    int32_t handle = -1;

    // The message lists ("binks\mbink*.bik", "fx\speech\message\mwav*.wav").
    // After start-up each count is one more than the names found, so that
    // 0 can stand for none and n for entry n - 1.
    char messageVideos[MESSAGE_LIST_SIZE][LIST_NAME_BYTES] = {};
    int32_t messageVideoCount = 0;
    char messageSounds[MESSAGE_LIST_SIZE][LIST_NAME_BYTES] = {};
    int32_t messageSoundCount = 0;

    FileService() = default;
    ~FileService() { closeFile(); }
    FileService(const FileService&) = delete;
    FileService& operator=(const FileService&) = delete;

    // Paths. Each returns 1 when the path was built; 0 when the kind is not
    // 1-24, a name is unsafe or the path does not fit its slot, which then
    // holds "" so that the operations that follow fail.
    int32_t buildPath(int32_t kind, const char* name);
    int32_t buildPeopleVideoPath(const char* character, const char* clip);
    // variant 1-26 adds the letter 'a' + variant - 1 before ".wav".
    int32_t buildSpeechPath(const char* character, const char* line, int32_t variant);
    const char* currentPath() const { return pathSlots[currentKind]; }

    // Files at the current path.
    int32_t currentPathExists();
    int32_t currentFileSize();
    // Opens the file (closing one still open), reads up to n bytes and keeps
    // it open for readBytes; 0 when it cannot be opened.
    int32_t openCurrentAndRead(void* buffer, uint32_t n);
    // The current path with its extension replaced, in slot 0.
    int32_t openVariantAndRead(void* buffer, uint32_t n, const char* extension);
    int32_t readBytes(void* buffer, uint32_t n);
    void closeFile();
    // Writes the whole file to the user root; the old file stays whole when
    // the write fails.
    int32_t writeCurrentFile(const void* buffer, uint32_t n);
    // The sum of all bytes taken as signed 8-bit values; -1 when the file
    // cannot be opened.
    int32_t sumCurrentFileBytes();

    // Lists.
    // Lists the files matching the pattern ("maps\*.map"; "%s" stands for
    // the user name): at most 500 names without extension, with their
    // last-write times, in name order.
    void scanFolder(const char* pattern);
    // Entry n of the list, or nullptr when n is outside it.
    const char* listedName(int32_t n) const;
    void moveListEntry(int32_t from, int32_t to);
    // Drops from the list every map whose description word E is not 0.
    void keepListableMaps();
    void listMessageVideos();
    void listMessageSounds();
    // The missions' media lists ("binks\mbink*.bik" and
    // "fx\speech\message\mwav*.wav") into the mission manager, sorted
    // without regard to case, at most 100 names each, entry n (1-based) the
    // n-th name.
    void listMissionVideos();
    void listMessageSpeeches();
    void listUserFolders();

    // Makes "users\<name>" with its "saves" and "campaigns" folders in the
    // user root; 0 for a name that cannot be a folder.
    int32_t createUserFolders(const char* userName);

    // File dialogs of the developer and editor tools; 1 when a file was
    // chosen, its name in chosenFile and its name part in chosenTitle. The
    // save dialog proposes the name that chosenFile holds when it is asked.
    int32_t askTgxFileToImport();
    int32_t askOpenFile(const char* title);
    int32_t askHelpFileToSave();
    int32_t askSoundFileToImport();

    void reset();

private:
    int32_t setPath(int32_t kind, bool built);
    int32_t openAndRead(void* buffer, uint32_t n);
    int32_t askFile(bool save, const char* title, const char* filterName, const char* pattern, const char* folder);
};

extern FileService gFileService;
