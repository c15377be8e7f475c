/*
 * Turns folder kinds and short names into bounded relative paths, then reads, writes, sizes and
 * sums the file at the path built last. The builders finish in setPath, which selects the slot
 * that currentPath() returns, so a path must be built before a file operation, and another build
 * in between redirects that operation. Reading uses one shared handle and a running byte count,
 * while the size, existence and sum queries open and close a handle of their own. The listing
 * methods fill fixed tables from folder scans, cutting names at the first dot, and some of them
 * write into the mission manager instead. The file dialogs keep their result apart from the path
 * slots, in chosenFile and chosenTitle.
 */
#include "app/file_service.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_mode.h"
#include "app/input.h"
#include "app/memory_helper.h"
#include "app/save_data_file.h"
#include "platform/files.h"
#include "session/mission_manager.h"

FileService gFileService;

namespace {

constexpr size_t SUM_PIECE_BYTES = 1024;

// Only A-Z is folded, without regard to the locale; bytes from 128 up pass through unchanged.
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// Compares as unsigned bytes after folding to lower case, so bytes from 128 up sort after ASCII,
// and '_' (95) sorts before the letters (97-122). Equal bytes continue the loop until both strings
// end together; a shorter name sorts first because its end byte is 0.
int compareNoCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        auto x = static_cast<unsigned char>(lowerAscii(*a));
        auto y = static_cast<unsigned char>(lowerAscii(*b));
        if (x != y || x == 0) return x < y ? -1 : (x > y ? 1 : 0);
    }
}

// Neighbour swaps until a pass swaps nothing, stopping each pass at the
// first empty name: the lists keep their order for equal names.
template <size_t N>
void sortNames(char (*names)[N], int32_t count) {
    for (int32_t pass = 0; pass < count; ++pass) {
        bool swapped = false;
        for (int32_t i = 0; i + 1 < count && names[i + 1][0] != '\0'; ++i) {
            if (compareNoCase(names[i], names[i + 1]) > 0) {
                char held[N];
                std::memcpy(held, names[i], N);
                std::memcpy(names[i], names[i + 1], N);
                std::memcpy(names[i + 1], held, N);
                swapped = true;
            }
        }
        if (!swapped) break;
    }
}

// The name copy rule: a listed name is the file's name up to its first
// dot. A name whose stem does not fit the entry could never be opened
// through the list, so it is left out.
bool copyListedName(const std::string& fileName, char* entry, size_t entryBytes) {
    size_t stem = fileName.find('.');
    // A name without a dot is its own stem. A name that begins with a dot has an empty stem and is
    // refused, because an empty entry marks the end of a list for sortNames.
    if (stem == std::string::npos) stem = fileName.size();
    if (stem == 0 || stem >= entryBytes) return false;
    MemoryHelper::copyToDot(fileName.c_str(), entry, entryBytes);
    return true;
}

// Clears the whole table, so names must point to MESSAGE_LIST_SIZE rows. Sorting comes after the
// limit is applied: with more than 100 matches, the first 100 usable ones delivered by the folder
// listing are kept, not the first 100 by name.
void fillMessageList(const char* pattern, char (*names)[LIST_NAME_BYTES], int32_t* count) {
    std::memset(names, 0, sizeof(char[MESSAGE_LIST_SIZE][LIST_NAME_BYTES]));
    *count = 0;
    std::vector<platform::DirectoryEntry> entries;
    platform::listGameFolder(pattern, &entries);
    int32_t n = 0;
    for (const auto& entry : entries) {
        if (n >= MESSAGE_LIST_SIZE) break;
        if (entry.directory) continue;
        // n advances only when a name was copied, so a refused name leaves no gap and its row is
        // used for the next entry.
        if (copyListedName(entry.name, names[n], LIST_NAME_BYTES)) ++n;
    }
    sortNames(names, n);
    *count = n;
}

// A missing file is said once, with the game's own path.
void reportMissing(const char* path) {
    static std::set<std::string> reported;
    if (reported.insert(path).second) std::fprintf(stderr, "nembrel: missing file %s\n", path);
}

