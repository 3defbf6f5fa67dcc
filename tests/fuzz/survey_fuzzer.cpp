// The survey data file: whatever the text, the sections form a well-made list (numbered in file
// order, children linked as the depths say, no line ends inside titles or at the end of texts)
// and the database screen draws it with every section expanded and its text shown.
#include "fuzz/fuzz_support.h"

#include "galaxy/survey.h"

#include <cstring>

namespace {

bool hasLineEnd(const char* text) {
    return std::strchr(text, '\r') || std::strchr(text, '\n');
}

void checkList() {
    int32_t number = 0;
    for (const SurveyNode* n = SurveyList; n; n = n->next, number++) {
        FUZZ_CHECK(n->number == number);
        FUZZ_CHECK(n->title);
        FUZZ_CHECK(!hasLineEnd(n->title));
        FUZZ_CHECK(n->depth >= 0);
        if (n == SurveyList) FUZZ_CHECK(n->depth == 0);
        if (n->text) {
            size_t length = std::strlen(n->text);
            FUZZ_CHECK(!std::strchr(n->text, '\n'));
            FUZZ_CHECK(length == 0 || n->text[length - 1] != '\r');
        }
        const SurveyNode* child = n->next && n->next->depth > n->depth ? n->next : nullptr;
        FUZZ_CHECK(n->firstChild == child);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInputFile input("survey", data, size);
    const char* path = input.path.c_str();
    fuzzProgram();
    freeSurveyData();
    loadSurveyDataFrom(path);
    checkList();

    // The database screen from the star map, then again with every row open.
    fuzzRun("key 1\nkey i\n");
    for (SurveyNode* n = SurveyList; n; n = n->next) n->flags = 3;
    fuzzRun("key pagedown\nkey pageup\n");
    freeSurveyData();
    return 0;
}
