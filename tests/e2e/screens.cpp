/*
 * Checks on screenshots of the program's screens, built from the colours in screens.h:
 * single-pixel probes for the page frames, column scans for vertical rules, and row or column
 * fills for the map's light grid. The page checks build on each other: showsRuledPage feeds the
 * report and star-map checks, and showsPageFrame leaves out the inner-frame probes where a rule
 * may cover them. headlessFrame runs the headless program in the window's run folder and gives a
 * reference frame, which tests compare with differingPixels.
 */
#include "screens.h"

#include "tools/shot/shot.h"

#include <unistd.h>

const char* const ProgramTitle = "Vantor Orbwick [Apr 29 2005]";
const char* const ErrorCaption = "Vantor Orbwick Error";

// Both frames are probed at row 100. A probe outside the picture gets 0xFFFFFFFF from
// Screenshot::at, which equals none of the colours, so a narrower picture fails rather than
// reading out of range.
bool showsPageOfWidth(const Screenshot& shot, int w) {
    return shot.width == w && shot.at(5, 5) == SpaceColour && shot.at(19, 7) == OuterFrame &&
           shot.at(20, 8) == InnerFrame && shot.at(19, 100) == OuterFrame &&
           shot.at(20, 100) == InnerFrame && shot.at(w - 20, 100) == OuterFrame &&
           shot.at(w - 21, 100) == InnerFrame && shot.at(w - 10, 100) == SpaceColour;
}

// Checks the frame against the picture's own width, so any window size can pass.
bool showsRuledPage(const Screenshot& shot) {
    return showsPageOfWidth(shot, shot.width);
}

namespace {

// The outer frame of the ruled page (the inner one may lie under a rule).
bool showsPageFrame(const Screenshot& shot) {
    int w = shot.width;
    return shot.at(5, 5) == SpaceColour && shot.at(19, 7) == OuterFrame &&
           shot.at(19, 100) == OuterFrame && shot.at(w - 20, 100) == OuterFrame &&
           shot.at(w - 10, 100) == SpaceColour;
}

bool showsRuleBelowPage(const Screenshot& shot) {
    // Row height - 51 lies just above the bottom 50 rows. The rule must show at the left frame's
    // column, at the middle and at the right frame's column.
    int y = shot.height - 51;
    return shot.at(19, y) == RuleColour && shot.at(shot.width / 2, y) == RuleColour &&
           shot.at(shot.width - 20, y) == RuleColour;
}

// A vertical rule runs down column x: its colour fills most of the page's rows there (text
// drawn over it takes some).
bool verticalRuleAt(const Screenshot& shot, int x) {
    // Rows run from 9, below the inner frame's top at 8, to 54 above the bottom, so the frames and
    // the rule below the page are not counted. For example, a 480-high shot scans 418 rows and
    // needs 210 ruled ones.
    int rows = 0, ruled = 0;
    for (int y = 9; y < shot.height - 53; y++, rows++)
        if (shot.at(x, y) == RuleColour) ruled++;
    return ruled * 2 > rows;
}

} // namespace

bool showsReportPage(const Screenshot& shot) {
    // A rule at x 36 and none at 44 tell the report apart from the orbit view, whose rules lie 8
    // pixels further right.
    return showsRuledPage(shot) && showsRuleBelowPage(shot) && verticalRuleAt(shot, 36) &&
           !verticalRuleAt(shot, 44);
}

bool showsOrbitViewPage(const Screenshot& shot) {
    // Only the outer frame is required, because the orbit view's rule at x 20 covers the inner
    // frame's column.
    return showsPageFrame(shot) && showsRuleBelowPage(shot) && verticalRuleAt(shot, 20) &&
           verticalRuleAt(shot, 44) && !verticalRuleAt(shot, 36);
}