const char* orEmpty(const char* text) { return text != nullptr ? text : ""; }

// The user name as a folder name; empty when it is not ended within its
// 100 bytes or could not be a folder.
std::string_view safeUserName() {
    // strnlen keeps the search inside the array; a length equal to the array size means that no
    // end byte was found. The returned view points into gGameMode, so it holds only while that
    // name is unchanged.
    size_t length = strnlen(gGameMode.userName, sizeof gGameMode.userName);
    std::string_view user(gGameMode.userName, length);
    if (length == sizeof gGameMode.userName || !platform::isSafeName(user)) return {};
    return user;
}

}  // namespace

// Larger units sit in higher bits, so packed values compare as unsigned numbers in time order. For
// example 2004-03-15 10:30:45 packs as 24, 3, 15, 10, 30 and 22, giving 0x306F53D6; the odd second
// is lost.
uint32_t packDosDateTime(int year, int month, int day, int hour, int minute, int second) {
    // The year has seven bits, so its offset must stay within 0-127; without the clamp, 2108 would
    // wrap round to 1980.
    if (year < 1980) year = 1980;
    if (year > 2107) year = 2107;
    return (static_cast<uint32_t>(year - 1980) << 25) | (static_cast<uint32_t>(month & 0x0F) << 21) |
           (static_cast<uint32_t>(day & 0x1F) << 16) | (static_cast<uint32_t>(hour & 0x1F) << 11) |
           (static_cast<uint32_t>(minute & 0x3F) << 5) | static_cast<uint32_t>((second / 2) & 0x1F);
}

// Common end of the path builders. The kind becomes current even on failure and its slot is
// emptied, so a later file operation cannot act on the path that was current before. The caller
// must pass a kind inside the slot table.
int32_t FileService::setPath(int32_t kind, bool built) {
    currentKind = kind;
    if (built && platform::isSafeGamePath(pathSlots[kind])) return 1;
    pathSlots[kind][0] = '\0';
    return 0;
}

int32_t FileService::buildPath(int32_t kind, const char* name) {
    if (kind < 1 || kind >= FOLDER_KIND_COUNT) {
        // Outside the slot table: the current path becomes an empty one.
        return setPath(FOLDER_VARIANT, false);
    }
    // A null name is treated as an empty one, which for the plain folder kinds gives just the
    // folder prefix.
    std::string_view n = orEmpty(name);
    char* slot = pathSlots[kind];
    bool built = false;
    switch (kind) {
        case FOLDER_USER_SAVES:
        case FOLDER_USER_CAMPAIGNS: {
            std::string_view user = safeUserName();
            // User and name are checked separately before joining. This break leaves the switch
            // with built still false, so setPath empties the slot.
            if (user.empty() || !platform::isSafeName(n)) break;
            built = platform::joinBounded(slot, PATH_BYTES,
                                          {"users\\", user, kind == FOLDER_USER_SAVES ? "\\saves\\" : "\\campaigns\\", n});
            break;
        }
        case FOLDER_PEOPLE_STATS:
            if (!platform::isSafeName(n)) break;
            // The name serves as both folder and file prefix: "wolf" gives
            // "people\wolf\wolf_stats.dat".
            built = platform::joinBounded(slot, PATH_BYTES, {"people\\", n, "\\", n, "_stats.dat"});
            break;
        case FOLDER_CASTLES: built = platform::joinBounded(slot, PATH_BYTES, {"castles\\", n}); break;
        case FOLDER_SCENARIOS: built = platform::joinBounded(slot, PATH_BYTES, {"scenarios\\", n}); break;
        case FOLDER_GM: built = platform::joinBounded(slot, PATH_BYTES, {"gm\\", n}); break;
        case FOLDER_GFX: built = platform::joinBounded(slot, PATH_BYTES, {"gfx\\", n}); break;
        case FOLDER_HELP: built = platform::joinBounded(slot, PATH_BYTES, {"help\\", n}); break;
        case FOLDER_BINKS: built = platform::joinBounded(slot, PATH_BYTES, {"binks\\", n}); break;
        case FOLDER_FX: built = platform::joinBounded(slot, PATH_BYTES, {"fx\\", n}); break;
        case FOLDER_MAPS: built = platform::joinBounded(slot, PATH_BYTES, {"maps\\", n}); break;
        case FOLDER_SCORES: built = platform::joinBounded(slot, PATH_BYTES, {"scores\\", n}); break;
        case FOLDER_GFX8: built = platform::joinBounded(slot, PATH_BYTES, {"gfx8\\", n}); break;
        case FOLDER_SPEECH: built = platform::joinBounded(slot, PATH_BYTES, {"fx\\speech\\", n}); break;
        case FOLDER_CAMPAIGNS: built = platform::joinBounded(slot, PATH_BYTES, {"campaigns\\", n}); break;
        // Kinds 21 and 22 also end here when passed to this method; their usual paths come from
        // buildPeopleVideoPath and buildSpeechPath.
        default: built = platform::joinBounded(slot, PATH_BYTES, {n}); break;
    }
    return setPath(kind, built);
}

