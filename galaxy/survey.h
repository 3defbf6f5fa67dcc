// The survey database: an optional text file of titled sections nested by tabs.
#pragma once

#include "base/pagetext.h"

#include <cstdint>

struct SurveyNode {
    int32_t depth;
    int32_t flags; // bit 0 expanded, bit 1 details shown (the shell's)
    int32_t number;
    char* title;
    char* text; // may be null
    SurveyNode* firstChild;
    SurveyNode* next;
};
extern SurveyNode* SurveyList;

// Reads the survey file (SurveyFileName: "gps2data.txt" of the configuration's folder, else the
// installed one) into SurveyList (once).
void loadSurveyData();
// The same for any file (tests). Does nothing while SurveyList holds a database.
void loadSurveyDataFrom(const char* path);
// Empty text and the tree, or the notice when there is no database.
void surveyScreenText(PageText& out);
// Frees the list (tests read several files).
void freeSurveyData();
