// The process as a whole: giving freed memory back to the system (GNU C library).
#include "platform/i_platform.h"

#include <malloc.h>

void platformReleaseFreeMemory() {
    malloc_trim(0);
}