int32_t FileService::buildPeopleVideoPath(const char* character, const char* clip) {
    std::string_view who = orEmpty(character);
    std::string_view what = orEmpty(clip);
    bool built = platform::isSafeName(who) && platform::isSafeName(what) &&
                 platform::joinBounded(pathSlots[FOLDER_PEOPLE_VIDEO], PATH_BYTES,
                                       {"people\\", who, "\\", who, "_", what, ".bik"});
    return setPath(FOLDER_PEOPLE_VIDEO, built);
}

int32_t FileService::buildSpeechPath(const char* character, const char* line, int32_t variant) {
    std::string_view who = orEmpty(character);
    std::string_view what = orEmpty(line);
    char letter[2] = {0, 0};
    // A variant outside 1-26 is not an error: letter stays an empty string and adds nothing. With
    // character "wolf", line "greet" and variant 3 the path is "fx\speech\wolf\wolf_greet"
    // followed by "c.wav"; with variant 0 it ends in "greet.wav".
    if (variant >= 1 && variant <= 26) letter[0] = static_cast<char>('a' + variant - 1);
    bool built = platform::isSafeName(who) && platform::isSafeName(what) &&
                 platform::joinBounded(pathSlots[FOLDER_VOICE], PATH_BYTES,
                                       {"fx\\speech\\", who, "\\", who, "_", what, letter, ".wav"});
    return setPath(FOLDER_VOICE, built);
}

// The file must also open for reading, so one that is found but cannot be opened counts as absent.
// The local handle leaves a file held open by openCurrentAndRead undisturbed.
int32_t FileService::currentPathExists() {
    std::string host;
    if (!platform::findGameFile(currentPath(), &host)) return 0;
    int h = platform::openForReading(host);
    if (h < 0) return 0;
    platform::closeHandle(h);
    return 1;
}

// Returns 0 both for an empty file and on failure, so 0 alone does not tell them apart. Sizes
// above INT32_MAX are reported as INT32_MAX.
int32_t FileService::currentFileSize() {
    std::string host;
    if (!platform::findGameFile(currentPath(), &host)) return 0;
    int h = platform::openForReading(host);
    if (h < 0) return 0;
    int64_t size = platform::handleSize(h);
    platform::closeHandle(h);
    if (size < 0) return 0;
    return size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(size);
}

// Expects the previous file to be closed already, since handle is overwritten. The result 1 means
// only that the file opened; a short or failed read shows in bytesRead, which starts again from 0
// here.
int32_t FileService::openAndRead(void* buffer, uint32_t n) {
    bytesRead = 0;
    std::string host;
    if (!platform::findGameFile(currentPath(), &host)) {
        // An empty path comes from a failed build or a reset and names no file, so there is
        // nothing to report.
        if (currentPath()[0] != '\0') reportMissing(currentPath());
        return 0;
    }
    handle = platform::openForReading(host);
    if (handle < 0) return 0;
    if (buffer != nullptr && n > 0) {
        int64_t got = platform::readHandle(handle, buffer, n);
        if (got > 0) bytesRead = static_cast<uint32_t>(got);
    }
    return 1;
}

