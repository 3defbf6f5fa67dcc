// The save folder: listing its files newest first with their dates, and finding the most
// recent one. Nothing here writes to the folder.
#include "base/errorbox.h"
#include "base/settings.h"
#include "commander/savegame.h"
#include "platform/i_platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

SaveFileList SaveFiles;

const char* const MonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const uint32_t MonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

namespace {

constexpr uint64_t TicksPerSecond = 10000000;
constexpr uint64_t SecondsPerDay = 86400;
// Day counts of the Gregorian cycles; 1 January 1601 starts a 400-year cycle.
constexpr uint64_t DaysPer400Years = 146097;
constexpr uint64_t DaysPer100Years = 36524;
constexpr uint64_t DaysPer4Years = 1461;
constexpr uint64_t DaysPerYear = 365;

uint64_t entryTime(const DirectoryEntry& entry) {
    return entry.lastWriteTime ? entry.lastWriteTime : entry.creationTime;
}

bool growList(SaveFileList& list) {
    if (list.count < list.capacity) return true;
    size_t room = static_cast<size_t>(list.capacity) + 16;
    void* grown = std::realloc(list.entries, room * sizeof(SaveFileEntry));
    if (!grown) return false;
    list.entries = static_cast<SaveFileEntry*>(grown);
    list.capacity = static_cast<int32_t>(room);
    return true;
}

void freeList(SaveFileList& list) {
    for (int32_t i = 0; i < list.count; i++) std::free(list.entries[i].fileName);
    std::free(list.entries);
    list = SaveFileList{nullptr, 0, 0};
}

// Adds one file to the list being built; stops the enumeration when memory runs out.
bool addListedFile(const DirectoryEntry& entry, void* context) {
    if (entry.isDirectory) return true;
    SaveFileList& list = *static_cast<SaveFileList*>(context);
    if (!growList(list)) return false;
    char* name = strdup(entry.name);
    if (!name) return false;
    SaveFileEntry& e = list.entries[list.count++];
    e.fileName = name;
    e.fileTime = entryTime(entry);
    CalendarTime time;
    formatDateText(fileTimeToCalendar(e.fileTime, &time) ? &time : nullptr, e.dateText);
    return true;
}

struct RecentFile {
    bool found;
    uint64_t time;
    char* name;
};

// Keeps the newest file; of equal times the first one enumerated stays.
bool keepNewest(const DirectoryEntry& entry, void* context) {
    if (entry.isDirectory) return true;
    RecentFile& best = *static_cast<RecentFile*>(context);
    uint64_t time = entryTime(entry);
    if (best.found && time <= best.time) return true;
    char* name = strdup(entry.name);
    if (!name) return true;
    std::free(best.name);
    best = RecentFile{true, time, name};
    return true;
}

} // namespace

bool fileTimeToCalendar(uint64_t fileTime, CalendarTime* out) {
    // Times with the top bit set are negative in the system's own signed view: no date.
    if (fileTime >> 63) return false;
    uint64_t seconds = fileTime / TicksPerSecond;
    uint64_t days = seconds / SecondsPerDay;
    uint64_t secondOfDay = seconds % SecondsPerDay;

    uint64_t cycles400 = days / DaysPer400Years;
    uint64_t day = days % DaysPer400Years;
    uint64_t centuries = std::min<uint64_t>(day / DaysPer100Years, 3);
    day -= centuries * DaysPer100Years;
    uint64_t quads = day / DaysPer4Years;
    day %= DaysPer4Years;
    uint64_t years = std::min<uint64_t>(day / DaysPerYear, 3);
    day -= years * DaysPerYear;
    // The last year of a four-year group is a leap year, except the last of a century that is
    // not the last of a 400-year cycle.
    bool leap = years == 3 && (quads != 24 || centuries == 3);

    int32_t month = 0;
    for (; month < 11; month++) {
        uint64_t length = MonthDays[month] + (month == 1 && leap ? 1 : 0);
        if (day < length) break;
        day -= length;
    }
    out->year = static_cast<int32_t>(1601 + cycles400 * 400 + centuries * 100 + quads * 4 + years);
    out->month = month + 1;
    out->day = static_cast<int32_t>(day) + 1;
    out->hour = static_cast<int32_t>(secondOfDay / 3600);
    out->minute = static_cast<int32_t>(secondOfDay / 60 % 60);
    out->second = static_cast<int32_t>(secondOfDay % 60);
    return true;
}

void formatDateText(const CalendarTime* time, char out[24]) {
    if (!time) {
        std::snprintf(out, 24, "?");
    } else if (time->month >= 1 && time->month <= 12) {
        std::snprintf(out, 24, "%02d-%s-%04d %02d:%02d", time->day, MonthNames[time->month - 1],
                      time->year, time->hour, time->minute);
    } else {
        std::snprintf(out, 24, "%02d-?\?\?-%04d %02d:%02d", time->day, time->year, time->hour,
                      time->minute);
    }
}

void freeSaveFileList() {
    freeList(SaveFiles);
}

bool listSaveGames() {
    if (!SaveGameDirectory[0]) return false;
    // Built aside and swapped in, so that a folder that cannot be read keeps the old list.
    SaveFileList listed = {nullptr, 0, 0};
    if (!platformListDirectory(SaveGameDirectory, addListedFile, &listed)) {
        freeList(listed);
        return false;
    }
    freeSaveFileList();
    SaveFiles = listed;
    if (SaveFiles.count == 0) {
        showErrorBox("Could not find any files");
        return false;
    }
    std::stable_sort(
        SaveFiles.entries, SaveFiles.entries + SaveFiles.count,
        [](const SaveFileEntry& a, const SaveFileEntry& b) { return a.fileTime > b.fileTime; });
    return true;
}

bool loadMostRecentSaveGame(CommanderPlacement* placed) {
    if (!SaveGameDirectory[0]) return false;
    RecentFile best = {false, 0, nullptr};
    if (!platformListDirectory(SaveGameDirectory, keepNewest, &best)) {
        std::free(best.name);
        return false;
    }
    if (!best.found) {
        showErrorBox("Could not find a recent file");
        return false;
    }
    bool loaded = loadSaveGame(best.name, placed);
    std::free(best.name);
    freeSaveFileList();
    return loaded;
}
