// The one view transform of the 3-D pictures (title-screen ship, orbit view).
#include "gfx/primitives.h"

const ViewTransform StartViewTransform = {-90, 180, 90, {0, 0, 0}, 2000.0};
ViewTransform View3D = StartViewTransform;
