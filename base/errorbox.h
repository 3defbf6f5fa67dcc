// The one modal error box through which every room reports a problem to the user.
#pragma once

// Shows the text with the caption "Vantor Orbwick Error" and an OK button; returns when closed.
void showErrorBox(const char* text);
