// The planet and star information page: the tree of a system's bodies, and the same bodies as
// objects for the orbit view.
#pragma once

#include "base/pagetext.h"
#include "galaxy/bodies.h"

#include <cstdint>

struct BodyTreeEntry {
    int32_t depth;
    int32_t flags;      // bit 0 expanded, bit 1 details shown
    int32_t imageIndex; // the body's class below 35, else -1
    char* title;        // owned; null ends the tree
    char* detail;       // owned, may be null
    int32_t firstChild; // entry index, or -1
};
extern BodyTreeEntry BodyTree[MaxBodies];

// Releases every entry's texts (start-up state: no titles, image index -1).
void resetBodyTree();
// Fills BodyTree for the system and writes the header line into `header`.
void planetScreenText(SystemId id, PageText& header);

// The 35 pictures of body classes 0..34, 32 x 32 intensities each.
extern const unsigned char BodyImages[35 * 1024];
