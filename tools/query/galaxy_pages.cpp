// Page subcommands: the trade page and the planet tree as the window program builds them.
#include "tools/query/query.h"

#include "galaxy/handmade.h"
#include "galaxy/planetpage.h"
#include "galaxy/tradepage.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The page as a reader sees it: level escapes dropped, line breaks, the cent sign in UTF-8.
std::string readable(const char* text, size_t length) {
    // Byte 3 and the byte after it are skipped together; 13 becomes a newline.
    std::string out;
    for (size_t i = 0; i < length; i++) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == 3)
            i++;
        else if (c == 13)
            out += '\n';
        else if (c == 0xA2)
            out += "\xC2\xA2";
        else
            out += static_cast<char>(c);
    }
    // The output always ends in a newline, so fputs writes a whole line even for an empty page.
    if (out.empty() || out.back() != '\n') out += '\n';
    return out;
}

// The trade centre named by --centre: a star, or none. False after queryFail.
bool centreArgument(const char* text, TradeCentre* out) {
    if (std::strcmp(text, "none") == 0) {
        *out = TradeCentre{NoTradeCentre, 0, 0, 0};
        return true;
    }
    SystemId id;
    if (!systemIdArgument(text, &id)) return false;
    // A well-formed id with no star behind it is refused here, before the page is built.
    if (!tradeCentreAt(id, out)) {
        queryFail("no such star for the trade centre: %s", text);
        return false;
    }
    return true;
}

int trade(int argc, char** argv) {
    if (argc < 2) return queryFail("usage: trade ID [--centre ID|none] [--exact]");
    SystemId id;
    if (!systemIdArgument(argv[1], &id)) return QueryBadArguments;
    const char* centreText = nullptr;
    bool exact = false;
    // --centre takes the next argument; without one it is reported as unexpected.
    for (int i = 2; i < argc; i++) {
        if (std::strcmp(argv[i], "--exact") == 0)
            exact = true;
        else if (std::strcmp(argv[i], "--centre") == 0 && i + 1 < argc)
            centreText = argv[++i];
        else
            return queryFail("trade: unexpected argument %s", argv[i]);
    }
    // Built before the centre and star lookups below, as the system and planets subcommands also
    // do first.
    buildHandMadeStore();
    TradeCentre centre;
    if (centreText) {
        if (!centreArgument(centreText, &centre)) return QueryBadArguments;
    } else if (!tradeCentreAt(makeSystemId(HomeSectorX, HomeSectorY, 0), &centre)) {
        centre = TradeCentre{-1, 0, 0, 0};
    }
    TradeCentre here;
    // Rejects an unknown star before the page is built; the centre found for it is not printed.
    if (!tradeCentreAt(id, &here)) return queryFail("no such star: %s", argv[1]);
    static PageText page;
    tradeScreenText(id, centre, page);
    // --exact prints the raw page escaped on one line; otherwise the page is written as text for
    // reading.
    if (exact)
        std::printf("%s\n", escapeText(page.text, page.length).c_str());
    else
        std::fputs(readable(page.text, page.length).c_str(), stdout);
    return 0;
}

int planets(int argc, char** argv) {
    if (argc != 2) return queryFail("usage: planets ID");
    SystemId id;
    if (!systemIdArgument(argv[1], &id)) return QueryBadArguments;
    buildHandMadeStore();
    static PageText header;
    planetScreenText(id, header);
    std::printf("%s\n", escapeText(header.text, header.length).c_str());
    for (const BodyTreeEntry& e : BodyTree) {
        // BodyTree ends at the first entry with no title; a missing detail prints as an empty last
        // field.
        if (!e.title) break;
        std::printf("%d\t%d\t%d\t%s\t%s\n", e.depth, e.flags, e.imageIndex,
                    escapeText(e.title).c_str(), e.detail ? escapeText(e.detail).c_str() : "");
    }
    return 0;
}

} // namespace

QUERY_COMMAND("trade", "ID [--centre ID|none] [--exact]", trade);
QUERY_COMMAND("planets", "ID", planets);
