// The planet tree and the survey-database tree: expandable rows drawn on the ruled page.
#include "app/pages.h"
#include "base/viewstate.h"
#include "galaxy/planetpage.h"
#include "galaxy/survey.h"
#include "gfx/framebuffer.h"
#include "gfx/primitives.h"
#include "text/text.h"

namespace {

// The size divided by 64: the default 768 gives 12 pixels.
int32_t plainLineHeight() {
    return PlainFont.size >> 6;
}

// Draws the text inside the page's margins and returns the y below it, where the callers continue.
int32_t textBox(int32_t left, int32_t top, const char* text, int32_t level) {
    return drawPlainTextBox(left, top, 9, Frame.width - 28, Frame.height - 62, 0, text, level);
}

// Ends a walk at MaxBodies or at the first entry without a title.
bool hasTitle(int32_t i) {
    return i < MaxBodies && BodyTree[i].title;
}

} // namespace

// Walks BodyTree from entry 0 while rows start above Frame.height - 50. Rows above -22 are laid
// out but not drawn, so y stays right for the rows below them. The icon's hotspot is 0x8000 + the
// entry's number, and the title's, when there is detail, is 0x9000 + the number.
void drawPlanetTree() {
    int32_t w = Frame.width, h = Frame.height, ps = plainLineHeight();
    int32_t y = View.pageScrollY + 10, previousY = y;
    int32_t i = 0;
    while (h - 50 >= y && hasTitle(i)) {
        const BodyTreeEntry& e = BodyTree[i];
        if (y >= -22) {
            int32_t ix = e.depth * 33 + 28;
            bool hasChildren = e.firstChild >= 0;
            if (hasChildren) addHotspot(ix, y, 32, 32, 0x8000 + i);
            if (e.imageIndex >= 0 && e.imageIndex < 35) {
                // An icon with children that are folded away (flag 1 clear) is drawn with shift 2,
                // and every other icon with shift 3.
                int32_t shift = !hasChildren || (e.flags & 1) ? 3 : 2;
                blitIntensityIn(ix, y, 32, 32, 28, 9, w - 28, h - 53,
                                BodyImages + e.imageIndex * 1024, shift);
            }
            if (e.detail)
                addHotspot(e.depth * 33 + 62, y, measurePlainText(e.title), ps, 0x9000 + i);
        }
        y = textBox(e.depth * 33 + 62, y, e.title, 31) + 3;
        // Flag 2 shows the detail text under the title, indented a further 18 pixels.
        if (e.detail && (e.flags & 2)) y = textBox(e.depth * 33 + 80, y, e.detail, 19) + 4;
        int32_t next = i + 1;
        // Without flag 1 the entries deeper than this one are skipped, so a folded row hides its
        // whole subtree.
        if (!(e.flags & 1))
            while (hasTitle(next) && BodyTree[next].depth > e.depth) next++;
        // Icons never overlap: a row at the same depth or above starts at least 33 pixels down.
        if (hasTitle(next) && BodyTree[next].depth <= e.depth && y < previousY + 33)
            y = previousY + 33;
        // Kept so that the next row's 33-pixel minimum is measured from this row's final y.
        previousY = y;
        i = next;
    }
}

// Walks the survey list through next with the same layout as the planet tree: 16-pixel indents,
// flag 1 unfolds, flag 2 shows the text.
void drawDatabaseTree() {
    int32_t h = Frame.height, ps = plainLineHeight();
    int32_t y = View.pageScrollY + 10;
    const SurveyNode* n = SurveyList;
    while (n && h - 50 >= y && n->title) {
        if (y >= -22) {
            int32_t ix = n->depth * 16 + 28;
            // A hotspot code holds 12 bits of the entry's number. Past that an entry gets no
            // hotspots: its code would toggle another entry, or act as a key.
            bool clickable = n->number <= 0xFFF;
            // The box is drawn only when its top, y + 4, lies below 10.
            if (n->firstChild && y + 4 > 10) {
                if (clickable) addHotspot(ix, y, 16, 16, 0x8000 + n->number);
                int32_t size = ps - 4, inner = ps - 6;
                // The box is clipped at Frame.height - 52. With ps 12 and y = Frame.height - 58,
                // the overhang is 6, the box height 2 and the fill 0.
                if (y + ps >= h - 52) {
                    int32_t overhang = y + ps - (h - 52);
                    size -= overhang;
                    inner -= overhang;
                }
                drawRect(ix, y + 4, ps - 4, size, 187);
                // Only a folded entry (flag 1 clear) gets its box filled.
                if (!(n->flags & 1)) fillRect(ix + 1, y + 5, ps - 6, inner, 184);
            }
            if (n->text && clickable)
                addHotspot(n->depth * 16 + 46, y, measurePlainText(n->title), ps,
                           0x9000 + n->number);
        }
        y = textBox(n->depth * 16 + 46, y, n->title, 31) + 3;
        if (n->text && (n->flags & 2)) y = textBox(n->depth * 16 + 64, y, n->text, 19) + 4;
        const SurveyNode* next = n->next;
        if (!(n->flags & 1))
            while (next && next->depth > n->depth) next = next->next;
        n = next;
    }
}
