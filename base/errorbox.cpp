/*
 * Shows error text in the platform's message box under a fixed caption.
 */
#include "base/errorbox.h"

#include "platform/i_platform.h"

void showErrorBox(const char* text) {
    platformMessageBox("Vantor Orbwick Error", text);
}