int32_t FileService::openCurrentAndRead(void* buffer, uint32_t n) {
    // One file is open at a time; a caller that forgot to close the last
    // one does not leak it.
    closeFile();
    return openAndRead(buffer, n);
}

int32_t FileService::openVariantAndRead(void* buffer, uint32_t n, const char* extension) {
    closeFile();
    // The new path is made in a local buffer because the current path may itself be slot 0, which
    // would then be source and target at once.
    char variant[PATH_BYTES];
    bool built = MemoryHelper::replaceExtension(currentPath(), variant, sizeof variant, orEmpty(extension));
    std::memcpy(pathSlots[FOLDER_VARIANT], variant, PATH_BYTES);
    // Slot 0 is now the current path, also on failure. The original path stays in its own slot,
    // but later operations use the variant until another path is built.
    if (setPath(FOLDER_VARIANT, built) == 0) {
        bytesRead = 0;
        return 0;
    }
    return openAndRead(buffer, n);
}

// Continues from the handle's position and adds to bytesRead: 4 bytes read at opening and 100 here
// make 104. The result is 1 even at the end of the file, so a caller detects a short read by
// comparing bytesRead before and after.
int32_t FileService::readBytes(void* buffer, uint32_t n) {
    if (handle < 0) return 0;
    if (buffer != nullptr && n > 0) {
        int64_t got = platform::readHandle(handle, buffer, n);
        if (got > 0) bytesRead += static_cast<uint32_t>(got);
    }
    return 1;
}

void FileService::closeFile() {
    if (handle >= 0) platform::closeHandle(handle);
    // Marks the handle as closed, so repeated calls, including the one from the destructor, do not
    // close it twice.
    handle = -1;
}

int32_t FileService::writeCurrentFile(const void* buffer, uint32_t n) {
    if (buffer == nullptr && n > 0) return 0;
    // Lets a null buffer with n = 0 write an empty file while still handing writeGameFile a valid
    // pointer.
    static const uint8_t nothing = 0;
    return platform::writeGameFile(currentPath(), buffer != nullptr ? buffer : &nothing, n) ? 1 : 0;
}

int32_t FileService::sumCurrentFileBytes() {
    std::string host;
    if (!platform::findGameFile(currentPath(), &host)) return -1;
    int h = platform::openForReading(host);
    if (h < 0) return -1;
    // The sum is kept unsigned so that overflow wraps in a defined way. Each byte is sign-extended
    // first: bytes 0x01, 0xFF and 0x80 add 1, -1 and -128, giving -128.
    uint32_t sum = 0;
    int8_t piece[SUM_PIECE_BYTES];
    for (;;) {
        int64_t got = platform::readHandle(h, piece, sizeof piece);
        if (got <= 0) break;
        for (int64_t i = 0; i < got; ++i) sum += static_cast<uint32_t>(static_cast<int32_t>(piece[i]));
    }
    platform::closeHandle(h);
    return static_cast<int32_t>(sum);
}

// The tables are cleared before anything can fail, so an unusable user name or an overlong pattern
// leaves an empty list. Names stay in the order in which listGameFolder delivers them, and entries
// after the 500th usable one are dropped.
void FileService::scanFolder(const char* pattern) {
    std::memset(fileList, 0, sizeof fileList);
    std::memset(fileDates, 0, sizeof fileDates);
    listCount = 0;
    std::string_view text = orEmpty(pattern);
    // "%s" stands for the user name; nothing else is formatted.
    std::string expanded;
    for (size_t i = 0; i < text.size(); ++i) {
        // With user "anna", "users\%s\saves\*.*" becomes "users\anna\saves\*.*". A '%' not
        // followed by 's' is copied as it stands.
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's') {
            std::string_view user = safeUserName();
            if (user.empty()) return;
            expanded += user;
            ++i;
        } else {
            expanded += text[i];
        }
    }
    char bounded[PATH_BYTES];
    if (!platform::joinBounded(bounded, sizeof bounded, {expanded})) return;
    std::vector<platform::DirectoryEntry> entries;
    platform::listGameFolder(bounded, &entries);
    for (const auto& entry : entries) {
        if (listCount >= FILE_LIST_SIZE) break;
        if (entry.directory) continue;
        if (!copyListedName(entry.name, fileList[listCount], LIST_NAME_BYTES)) continue;
        const platform::LocalTime& t = entry.lastWrite;
        // Name and date share the index listCount, which is raised only after both are stored.
        fileDates[listCount] = packDosDateTime(t.year, t.month, t.day, t.hour, t.minute, t.second);
        ++listCount;
    }
}

