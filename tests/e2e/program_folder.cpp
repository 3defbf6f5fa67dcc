/*
 * Makes and fills a fresh folder for the program under test, and removes everything in it, depth
 * first, when the folder object ends. Each write first makes the folders on the file's path, then
 * the file.
 */
#include "program_folder.h"

#include <cstdio>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returning remove's nonzero result stops the walk at the first entry that cannot go.
int removeEntry(const char* path, const struct stat*, int, struct FTW*) {
    return remove(path);
}

// Makes the folders on the way to the file.
bool makeFoldersFor(const std::string& file) {
    // Starting at index 1 skips a leading "/"; for "/tmp/a/b.cfg" it makes "/tmp" and "/tmp/a",
    // never "b.cfg".
    for (size_t slash = file.find('/', 1); slash != std::string::npos;
         slash = file.find('/', slash + 1)) {
        std::string folder = file.substr(0, slash);
        // A folder that already exists fails mkdir but passes access, so it counts as made.
        if (mkdir(folder.c_str(), 0700) != 0 && access(folder.c_str(), F_OK) != 0) return false;
    }
    return true;
}

} // namespace

ProgramFolder::~ProgramFolder() {
    // Depth first, without following links out of the folder; TempFolder then finds it gone.
    if (!path.empty()) nftw(path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

bool ProgramFolder::makeFolder(const std::string& name) const {
    // The trailing "/" makes the last name a folder too.
    return !path.empty() && makeFoldersFor(path + "/" + name + "/");
}

bool ProgramFolder::write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::string file = path + "/" + name;
    if (path.empty() || !makeFoldersFor(file)) return false;
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return false;
    // Empty bytes skip fwrite but still make an empty file.
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

bool ProgramFolder::write(const std::string& name, const std::string& text) const {
    return write(name, std::vector<uint8_t>(text.begin(), text.end()));
}

bool ProgramFolder::setFileTime(const std::string& name, time_t seconds) const {
    return ::setFileTime(path + "/" + name, static_cast<long>(seconds));
}

std::string configurationPath(const std::string& path) {
    std::string s = path;
    for (char& c : s)
        if (c == '/') c = '\\';
    return s;
}
