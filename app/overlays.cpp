// Colour modes and filters: to be built.
#include "app/features.h"

void colourModeKey() {}
bool colourModeOn() {
    return false;
}
void filterKey() {}
bool filterOn() {
    return false;
}
