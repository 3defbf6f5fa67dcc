// The shell's authored content, compiled in from data/.
#pragma once

// data/toolbar_icons.pgm: seven 48 x 48 intensity pictures, one below the other, in icon order.
extern const unsigned char ToolbarIcons[7 * 48 * 48];
// data/feature_icons.pgm: the feature buttons, 48 x 48 each: jump route, trade advisor, colour
// modes, star filter.
extern const unsigned char FeatureIcons[4 * 48 * 48];

// data/window_icon.ppm and data/window_icon_alpha.pgm: the window's 64 x 64 icon, as red, green
// and blue bytes per pixel and an opacity per pixel.
extern const int WindowIconColoursWidth;
extern const int WindowIconColoursHeight;
extern const unsigned char WindowIconColours[64 * 64 * 3];
extern const unsigned char WindowIconOpacity[64 * 64];

// data/help_*.text: the help pages for the title screen, the information pages and the maps.
extern const char HelpTitleText[];
extern const char HelpPagesText[];
extern const char HelpMapsText[];

// data/credit_line.list: the title screen's scrolling credit, drawn in three pieces.
extern const char* const CreditLine[3];
// data/credit_note.text: the one-line note that fades out on the title screen.
extern const char CreditNote[];
