// Copying the trade page and the expanded planet tree to the clipboard as plain text.
#pragma once

void copyTextToClipboard(const char* text);
void copyPlanetTree();
// The planet tree's text as it would be copied (a malloc'd string, or null). For tests.
char* planetTreeText();
