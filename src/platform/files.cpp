/*
 * Turns the game's relative, case-insensitive paths into host paths below a user root and a data
 * root, and reads, writes and lists files through them. A path is checked and split, then matched
 * one component at a time against folder listings kept in a shared cache. Lookups for reading try
 * the user root before the data root, while game writes resolve below the user root alone. Code
 * here that makes a folder or writes a file drops the parent's cached listing, so that the next
 * lookup sees the new name. The roots, the cache and the file chooser are globals without locks,
 * so calls must not overlap between threads.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unordered_map>
#include <unordered_set>

namespace platform {

namespace {

std::string gDataRoot = ".";
std::string gUserRoot;

FileChooser gFileChooser = headlessFileChooser();

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// Orders by lower-case bytes, then by length, then by the raw bytes. The last step gives names
// that differ only in case a fixed order: "Ab" comes before "ab".
bool lessNoCase(const std::string& a, const std::string& b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        char x = lowerAscii(a[i]);
        char y = lowerAscii(b[i]);
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

// The cast matters where char is signed: a code page letter above 0x7F would be negative there and
// would pass for a control character.
bool isControl(char c) {
    auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// Splits a game path into its components, dropping empty and "."
// components; false for an unsafe path.
bool splitGamePath(std::string_view path, std::vector<std::string>* parts) {
    parts->clear();
    if (!isSafeGamePath(path)) return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = start;
        while (end < path.size() && !isSeparator(path[end])) ++end;
        std::string_view part = path.substr(start, end - start);
        // "maps\.\a.map" gives "maps" and "a.map"; a doubled or trailing separator leaves an empty
        // part that is dropped too.
        if (!part.empty() && part != ".") parts->emplace_back(part);
        start = end + 1;
    }
    // A path such as "\" or "." passes the check yet names nothing, so it fails here. After
    // success parts has at least one element, which listGameFolder relies on when it takes the
    // last.
    return !parts->empty();
}

// Folder listings, read once and kept: looking a name up case-insensitively
// must not read the folder every time (the speech index probes thousands
// of file names at start-up).
struct Listing {
    std::vector<std::string> names;  // sorted
    std::unordered_set<std::string> exact;
    std::unordered_map<std::string, std::string> byLowerCase;  // the first name of each
    // The folder's modification time as it was before the names were read; readAt is the clock
    // after the reading.
    struct timespec folderTime {};
    struct timespec readAt {};
};

// File times advance in steps of the kernel's coarse clock (a few
// milliseconds); two changes within one step leave the same time.
constexpr int64_t FOLDER_TIME_STEP_NS = 50'000'000;

int64_t nanoseconds(const struct timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

// Keyed by the host folder exactly as it is spelt: "/a" and "/a/" are separate entries, so
// forgetting a listing needs the same spelling that the lookup used.
std::unordered_map<std::string, Listing>& listings() {
    static std::unordered_map<std::string, Listing> cache;
    return cache;
}

bool readFolder(const std::string& folder, std::vector<std::string>* names) {
    names->clear();
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return false;
    while (dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        names->emplace_back(entry->d_name);
    }
    closedir(dir);
    std::sort(names->begin(), names->end());
    return true;
}

// Reads the folder again and replaces its cache entry. The returned pointer stays good when other
// folders are added, since an unordered_map does not move its elements, but not after this entry
// is erased or the cache is cleared.
const Listing* refreshListing(const std::string& folder) {
    struct stat st {};
    // The time is taken before the names are read. A change made during the reading then leaves
    // the folder with a newer time than the one recorded, and the listing counts as stale.
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        listings().erase(folder);
        return nullptr;
    }
    Listing listing;
    if (!readFolder(folder, &listing.names)) return nullptr;
    for (const std::string& name : listing.names) {
        listing.exact.insert(name);
        std::string lower = name;
        for (char& c : lower) c = lowerAscii(c);
        // emplace keeps the entry already there, and the names are sorted by byte, so of "README"
        // and "readme" the first one stands for both.
        listing.byLowerCase.emplace(std::move(lower), name);
    }
    listing.folderTime = st.st_mtim;
    clock_gettime(CLOCK_REALTIME, &listing.readAt);
    return &(listings()[folder] = std::move(listing));
}

// The cached listing may miss an entry made after it was read. It is read
// again when the folder's time has changed, or when it was read so soon
// after the folder changed that the file system's coarse time stamps could
// hide a later change.
bool listingMayBeStale(const std::string& folder, const Listing& listing) {
    struct stat st {};
    // A folder that can no longer be examined counts as stale, so that refreshListing gets to drop
    // its entry.
    if (stat(folder.c_str(), &st) != 0) return true;
    if (st.st_mtim.tv_sec != listing.folderTime.tv_sec || st.st_mtim.tv_nsec != listing.folderTime.tv_nsec) {
        return true;
    }
    // A folder changed at 10.000 s and read at 10.020 s is only 20 ms apart, so a miss reads it
    // again; read at 10.100 s, it is believed until its time changes. A folder time ahead of the
    // clock gives a negative difference and also counts as stale.
    return nanoseconds(listing.readAt) - nanoseconds(listing.folderTime) < FOLDER_TIME_STEP_NS;
}

void forgetListing(const std::string& folder) { listings().erase(folder); }

// The name of the entry of folder that stands for component: the exact
// name when there is one, else the first entry equal to it without regard
// to case. Found names are trusted from the listing; a name that is not
// there has the listing read again when it may be stale.
bool matchComponent(const std::string& folder, const std::string& component, std::string* matched) {
    auto& cache = listings();
    auto it = cache.find(folder);
    // Set once the listing has been read during this call. A miss is then final, which limits the
    // loop to two passes.
    bool fresh = it == cache.end();
    const Listing* listing = fresh ? refreshListing(folder) : &it->second;
    std::string lower = component;
    for (char& c : lower) c = lowerAscii(c);
    while (listing != nullptr) {
        if (listing->exact.count(component) != 0) {
            *matched = component;
            return true;
        }
        auto found = listing->byLowerCase.find(lower);
        if (found != listing->byLowerCase.end()) {
            *matched = found->second;
            return true;
        }
        if (fresh || !listingMayBeStale(folder, *listing)) break;
        listing = refreshListing(folder);
        fresh = true;
    }
    return false;
}

// Avoids a doubled slash after a folder that ends in one: "/" and "tmp" give "/tmp".
std::string joinHost(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// Follows the first count components from root and sets hostPath only on success. listGameFolder
// passes one less than the full number because its last component is a pattern; with a count of 0
// the result is root itself, which must then be a folder.
bool findParts(const std::string& root, const std::vector<std::string>& parts, size_t count, std::string* hostPath) {
    if (count == 0 && !isDirectory(root)) return false;
    std::string current = root;
    for (size_t i = 0; i < count; ++i) {
        std::string matched;
        if (!matchComponent(current, parts[i], &matched)) return false;
        current = joinHost(current, matched);
    }
    *hostPath = current;
    return true;
}

LocalTime localTimeOf(time_t when) {
    struct tm parts {};
    LocalTime out;
    // A time that cannot be converted gives the defaults of LocalTime, 1 January 1980.
    if (localtime_r(&when, &parts) == nullptr) return out;
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1.
    out.year = parts.tm_year + 1900;
    out.month = parts.tm_mon + 1;
    out.day = parts.tm_mday;
    out.hour = parts.tm_hour;
    out.minute = parts.tm_min;
    out.second = parts.tm_sec;
    return out;
}

bool chooseNothing(void*, const FileChoiceRequest&, std::string*) { return false; }

}  // namespace

void setDataRoot(const std::string& path) { gDataRoot = path.empty() ? std::string(".") : path; }
// An empty path brings the default back: userRoot works it out again at its next call.
void setUserRoot(const std::string& path) { gUserRoot = path; }
const std::string& dataRoot() { return gDataRoot; }

const std::string& userRoot() {
    if (gUserRoot.empty()) gUserRoot = defaultUserRoot();
    return gUserRoot;
}

std::string defaultUserRoot() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Only an absolute value is taken; a relative one would make the user root depend on the
    // current folder.
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/nembrel";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/share/nembrel";
    return "./nembrel-user";
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Makes each missing prefix in turn: "/a/b" tries "/a" and then "/a/b", the empty prefix before
// the first slash being skipped.
bool makeDirectories(const std::string& path) {
    if (path.empty()) return false;
    std::string partial;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        partial = path.substr(0, slash);
        if (!partial.empty() && !isDirectory(partial)) {
            // EEXIST is let through because another process may have made the folder since the
            // check. If a plain file has the name, the final isDirectory reports the failure.
            if (mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
            size_t parentEnd = partial.find_last_of('/');
            // For "/a" the slash is at 0, and one character is kept so that the parent is "/" and
            // not an empty string.
            if (parentEnd != std::string::npos) forgetListing(partial.substr(0, parentEnd == 0 ? 1 : parentEnd));
        }
        start = slash + 1;
    }
    return isDirectory(path);
}

bool isSafeName(std::string_view name) {
    if (name.empty()) return false;
    // Stricter than isSafeGamePath: two dots in a row are refused anywhere, so "a..b" is no name
    // although it may be a component of a path.
    if (name.find("..") != std::string_view::npos) return false;
    // "." names the folder the name would go into (users\.\saves is
    // users\saves): a name of dots only is no name.
    if (name.find_first_not_of('.') == std::string_view::npos) return false;
    for (char c : name) {
        if (isSeparator(c) || isControl(c)) return false;
    }
    return true;
}

bool isSafeGamePath(std::string_view path) {
    if (path.empty()) return false;
    size_t start = 0;
    // Runs one step past the last character so that the final component is checked as well: "a\.."
    // is refused at the end of the string.
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && isControl(path[i])) return false;
        if (i == path.size() || isSeparator(path[i])) {
            if (path.substr(start, i - start) == "..") return false;
            start = i + 1;
        }
    }
    return true;
}

bool joinBounded(char* out, size_t capacity, std::initializer_list<std::string_view> parts) {
    if (out == nullptr || capacity == 0) return false;
    size_t length = 0;
    for (std::string_view part : parts) {
        // length stays below capacity, so the subtraction cannot wrap, and ">=" keeps a byte for
        // the end. With capacity 8, parts of 4 and 2 bytes fit; another of 2 fails, as only 2
        // bytes are left.
        if (part.size() >= capacity - length) {
            out[0] = '\0';
            return false;
        }
        std::memcpy(out + length, part.data(), part.size());
        length += part.size();
    }
    out[length] = '\0';
    return true;
}

bool copyBounded(char* out, size_t capacity, std::string_view text) {
    if (out == nullptr || capacity == 0) return false;
    // Capacity 4 and "abcdef" store "abc" and return false.
    size_t n = std::min(text.size(), capacity - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return n == text.size();
}

bool findBelow(const std::string& root, std::string_view gamePath, std::string* hostPath) {
    std::vector<std::string> parts;
    if (!splitGamePath(gamePath, &parts)) return false;
    return findParts(root, parts, parts.size(), hostPath);
}

bool findGameFile(std::string_view gamePath, std::string* hostPath) {
    return findBelow(userRoot(), gamePath, hostPath) || findBelow(dataRoot(), gamePath, hostPath);
}

// Walks down from the user root, taking the spelling on disk where a component exists and the
// given one where it does not. If the folder "Saves" exists, "saves\New.sav" resolves to
// "Saves/New.sav" below the root. The last component is never created here; that is left to the
// caller.
bool writablePath(std::string_view gamePath, bool createFolders, std::string* hostPath) {
    std::vector<std::string> parts;
    if (!splitGamePath(gamePath, &parts)) return false;
    std::string current = userRoot();
    if (createFolders && !makeDirectories(current)) return false;
    // Once a folder on the way is missing and is not to be made, nothing below it can exist, so
    // the remaining components are joined without a lookup.
    bool folderExists = isDirectory(current);
    for (size_t i = 0; i < parts.size(); ++i) {
        bool last = i + 1 == parts.size();
        std::string matched;
        if (folderExists && matchComponent(current, parts[i], &matched)) {
            current = joinHost(current, matched);
            // A plain file in the middle of the path cannot hold the components that follow.
            if (!last && !isDirectory(current)) return false;
            continue;
        }
        std::string parent = current;
        current = joinHost(current, parts[i]);
        if (last) break;
        if (createFolders) {
            if (mkdir(current.c_str(), 0755) != 0 && errno != EEXIST) return false;
            // Without this the cached listing of the parent could still lack the folder just made.
            forgetListing(parent);
        } else {
            folderExists = false;
        }
    }
    *hostPath = current;
    return true;
}

bool makeGameFolders(std::string_view gamePath) {
    std::string host;
    if (!writablePath(gamePath, true, &host)) return false;
    // writablePath has made the folders above; only the last component may still be missing.
    if (!isDirectory(host)) {
        if (mkdir(host.c_str(), 0755) != 0 && errno != EEXIST) return false;
        size_t slash = host.find_last_of('/');
        if (slash != std::string::npos) forgetListing(host.substr(0, slash));
    }
    return isDirectory(host);
}

void clearDirectoryCache() { listings().clear(); }

bool readHostFile(const std::string& hostPath, std::vector<uint8_t>* out, size_t maxBytes) {
    out->clear();
    int handle = openForReading(hostPath);
    if (handle < 0) return false;
    // The buffer takes its full maxBytes before the read and is cut to the bytes received
    // afterwards, so the memory needed follows the limit and not the file. A longer file is cut at
    // the limit and still returns true.
    out->resize(maxBytes);
    int64_t got = readHandle(handle, out->data(), maxBytes);
    closeHandle(handle);
    if (got < 0) {
        out->clear();
        return false;
    }
    out->resize(static_cast<size_t>(got));
    return true;
}

bool readGameFile(std::string_view gamePath, std::vector<uint8_t>* out, size_t maxBytes) {
    out->clear();
    std::string host;
    if (!findGameFile(gamePath, &host)) return false;
    return readHostFile(host, out, maxBytes);
}

bool writeHostFile(const std::string& host, const void* data, size_t size) {
    if (host.empty() || isDirectory(host)) return false;
    // The temporary file sits in the target's own folder because rename cannot cross file systems.
    std::string temporary = host + ".XXXXXX";
    // mkstemp writes the name it chose over the X's, so it needs a changeable buffer with an end
    // byte.
    std::vector<char> name(temporary.begin(), temporary.end());
    name.push_back('\0');
    int handle = mkstemp(name.data());
    if (handle < 0) return false;
    // mkstemp creates the file for its owner alone; this lets others read it, as with an ordinary
    // file.
    fchmod(handle, 0644);
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t done = 0;
    bool ok = true;
    while (done < size) {
        // write may take fewer bytes than asked for, so each turn goes on from the bytes already
        // done.
        ssize_t n = write(handle, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // close can report a write error that was held back, so its result is checked before the old
    // file is replaced.
    if (close(handle) != 0) ok = false;
    if (ok && rename(name.data(), host.c_str()) != 0) ok = false;
    if (!ok) unlink(name.data());
    size_t slash = host.find_last_of('/');
    if (slash != std::string::npos) forgetListing(host.substr(0, slash));
    return ok;
}

bool writeGameFile(std::string_view gamePath, const void* data, size_t size) {
    std::string host;
    if (!writablePath(gamePath, true, &host)) return false;
    return writeHostFile(host, data, size);
}

int openForReading(const std::string& hostPath) {
    int handle = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (handle < 0) return -1;
    struct stat st {};
    // Opening a folder for reading succeeds on POSIX systems, so folders have to be turned away
    // here.
    if (fstat(handle, &st) != 0 || S_ISDIR(st.st_mode)) {
        close(handle);
        return -1;
    }
    return handle;
}

int64_t readHandle(int handle, void* buffer, size_t size) {
    if (handle < 0) return -1;
    auto* out = static_cast<uint8_t*>(buffer);
    size_t done = 0;
    while (done < size) {
        ssize_t n = read(handle, out + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        // An error after some bytes have arrived returns their count; -1 means that nothing was
        // read.
        if (n < 0) return done > 0 ? static_cast<int64_t>(done) : -1;
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<int64_t>(done);
}

int64_t handleSize(int handle) {
    struct stat st {};
    if (handle < 0 || fstat(handle, &st) != 0) return -1;
    return static_cast<int64_t>(st.st_size);
}

void closeHandle(int handle) {
    // A negative handle is ignored, so the result of a failed open may be passed in.
    if (handle >= 0) close(handle);
}

bool wildcardMatch(std::string_view pattern, std::string_view name) {
    // "*.*" needs its own case: the loop below would ask for a dot and miss names such as
    // "README".
    if (pattern == "*.*" || pattern == "*") return true;
    // Greedy matching with one back-track point for the last star.
    size_t p = 0;
    size_t n = 0;
    size_t starAt = std::string_view::npos;
    size_t starName = 0;
    while (n < name.size()) {
        // A star first: a name may hold a '*' of its own, which the star
        // must not be taken to match as a letter.
        if (p < pattern.size() && pattern[p] == '*') {
            // The star starts out matching nothing, and its place is noted so that it can grow
            // later.
            starAt = p++;
            starName = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || lowerAscii(pattern[p]) == lowerAscii(name[n]))) {
            ++p;
            ++n;
        } else if (starAt != std::string_view::npos) {
            // On a mismatch the last star takes one more character and matching resumes after it.
            // With "*.map" and "a.b.map" the first dot fits but "b" is not "m", so the star grows
            // until it covers "a.b" and the rest matches. Earlier stars need no second try, since
            // the last one can take up whatever they would have.
            p = starAt + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The name is used up; whatever is left of the pattern may only be stars, which match nothing.
    return p == pattern.size();
}

bool listGameFolder(std::string_view gamePattern, std::vector<DirectoryEntry>* out) {
    out->clear();
    std::vector<std::string> parts;
    if (!splitGamePath(gamePattern, &parts)) return false;
    std::string pattern = parts.back();
    bool found = false;
    const std::string* roots[2] = {&userRoot(), &dataRoot()};
    std::vector<std::string> taken;  // lower-case names already listed
    for (int r = 0; r < 2; ++r) {
        // With both roots the same, a second pass would only read the same folder again.
        if (r == 1 && *roots[1] == *roots[0]) break;
        std::string folder;
        if (!findParts(*roots[r], parts, parts.size() - 1, &folder) || !isDirectory(folder)) continue;
        found = true;
        // Read anew on each call, not taken from the cache, so that files added or removed by
        // other programs show up.
        const Listing* listing = refreshListing(folder);
        if (listing == nullptr) continue;
        // Only names from the earlier root hide an entry. In one folder "A.map" and "a.map" are
        // both listed, but either in the user root hides both in the data root.
        size_t takenBefore = taken.size();
        for (const std::string& name : listing->names) {
            if (!wildcardMatch(pattern, name)) continue;
            std::string lower = name;
            for (char& c : lower) c = lowerAscii(c);
            if (std::find(taken.begin(), taken.begin() + static_cast<std::ptrdiff_t>(takenBefore), lower) !=
                taken.begin() + static_cast<std::ptrdiff_t>(takenBefore)) {
                continue;
            }
            struct stat st {};
            // Skips an entry that vanished after the listing was read, or a link whose target is
            // gone.
            if (stat(joinHost(folder, name).c_str(), &st) != 0) continue;
            DirectoryEntry entry;
            entry.name = name;
            entry.directory = S_ISDIR(st.st_mode);
            entry.lastWrite = localTimeOf(st.st_mtim.tv_sec);
            out->push_back(std::move(entry));
            taken.push_back(std::move(lower));
        }
    }
    std::stable_sort(out->begin(), out->end(),
                     [](const DirectoryEntry& a, const DirectoryEntry& b) { return lessNoCase(a.name, b.name); });
    // True for a folder that exists even when nothing in it matched, so an empty result is not in
    // itself a failure.
    return found;
}

FileChooser headlessFileChooser() {
    FileChooser chooser;
    chooser.choose = chooseNothing;
    return chooser;
}

void installFileChooser(const FileChooser& chooser) {
    // A chooser without a function is replaced by the headless one, which lets chooseFile call
    // through the pointer without a check.
    gFileChooser = chooser.choose != nullptr ? chooser : headlessFileChooser();
}

bool chooseFile(const FileChoiceRequest& request, std::string* chosen) {
    chosen->clear();
    return gFileChooser.choose(gFileChooser.context, request, chosen);
}

}  // namespace platform