const char* FileService::listedName(int32_t n) const {
    // The limit is the table size, not listCount. Rows past the count can still be returned: empty
    // after a scan, but possibly old names after keepListableMaps, so callers should stay below
    // listCount.
    if (n < 0 || n >= FILE_LIST_SIZE) return nullptr;
    return fileList[n];
}

// Copies name and date together and leaves the source row as it was; the row at the target is
// lost. Equal indices return early, which also keeps memcpy from getting overlapping ranges.
void FileService::moveListEntry(int32_t from, int32_t to) {
    if (from == to || from < 0 || to < 0 || from >= FILE_LIST_SIZE || to >= FILE_LIST_SIZE) return;
    std::memcpy(fileList[to], fileList[from], LIST_NAME_BYTES - 1);
    fileList[to][LIST_NAME_BYTES - 1] = '\0';
    fileDates[to] = fileDates[from];
}

void FileService::keepListableMaps() {
    // The loop bound is taken once, because listCount shrinks while entries are dropped.
    int32_t n = listCount;
    if (n > FILE_LIST_SIZE) n = FILE_LIST_SIZE;
    // Next free row of the compacted list. It never passes i, so no unread entry is overwritten:
    // when B is dropped from A, B, C, C moves from row 2 to row 1 and listCount becomes 2.
    int32_t kept = 0;
    for (int32_t i = 0; i < n; ++i) {
        char name[PATH_BYTES];
        bool listable = platform::joinBounded(name, sizeof name, {fileList[i], ".map"}) &&
                        buildPath(FOLDER_MAPS, name) != 0;
        if (listable) {
            // Cleared before each header is read, so that a value left by the previous map cannot
            // decide about this one. The scan also leaves the current path on the last map tried.
            gSaveDataFile.listingWordE = 0;
            gSaveDataFile.readHeaderSections(0);
            listable = gSaveDataFile.listingWordE == 0;
        }
        // A map whose path does not fit could never be opened: it goes too.
        if (!listable) {
            --listCount;
            continue;
        }
        moveListEntry(i, kept);
        ++kept;
    }
}

// The count stored here is the plain number of names found; the extra one that the count carries
// after start-up is not added by this call.
void FileService::listMessageVideos() { fillMessageList("binks\\mbink*.bik", messageVideos, &messageVideoCount); }

void FileService::listMessageSounds() {
    fillMessageList("fx\\speech\\message\\mwav*.wav", messageSounds, &messageSoundCount);
}

// fillMessageList clears and fills a table of its own fixed dimensions, so the mission manager's
// tables must match them or the clearing would run past their end.
static_assert(MEDIA_NAME_BYTES == LIST_NAME_BYTES && MEDIA_LIST_SIZE == MESSAGE_LIST_SIZE);

void FileService::listMissionVideos() {
    MissionManager& m = gMissionManager;
    int32_t count = 0;
    fillMessageList("binks\\mbink*.bik", m.missionVideos, &count);
    m.missionVideoCount = static_cast<uint32_t>(count);
}

void FileService::listMessageSpeeches() {
    MissionManager& m = gMissionManager;
    int32_t count = 0;
    fillMessageList("fx\\speech\\message\\mwav*.wav", m.messageSpeeches, &count);
    m.messageSpeechCount = static_cast<uint32_t>(count);
}

