// Files on a POSIX system: configuration paths with "\" separators, search patterns, directory
// listings with Windows-style file times, and the font folders.
#include "platform/i_platform.h"

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <glob.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Seconds from 1 January 1601 to 1 January 1970.
constexpr uint64_t EpochDifference = 11644473600ull;

// Windows-style time in 100-nanosecond ticks from the earlier epoch: Unix time 0 gives 11644473600
// × 10,000,000 = 116444736000000000, and nanoseconds add one tick per 100; times before that epoch
// give 0.
uint64_t fileTimeOf(int64_t seconds, int64_t nanoseconds) {
    if (seconds < -static_cast<int64_t>(EpochDifference)) return 0;
    return (static_cast<uint64_t>(seconds + static_cast<int64_t>(EpochDifference))) * 10000000ull +
           static_cast<uint64_t>(nanoseconds / 100);
}

// A null path becomes empty; every backslash becomes a slash, so "fonts\ship.txt" reads
// "fonts/ship.txt".
std::string nativePath(const char* path) {
    std::string s = path ? path : "";
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

PathKind kindOf(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return PathMissing;
    return S_ISDIR(st.st_mode) ? PathDirectory : PathFile;
}

// Files are matched before any subfolder is entered, so a shallower match wins; closing the
// directory before recursing keeps one open at a time. Depths 0 to 8 are searched.
bool findInFolder(const std::string& folder, const char* name, int depth, std::string* found) {
    if (depth > 8) return false;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return false;
    std::vector<std::string> subfolders;
    bool ok = false;
    while (dirent* e = readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        std::string path = folder + "/" + e->d_name;
        PathKind kind = kindOf(path);
        if (kind == PathFile && std::strcmp(e->d_name, name) == 0) {
            *found = path;
            ok = true;
            break;
        }
        if (kind == PathDirectory) subfolders.push_back(path);
    }
    closedir(dir);
    if (ok) return true;
    for (const std::string& sub : subfolders)
        if (findInFolder(sub, name, depth + 1, found)) return true;
    return false;
}

} // namespace

void platformNativePath(const char* path, char* out, size_t size) {
    if (size == 0) return;
    std::string s = nativePath(path);
    size_t n = s.size() < size - 1 ? s.size() : size - 1;
    std::memcpy(out, s.data(), n);
    out[n] = 0;
}

void platformPathFrom(const char* folder, const char* path, char* out, size_t size) {
    if (size == 0) return;
    // An empty path or one starting with a separator is used alone; otherwise folder is prefixed
    // with no separator added, so "data/" and "a.txt" give "data/a.txt".
    bool stays = !path[0] || path[0] == '\\' || path[0] == '/';
    size_t a = stays ? 0 : std::strlen(folder), b = std::strlen(path);
    // The terminator needs a byte too: with size 10, a 5-character folder and a 5-character path
    // fail and leave an empty string.
    if (a + b >= size) {
        out[0] = 0;
        return;
    }
    std::memmove(out, folder, a);
    std::memmove(out + a, path, b + 1);
}

FILE* platformOpenFile(const char* path, const char* mode) {
    std::string s = nativePath(path);
    // An empty path, including a null one, fails without calling fopen.
    if (s.empty()) return nullptr;
    return std::fopen(s.c_str(), mode);
}

// The buffer starts at 65536 bytes and doubles, keeping 16 spare: the first read asks for 65520
// bytes, and if it fills, the buffer grows to 131072. The limit is checked only before each read.
uint8_t* platformReadFile(const char* path, size_t limit, size_t* size) {
    FILE* file = platformOpenFile(path, "rb");
    if (!file) return nullptr;
    constexpr size_t Padding = 16;
    uint8_t* data = nullptr;
    size_t length = 0, room = 0;
    bool ok = true;
    for (;;) {
        if (length > limit) {
            ok = false;
            break;
        }
        if (length + Padding >= room) {
            size_t grown = room ? room * 2 : 65536;
            uint8_t* bigger = static_cast<uint8_t*>(std::realloc(data, grown));
            if (!bigger) {
                ok = false;
                break;
            }
            data = bigger;
            room = grown;
        }
        size_t wanted = room - Padding - length;
        size_t got = std::fread(data + length, 1, wanted, file);
        length += got;
        // A short read ends the loop; it is a failure only when the stream reports an error, so an
        // empty file yields 0 bytes of data.
        if (got < wanted) {
            ok = !std::ferror(file);
            break;
        }
    }
    std::fclose(file);
    if (!ok) {
        std::free(data);
        return nullptr;
    }
    // The zeroed padding gives text readers a terminator.
    std::memset(data + length, 0, Padding);
    *size = length;
    return data;
}

