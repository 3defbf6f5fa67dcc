// The jump route: to be built.
#include "app/features.h"

void routeKey() {}
bool routeShown() {
    return false;
}
void drawRoutePage() {}