void FileService::listUserFolders() {
    std::memset(userFolders, 0, sizeof userFolders);
    userFolderCount = 0;
    std::vector<platform::DirectoryEntry> entries;
    platform::listGameFolder("users\\*.*", &entries);
    for (const auto& entry : entries) {
        if (userFolderCount >= USER_FOLDER_LIST_SIZE) break;
        // Plain files are skipped, as are names starting with a dot, which include the "." and
        // ".." entries.
        if (!entry.directory || entry.name.empty() || entry.name[0] == '.') continue;
        char* slot = userFolders[userFolderCount];
        if (!copyListedName(entry.name, slot, USER_FOLDER_NAME_BYTES)) continue;
        // A folder whose name could not be a user name is not offered.
        if (!platform::isSafeName(slot)) {
            // The name was already copied into the row, so it is wiped; otherwise a refused last
            // folder would remain visible just past the count.
            std::memset(slot, 0, USER_FOLDER_NAME_BYTES);
            continue;
        }
        ++userFolderCount;
    }
    sortNames(userFolders, userFolderCount);
}

int32_t FileService::createUserFolders(const char* userName) {
    std::string_view name = orEmpty(userName);
    if (!platform::isSafeName(name)) return 0;
    char path[PATH_BYTES];
    // The empty suffix makes the user's own folder first, then the two below it. A failure stops
    // the loop, and folders made before it remain.
    for (const char* sub : {"", "\\saves", "\\campaigns"}) {
        if (!platform::joinBounded(path, sizeof path, {"users\\", name, sub})) return 0;
        if (!platform::makeGameFolders(path)) return 0;
    }
    return 1;
}

int32_t FileService::askFile(bool save, const char* title, const char* filterName, const char* pattern,
                             const char* folder) {
    // The click that opened the dialog must not be seen again after it.
    gMouseInput.consumeClicks();
    platform::FileChoiceRequest request;
    request.save = save;
    request.title = title;
    request.filterName = filterName;
    request.filterPattern = pattern;
    request.initialFolder = folder;
    // A save dialog proposes the name the caller left in chosenFile.
    std::string proposal = save ? chosenFile : "";
    request.initialName = proposal.c_str();
    std::string chosen;
    // A cancelled dialog leaves chosenFile and chosenTitle as they were, whereas a path too long
    // for chosenFile empties it.
    if (!platform::chooseFile(request, &chosen) || chosen.empty()) return 0;
    if (!platform::copyBounded(chosenFile, sizeof chosenFile, chosen)) {
        chosenFile[0] = '\0';
        return 0;
    }
    size_t cut = chosen.find_last_of("\\/");
    // Takes the part after the last separator of either kind, so "fx\horn.wav" gives "horn.wav".
    // It cannot be too long, since the whole path already fitted a buffer of the same size.
    platform::copyBounded(chosenTitle, sizeof chosenTitle, cut == std::string::npos ? chosen : chosen.substr(cut + 1));
    return 1;
}

int32_t FileService::askTgxFileToImport() {
    return askFile(false, "Select TGX file to import", "tgx", "*.tgx", "gfx\\");
}

// Only the title is the caller's; the filter and starting folder are those of the help files.
int32_t FileService::askOpenFile(const char* title) { return askFile(false, orEmpty(title), "hlp", "*.hlp", "help\\"); }

int32_t FileService::askHelpFileToSave() { return askFile(true, "Select help file to save", "hlp", "*.hlp", "help\\"); }

int32_t FileService::askSoundFileToImport() {
    return askFile(false, "Select sound file to import", "wav", "*.wav", "fx\\");
}

// Returns the object to its initial state, with any open file closed. Kind 0 with empty slots
// makes the current path empty, so a path must be built before the next file operation. The lists
// held by the mission manager are not touched.
void FileService::reset() {
    closeFile();
    listCount = 0;
    bytesRead = 0;
    std::memset(chosenFile, 0, sizeof chosenFile);
    std::memset(chosenTitle, 0, sizeof chosenTitle);
    currentKind = 0;
    std::memset(fileList, 0, sizeof fileList);
    std::memset(pathSlots, 0, sizeof pathSlots);
    std::memset(fileDates, 0, sizeof fileDates);
    std::memset(userFolders, 0, sizeof userFolders);
    userFolderCount = 0;
    std::memset(messageVideos, 0, sizeof messageVideos);
    messageVideoCount = 0;
    std::memset(messageSounds, 0, sizeof messageSounds);
    messageSoundCount = 0;
}
