// The galaxy overview: star density as an image, coarse first and refined as the view settles.
#include "app/overview.h"

#include "base/pagetext.h"
#include "base/viewstate.h"
#include "galaxy/sector.h"
#include "gfx/framebuffer.h"
#include "gfx/primitives.h"
#include "text/text.h"

// Sorted by descending threshold. drawLabels stops at the first label whose threshold is below the
// scale, so a label out of order would hide the ones after it.
const RegionLabel RegionLabels[14] = {
    {40, 3328, 7168, "Major Arm"},
    {40, 6656, 4096, "Perseus Arm"},
    {40, -512, 3328, "Intermediate Arm"},
    {40, 4096, 1280, "Norma Arm"},
    {16, 5912, 5412, "Sol"},
    {7, 5912, 5488, "Polaris"},
    {6, 6004, 5418, "Rigel"},
    {4, 5766, 5497, "Beta Lyrae"},
    {4, 5944, 5444, "Pleiades"},
    {3, 5873, 5378, "Antares"},
    {1, 5840, 5450, "Dumbell Nebula"},
    {1, 5906, 5372, "Hadar"},
    {1, 5971, 5426, "Betelgeuse"},
    {1, 5908, 5395, "Spica"},
};

namespace {

// One density sample per block of size x size pixels, samples step sectors apart.
void drawDensityBlocks(int32_t size, int32_t step, int32_t inset) {
    // Each pixel spans scale/2 sectors, so half the frame's width reaches (w/4)*scale sectors from
    // the centre. Sector y falls as screen y rises, so sy counts down. The inset moves each sample
    // to the middle of its block.
    int32_t w = Frame.width, h = Frame.height, m = View.overviewScale;
    int32_t startY = (h >> 2) * m + View.overviewCentreY - inset;
    int32_t startX = View.overviewCentreX - (w >> 2) * m + inset;
    int32_t sy = startY;
    for (int32_t y = 0; y < h; y += size, sy -= step) {
        int32_t sx = startX;
        for (int32_t x = 0; x < w; x += size, sx += step) {
            uint32_t d = sectorDensity(static_cast<uint32_t>(sx), static_cast<uint32_t>(sy), m);
            // Half the density is added to palette entry 144.
            fillRect(x, y, size, size, 144 + static_cast<int32_t>(d >> 1));
        }
    }
}

void drawLabels() {
    int32_t w = Frame.width, h = Frame.height, m = View.overviewScale, ts = TextFont.size;
    for (const RegionLabel& label : RegionLabels) {
        if (label.threshold < m) break;
        // The same sector-to-pixel mapping as the position marker. The label sits 5 pixels right
        // of its point and half a text height below it.
        int32_t px = (label.sectorX - View.overviewCentreX) * 2 / m + w / 2 + 5;
        int32_t py = h / 2 - (label.sectorY - View.overviewCentreY) * 2 / m + ts / 2;
        // A label whose left end is off-screen is still drawn while any of its width could show.
        if (px + measureText(label.text) >= 1 && py >= 0 && px < w && py < h)
            drawText(px, py, label.text, 121, 120);
    }
}

void drawScaleBar() {
    int32_t h = Frame.height;
    // Each row is {x, height above the bottom, width} of a span in colour 93.
    static const int32_t ticks[][3] = {{40, 33, 2},   {40, 32, 2},   {166, 33, 2}, {166, 32, 2},
                                       {40, 31, 128}, {40, 30, 128}, {40, 29, 2},  {40, 28, 2},
                                       {166, 29, 2},  {166, 28, 2}};
    for (const auto& t : ticks) fillSpan(t[0], h - t[1], t[2], 93);
    // Each text is drawn twice, 2 pixels apart, as a shadow and then the text.
    drawText(40, h - 48, "0", 2, 1);
    drawText(38, h - 50, "0", 93, 125);
    static PageText label;
    clearPage(label);
    appendFormat(label, "%u light years", 500u * static_cast<uint32_t>(View.overviewScale));
    drawText(154, h - 48, label.text, 2, 1);
    drawText(152, h - 50, label.text, 93, 125);
}

} // namespace

void drawGalaxyOverview() {
    int32_t w = Frame.width, h = Frame.height, m = View.overviewScale;
    fillRect(0, 0, w, h, 0);
    // The settle count picks the detail, with the same bounds as repaint's overviewDetail. Below 1
    // it uses 2-pixel blocks, 1 to 7 uses 8-pixel blocks, and 8 or more uses 16-pixel blocks. The
    // step grows with the block size so that 2 pixels still cover one scale of sectors.
    if (View.settleCount < 1)
        drawDensityBlocks(2, m, 0);
    else if (View.settleCount < 8)
        drawDensityBlocks(8, 4 * m, 2 * m);
    else
        drawDensityBlocks(16, 8 * m, 4 * m);
    // Marks the current sector with a 2x2 dot.
    fillRect((View.sectorX - View.overviewCentreX) * 2 / m + w / 2,
             h / 2 - (View.sectorY - View.overviewCentreY) * 2 / m, 2, 2, 124);
    if (View.showNames) drawLabels();
    drawScaleBar();
}