bool titleScreenTakesKeys(const Screenshot& shot) {
    // The window starts 640 x 480 frame pixels large, each shown as s x s window pixels.
    int s = shot.width >= 640 && shot.width % 640 == 0 ? shot.width / 640 : 1;
    // The page background at (5, 5) and the outer frame at (19, 100), both scaled, show the title
    // page. For example, a 1280 x 960 shot gives s = 2 and probes (10, 10) and (38, 200), while a
    // 700-wide shot keeps s = 1.
    if (shot.at(5 * s, 5 * s) != SpaceColour || shot.at(19 * s, 100 * s) != OuterFrame)
        return false;
    // Any pixel other than the background in the bottom 50 scaled rows, left of the column 21 s
    // from the right edge, counts as the credit line having come in.
    for (int y = shot.height - 50 * s; y < shot.height; y++)
        for (int x = 0; x < shot.width - 21 * s; x++)
            if (shot.at(x, y) != SpaceColour) return true;
    return false;
}

bool showsStarMap(const Screenshot& shot) {
    // Pages also use the space colour as their background, so the share alone cannot tell the map
    // from a page.
    return !showsRuledPage(shot) && shareOf(shot, SpaceColour) > 0.5;
}

double shareOf(const Screenshot& shot, uint32_t colour) {
    // Width times height is computed in long. An empty shot gives 0 instead of a division by zero.
    long all = static_cast<long>(shot.width) * shot.height;
    return all ? static_cast<double>(countColour(shot, colour)) / all : 0.0;
}

Screenshot mapArea(const Screenshot& shot) {
    // Cuts off the bottom 50 rows. A shot under 50 rows high gives an empty picture, because
    // cropped returns nothing for a non-positive height.
    return cropped(shot, 0, 0, shot.width, shot.height - 50);
}

namespace {

// Lines of the light grid colour across the picture, along x (columns) or y (rows).
std::vector<int> gridLines(const Screenshot& area, bool columns) {
    int count = columns ? area.width : area.height, length = columns ? area.height : area.width;
    std::vector<int> lines;
    for (int i = 0; i < count; i++) {
        int filled = 0;
        for (int j = 0; j < length; j++)
            if ((columns ? area.at(i, j) : area.at(j, i)) == LightGridColour) filled++;
        // The line must be filled for more than a third of its length. For example, in a 430-high
        // area a column needs 144 grid pixels, since 144 * 3 = 432 > 430.
        if (filled * 3 > length) lines.push_back(i);
    }
    return lines;
}

} // namespace

std::vector<int> gridColumns(const Screenshot& area) {
    return gridLines(area, true);
}

std::vector<int> gridRows(const Screenshot& area) {
    return gridLines(area, false);
}

int latticeShift(int from, int to, int spacing) {
    // The double modulo keeps the remainder non-negative when the difference is negative. For
    // example, from 10 to 3 with spacing 16 gives (-7 % 16 + 16) % 16 = 9, which is over 8 and so
    // becomes 9 - 16 = -7.
    int shift = ((to - from) % spacing + spacing) % spacing;
    return shift > spacing / 2 ? shift - spacing : shift;
}

long countTextGreys(const Screenshot& shot) {
    long count = 0;
    for (int y = 0; y < shot.height; y++)
        for (int x = 0; x < shot.width; x++) {
            // grey * 0x010101 repeats the low byte in all three channels, so the comparison holds
            // only when red, green and blue are equal.
            uint32_t c = shot.at(x, y), grey = c & 0xFF;
            if (c == grey * 0x010101 && grey > 0 && grey < 0xFC) count++;
        }
    return count;
}

Screenshot headlessFrame(const std::string& script, const std::string& folder) {
    Screenshot frame;
    char previous[4096];
    // The headless program runs inside this process, so the current folder is changed for it and
    // restored afterwards. A folder that cannot be entered gives the empty frame.
    if (!getcwd(previous, sizeof previous) || chdir(folder.c_str()) != 0) return frame;
    std::string error;
    // The frame is read only when both the start and the script succeed; otherwise its width stays
    // 0.
    if (shotStart() && shotRunScript(script, &error)) {
        std::string rgb = frameRgb(&frame.width, &frame.height);
        frame.rgb.assign(rgb.begin(), rgb.end());
    }
    // If the previous folder cannot be entered again, the empty frame is returned even after a
    // good run.
    if (chdir(previous) != 0) frame = Screenshot();
    return frame;
}
