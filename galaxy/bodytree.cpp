// The planet page's tree rows; each row owns its texts.
#include "galaxy/planetpage.h"

#include <cstdlib>

BodyTreeEntry BodyTree[MaxBodies];

void resetBodyTree() {
    for (BodyTreeEntry& e : BodyTree) {
        std::free(e.title);
        std::free(e.detail);
        e = BodyTreeEntry{0, 0, -1, nullptr, nullptr, -1};
    }
}