char* platformReadTextFile(const char* path, size_t limit, size_t* length) {
    size_t size;
    char* text = reinterpret_cast<char*>(platformReadFile(path, limit, &size));
    // The length is that of the text up to its first zero byte; the byte count of the read is not
    // passed on.
    if (text) *length = std::strlen(text);
    return text;
}

PathKind platformFindFirst(const char* pattern) {
    std::string s = nativePath(pattern);
    if (s.empty()) return PathMissing;
    if (s.find_first_of("*?") == std::string::npos) return kindOf(s);
    // Only "*" and "?" are wildcards, and only in the last part: a "[" anywhere, and a "*" or
    // "?" in a folder name, stand for themselves. (Wildcards in folder names would also let one
    // line of the configuration search the whole file system.)
    size_t lastPart = s.rfind('/');
    lastPart = lastPart == std::string::npos ? 0 : lastPart + 1;
    std::string globbed;
    for (size_t i = 0; i < s.size(); i++) {
        char c = s[i];
        if (c == '[' || (i < lastPart && (c == '*' || c == '?'))) globbed += '\\';
        globbed += c;
    }
    glob_t g;
    PathKind kind = PathMissing;
    // Only the first match counts, in glob's default sorted order.
    if (glob(globbed.c_str(), 0, nullptr, &g) == 0 && g.gl_pathc > 0) kind = kindOf(g.gl_pathv[0]);
    globfree(&g);
    return kind;
}

// Returns false only when the folder cannot be opened; a visitor that returns false stops the
// listing, yet the result is still true.
bool platformListDirectory(const char* directory,
                           bool (*visit)(const DirectoryEntry& entry, void* context),
                           void* context) {
    std::string folder = nativePath(directory);
    if (folder.empty()) return false;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return false;
    while (dirent* e = readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        std::string path = folder + "/" + e->d_name;
        DirectoryEntry entry = {e->d_name, false, 0, 0};
        struct statx sx;
        // statx follows links; when it fails, the entry is still visited as not a directory with
        // zero times, and each time is filled only when the mask reports it.
        if (statx(AT_FDCWD, path.c_str(), 0, STATX_TYPE | STATX_MTIME | STATX_BTIME, &sx) == 0) {
            entry.isDirectory = S_ISDIR(sx.stx_mode);
            if (sx.stx_mask & STATX_MTIME)
                entry.lastWriteTime = fileTimeOf(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
            if (sx.stx_mask & STATX_BTIME)
                entry.creationTime = fileTimeOf(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec);
        }
        if (!visit(entry, context)) break;
    }
    closedir(dir);
    return true;
}

namespace {

bool copyPath(const std::string& path, char* out, size_t size) {
    // Fails without writing when the path and its terminator do not fit.
    if (path.size() >= size) return false;
    std::memcpy(out, path.c_str(), path.size() + 1);
    return true;
}

} // namespace

bool platformUserConfigFolder(const char* program, char* out, size_t size) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // XDG_CONFIG_HOME counts only when absolute; otherwise HOME/.config/program is used, e.g.
    // "/home/u/.config/prog" for HOME "/home/u".
    if (config && config[0] == '/') return copyPath(std::string(config) + "/" + program, out, size);
    const char* home = std::getenv("HOME");
    if (!home || !*home) return false;
    return copyPath(std::string(home) + "/.config/" + program, out, size);
}

bool platformInstalledDataFolder(const char* program, char* out, size_t size) {
    char exe[4096];
    // readlink does not terminate the buffer, so n gives the length.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return false;
    std::string path(exe, static_cast<size_t>(n));
    // bin/program -> the installation's top folder.
    for (int up = 0; up < 2; up++) {
        // Two parts come off: "/opt/g/bin/g" gives "/opt/g", then "/opt/g/share/g", which is used
        // only if it is a directory.
        size_t slash = path.rfind('/');
        if (slash == std::string::npos) return false;
        path.erase(slash);
    }
    path += std::string("/share/") + program;
    return kindOf(path) == PathDirectory && copyPath(path, out, size);
}

bool platformFindFontFile(const char* fileName, char* out, size_t size) {
    // A name with a slash is refused, so only bare names are searched; system folders come first,
    // then XDG_DATA_HOME, then the home folders, and the first match wins.
    if (!fileName || !*fileName || std::strchr(fileName, '/') || size == 0) return false;
    std::vector<std::string> folders = {"/usr/share/fonts", "/usr/local/share/fonts"};
    const char* home = std::getenv("HOME");
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome) folders.push_back(std::string(dataHome) + "/fonts");
    if (home && *home) {
        folders.push_back(std::string(home) + "/.local/share/fonts");
        folders.push_back(std::string(home) + "/.fonts");
    }
    std::string found;
    for (const std::string& folder : folders)
        if (findInFolder(folder, fileName, 0, &found)) return copyPath(found, out, size);
    return false;
}
