// The survey database: "gps2data.txt", a plain text file of "[Title]" lines whose leading tabs
// give their depth, each followed by its body lines. Read once into a list of nodes in file order;
// the shell shows the list as a tree.
#include "galaxy/survey.h"

#include "base/settings.h"
#include "platform/i_platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

SurveyNode* SurveyList;

static const char* const NoDatabaseNotice =
    "Uplink to the GPS Database is currently not available.\r\rWe apologize for any inconvenience.";

// Far beyond any survey a person writes; a device that never ends stops here.
static constexpr size_t SurveyFileLimit = 64 << 20;

static char* copyRange(const char* from, const char* to) {
    size_t n = static_cast<size_t>(to - from);
    char* s = static_cast<char*>(std::malloc(n + 1));
    if (!s) return nullptr;
    std::memcpy(s, from, n);
    s[n] = 0;
    return s;
}

static bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// The list being built: its last node, and the length and room of that node's text, which grows
// by doubling so that a section with many body lines is joined in linear time.
struct SurveyBuilder {
    SurveyNode* last;
    size_t textLength, textRoom;
};

// A new node at the end of the list; false when memory ran out.
static bool appendSection(SurveyBuilder* b, int32_t tabs, const char* from, const char* to) {
    char* title = copyRange(from, to);
    SurveyNode* node = static_cast<SurveyNode*>(std::calloc(1, sizeof(SurveyNode)));
    if (!title || !node) {
        std::free(title);
        std::free(node);
        return false;
    }
    node->title = title;
    if (b->last) {
        node->depth = tabs;
        node->number = b->last->number + 1;
        b->last->next = node;
    } else {
        SurveyList = node; // the first section is always the top level
    }
    *b = SurveyBuilder{node, 0, 0};
    return true;
}

// Adds a body line to the last node's text, joining lines with a carriage return.
static bool appendBodyLine(SurveyBuilder* b, const char* from, const char* to) {
    SurveyNode* node = b->last;
    bool first = !node->text;
    size_t n = static_cast<size_t>(to - from);
    size_t at = first ? 0 : b->textLength + 1; // after the joining carriage return
    size_t length = at + n;
    if (length + 1 > b->textRoom) {
        size_t room = b->textRoom ? b->textRoom : 64;
        while (room < length + 1) room *= 2;
        char* grown = static_cast<char*>(std::realloc(node->text, room));
        if (!grown) return false;
        node->text = grown;
        b->textRoom = room;
    }
    if (!first) node->text[b->textLength] = '\r';
    std::memcpy(node->text + at, from, n);
    node->text[length] = 0;
    b->textLength = length;
    return true;
}

static void parseSurvey(const char* p, const char* end) {
    SurveyBuilder builder = {nullptr, 0, 0};
    while (p < end) {
        if (isLineEnd(*p)) {
            p++;
            continue;
        }
        int32_t tabs = 0;
        while (p < end && *p == '\t') tabs++, p++;
        if (p == end || isLineEnd(*p)) continue; // an empty line
        const char* lineEnd = p;
        while (lineEnd < end && !isLineEnd(*lineEnd)) lineEnd++;
        const char* next = lineEnd;
        while (next < end && isLineEnd(*next)) next++;
        bool ended = lineEnd < end;
        bool ok = true;
        if (*p == '[') {
            // A last line without a line end keeps its text whole, bracket included.
            const char* from = ended ? p + 1 : p;
            const char* to = lineEnd;
            if (ended && to > from && to[-1] == ']') to--;
            ok = appendSection(&builder, tabs, from, to);
        } else if (builder.last) {
            ok = appendBodyLine(&builder, p, lineEnd);
        }
        if (!ok) return; // out of memory: keep what was built
        p = next;
    }
}

static void linkChildren() {
    for (SurveyNode* node = SurveyList; node; node = node->next)
        if (node->next && node->next->depth > node->depth) node->firstChild = node->next;
}

void loadSurveyDataFrom(const char* path) {
    if (SurveyList) return;
    size_t length = 0;
    char* buffer = platformReadTextFile(path, SurveyFileLimit, &length);
    if (!buffer) return;
    parseSurvey(buffer, buffer + length);
    linkChildren();
    std::free(buffer);
}

void loadSurveyData() {
    loadSurveyDataFrom(SurveyFileName);
}

void surveyScreenText(PageText& out) {
    clearPage(out);
    if (!SurveyList) loadSurveyData();
    if (!SurveyList) appendText(out, NoDatabaseNotice);
}

void freeSurveyData() {
    while (SurveyList) {
        SurveyNode* next = SurveyList->next;
        std::free(SurveyList->title);
        std::free(SurveyList->text);
        std::free(SurveyList);
        SurveyList = next;
    }
}
