// The trade advisor: to be built.
#include "app/features.h"

void advisorKey() {}
bool advisorRingsShown() {
    return false;
}
void drawAdvisorPage() {}
