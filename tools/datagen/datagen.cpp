// vantor-datagen: turns one readable data file from data/ into a C++ source of constant tables.
//
//   vantor-datagen INPUT OUTPUT.cpp
//
// The input names what it holds in a directive line starting with "#!":
//
//   *.tsv     #! rows TYPE ARRAY HEADER     tab-separated rows of a struct, columns in field order;
//             #: col  col  name$  ...      the column line; a "$" marks a text column
//   *.pgm     #! bytes ARRAY [pad=N]       a plain (P2) grey map, row by row, N zero bytes after it
//   *.ppm     #! bytes ARRAY [pad=N]       a plain (P3) colour map: red, green, blue of each pixel
//   *.glyphs  #! glyphs ARRAY FIRST COUNT  "@ code width" then nine rows of '#' and '.' per glyph
//   *.list    #! strings ARRAY HEADER      one text per line
//   *.text    #! text ARRAY HEADER         one text; lines are joined by carriage returns
//
// Text cells and lines take the escapes \\ \r \n \t \xHH and the tokens {person} (the bytes
// FF 30 16 of a settlement-name pattern), {Lnn} (a level escape 3, nn) and {cent} (byte A2).
// Any fault in the input stops the build with the file, line and reason.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Set by main before the input is read, so that every fault message, including one from opening
// the file, begins with the input's name.
std::string inputName;

[[noreturn]] void fail(int line, const std::string& why) {
    std::fprintf(stderr, "%s:%d: %s\n", inputName.c_str(), line, why.c_str());
    std::exit(1);
}

// Keeps empty parts: n separators always give n + 1 parts, so "a\t\tb" gives three cells and an
// empty string gives one empty part.
std::vector<std::string> splitOn(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts.push_back(cur);
    return parts;
}

// Splits on any run of whitespace; a blank line gives no words.
std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> w;
    std::string x;
    while (in >> x) w.push_back(x);
    return w;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes the escapes and tokens of a text cell into raw bytes.
std::string decodeText(const std::string& s, int line) {
    std::string out;
    for (size_t i = 0; i < s.size(); i++) {
        char c = s[i];
        if (c == '\\') {
            // Checked first so that reading the escape letter cannot run past the end.
            if (i + 1 >= s.size()) fail(line, "a backslash ends the text");
            char e = s[++i];
            switch (e) {
            case '\\': out += '\\'; break;
            case 'r': out += '\r'; break;
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'x': {
                // Each digit is checked against the size, so "\x4" at the end of a cell fails
                // instead of reading beyond it.
                int hi = i + 1 < s.size() ? hexDigit(s[i + 1]) : -1;
                int lo = i + 2 < s.size() ? hexDigit(s[i + 2]) : -1;
                if (hi < 0 || lo < 0) fail(line, "\\x needs two hexadecimal digits");
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                break;
            }
            default: fail(line, std::string("unknown escape \\") + e);
            }
        } else if (c == '{') {
            size_t end = s.find('}', i);
            if (end == std::string::npos) fail(line, "a '{' without '}'");
            std::string token = s.substr(i + 1, end - i - 1);
            if (token == "person") {
                out += "\xFF\x30\x16";
            } else if (token == "cent") {
                out += '\xA2';
            } else if (token.size() >= 2 && token[0] == 'L' &&
                       token.find_first_not_of("0123456789", 1) == std::string::npos) {
                int level = std::atoi(token.c_str() + 1);
                if (level < 1 || level > 255) fail(line, "level out of 1..255");
                out += '\x03';
                out += static_cast<char>(level);
            } else {
                fail(line, "unknown token {" + token + "}");
            }
            // Skips the whole token; the loop's own increment then steps past the '}'.
            i = end;
        } else {
            out += c;
        }
    }
    return out;
}

// A C++ string literal holding exactly these bytes.
std::string literal(const std::string& bytes) {
    // Each byte is written on its own, so a string cut anywhere still gives a valid literal.
    std::string out = "\"";
    for (unsigned char c : bytes) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 32 && c < 127 && c != '?') {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            // Always three octal digits, the most an octal escape takes, so a digit that follows
            // is never absorbed; byte A2 becomes "\242".
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        }
    }
    return out + "\"";
}

bool isNumber(const std::string& s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) i++;
    if (i >= s.size()) return false;
    // Hexadecimal needs at least one digit after "0x"; a bare "0x" falls through to the decimal
    // loop and fails at 'x'. An empty or sign-only cell is never a number.
    if (s.size() - i > 2 && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        i += 2;
        if (i >= s.size()) return false;
        for (; i < s.size(); i++)
            if (hexDigit(s[i]) < 0) return false;
        return true;
    }
    for (; i < s.size(); i++)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

// A number cell as a C++ literal: large unsigned values keep their "u" so that they fit.
std::string numberLiteral(const std::string& s) {
    // Only cells that passed isNumber reach here, so s and t are not empty. "+7" gives "7u",
    // "0x10" gives "0x10u", and "-5" gives "(-5)".
    std::string t = s[0] == '+' ? s.substr(1) : s;
    if (t[0] == '-') return "(" + t + ")";
    return t + "u";
}

struct Source {
    std::vector<std::string> lines; // without line ends
};

Source readLines(const std::string& path) {
    // Binary mode keeps the bytes as they are; the carriage return of a CRLF line end is removed
    // below, so both line-end styles read alike.
    std::ifstream in(path, std::ios::binary);
    if (!in) fail(0, "cannot open");
    Source src;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        src.lines.push_back(line);
    }
    return src;
}

// The first line starting with "#!" wins wherever it stands. Returns its 0-based index; callers
// report it as at + 1.
int findDirective(const Source& src, std::vector<std::string>* args) {
    for (size_t i = 0; i < src.lines.size(); i++) {
        if (src.lines[i].rfind("#!", 0) == 0) {
            *args = words(src.lines[i].substr(2));
            return static_cast<int>(i);
        }
    }
    fail(0, "no \"#!\" directive");
}

std::string includeLine(const std::string& header) {
    return "#include \"" + header + "\"\n";
}

// Lines after the directive are read in order: "#:" lines name the columns, other '#' lines and
// blank lines are skipped, and each remaining line is one struct initializer.
std::string rows(const Source& src, int at, const std::vector<std::string>& args) {
    if (args.size() != 4) fail(at + 1, "usage: #! rows TYPE ARRAY HEADER");
    const std::string &type = args[1], &array = args[2];
    std::vector<bool> isText;
    std::vector<std::string> names;
    std::ostringstream body;
    int count = 0;
    for (size_t i = at + 1; i < src.lines.size(); i++) {
        const std::string& line = src.lines[i];
        int ln = static_cast<int>(i + 1);
        // Checked before the general '#' skip below, which would otherwise drop the column line.
        if (line.rfind("#:", 0) == 0) {
            for (std::string name : splitOn(line.substr(2), '\t')) {
                while (!name.empty() && name.front() == ' ') name.erase(0, 1);
                while (!name.empty() && name.back() == ' ') name.pop_back();
                // A trailing '$' marks a text column; the name itself is kept without it.
                bool text = !name.empty() && name.back() == '$';
                if (text) name.pop_back();
                if (name.empty()) fail(ln, "an empty column name");
                names.push_back(name);
                isText.push_back(text);
            }
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        if (names.empty()) fail(ln, "a row before the \"#:\" column line");
        std::vector<std::string> cells = splitOn(line, '\t');
        // A row with too many or too few tabs is a fault; a trailing tab counts as one more empty
        // cell.
        if (cells.size() != names.size())
            fail(ln, "has " + std::to_string(cells.size()) + " cells, the column line names " +
                         std::to_string(names.size()));
        body << "    {";
        for (size_t c = 0; c < cells.size(); c++) {
            if (c) body << ", ";
            // Text cells are not trimmed, so their spaces are kept; number cells are trimmed of
            // spaces.
            if (isText[c]) {
                body << literal(decodeText(cells[c], ln));
            } else {
                std::string cell = cells[c];
                while (!cell.empty() && cell.back() == ' ') cell.pop_back();
                while (!cell.empty() && cell.front() == ' ') cell.erase(0, 1);
                if (!isNumber(cell)) fail(ln, "column " + names[c] + " is not a number: " + cell);
                body << numberLiteral(cell);
            }
        }
        body << "},\n";
        count++;
    }
    if (count == 0) fail(at + 1, "no rows");
    std::ostringstream out;
    // Columns "n\tname$" and the row "3\tAb" give "{3u, "Ab"}," inside "extern const TYPE
    // ARRAY[1]", plus ARRAYCount = 1.
    out << includeLine(args[3]) << "\nextern const " << type << " " << array << "[" << count
        << "] = {\n"
        << body.str() << "};\nextern const int " << array << "Count = " << count << ";\n";
    return out.str();
}

std::string bytes(const Source& src, int at, const std::vector<std::string>& args) {
    if (args.size() < 2 || args.size() > 3) fail(at + 1, "usage: #! bytes ARRAY [pad=N]");
    int pad = 0;
    if (args.size() == 3) {
        if (args[2].rfind("pad=", 0) != 0) fail(at + 1, "expected pad=N");
        pad = std::atoi(args[2].c_str() + 4);
    }
    // Numbers of a plain grey (or colour) map, comments removed.
    std::vector<std::string> tokens;
    // Every line is scanned, the directive included; since it starts with '#' the comment removal
    // leaves nothing of it.
    for (size_t i = 0; i < src.lines.size(); i++) {
        std::string line = src.lines[i];
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        for (const std::string& w : words(line)) tokens.push_back(w);
    }
    // The P2 or P3 magic word is followed by width, height and the largest value, then the
    // samples.
    if (tokens.size() < 4 || (tokens[0] != "P2" && tokens[0] != "P3"))
        fail(1, "not a plain (P2) grey map or (P3) colour map");
    size_t channels = tokens[0] == "P3" ? 3 : 1;
    int width = std::atoi(tokens[1].c_str()), height = std::atoi(tokens[2].c_str());
    if (tokens[3] != "255") fail(1, "the largest value must be 255");
    if (width < 1 || height < 1) fail(1, "bad size");
    // A P3 map holds three values per pixel: a 4 by 2 colour map needs 24 values.
    size_t n = static_cast<size_t>(width) * height * channels;
    if (tokens.size() - 4 != n)
        fail(1, "holds " + std::to_string(tokens.size() - 4) + " values, the size needs " +
                    std::to_string(n));
    std::ostringstream out;
    const std::string& array = args[1];
    out << "extern const int " << array << "Width = " << width << ";\n";
    out << "extern const int " << array << "Height = " << height << ";\n";
    // The array is declared n + pad long but only n values are written; aggregate initialization
    // fills the pad bytes with zero.
    out << "extern const unsigned char " << array << "[" << n + pad << "] = {";
    for (size_t i = 0; i < n; i++) {
        if (!isNumber(tokens[4 + i])) fail(1, "not a number: " + tokens[4 + i]);
        int v = std::atoi(tokens[4 + i].c_str());
        if (v < 0 || v > 255) fail(1, "value out of 0..255: " + tokens[4 + i]);
        // A line break every 32 values keeps the generated rows short.
        out << (i % 32 == 0 ? "\n    " : " ") << v << ",";
    }
    out << "\n};\n";
    return out.str();
}

std::string glyphs(const Source& src, int at, const std::vector<std::string>& args) {
    if (args.size() != 4) fail(at + 1, "usage: #! glyphs ARRAY FIRST COUNT");
    int first = std::atoi(args[2].c_str()), count = std::atoi(args[3].c_str());
    std::ostringstream out;
    out << "extern const unsigned char " << args[1] << "[" << count << "][10] = {\n";
    int expected = first;
    size_t i = at + 1;
    // Blank and '#' lines are skipped only between glyphs; the nine rows of a glyph must follow
    // its "@" line at once.
    while (i < src.lines.size()) {
        const std::string& line = src.lines[i];
        int ln = static_cast<int>(i + 1);
        if (line.empty() || line[0] == '#') {
            i++;
            continue;
        }
        std::vector<std::string> w = words(line);
        if (w.size() < 3 || w[0] != "@") fail(ln, "expected \"@ code width\"");
        int code = std::atoi(w[1].c_str()), width = std::atoi(w[2].c_str());
        // Glyphs must come in order from FIRST with none missing.
        if (code != expected) fail(ln, "glyph " + std::to_string(expected) + " expected here");
        if (width < 0 || width > 9) fail(ln, "width out of 0..9");
        out << "    {";
        for (int r = 0; r < 9; r++) {
            if (++i >= src.lines.size()) fail(ln, "a glyph needs nine rows");
            const std::string& row = src.lines[i];
            if (row.size() != 8 || row.find_first_not_of("#.") != std::string::npos)
                fail(static_cast<int>(i + 1), "a glyph row is eight '#' or '.'");
            int bits = 0;
            for (int k = 0; k < 8; k++)
                if (row[k] == '#') bits |= 0x80 >> k;
            out << "0x" << std::hex << bits << std::dec << ", ";
        }
        // Each cell is nine row bytes then the width, ten bytes in all.
        out << width << "}, // " << code << "\n";
        expected++;
        i++;
    }
    // Also fails when there are more glyphs than COUNT, since expected then runs past first +
    // count.
    if (expected != first + count)
        fail(0, "holds glyphs up to " + std::to_string(expected - 1) + ", needs " +
                    std::to_string(first + count - 1));
    out << "};\n";
    return out.str();
}

std::string strings(const Source& src, int at, const std::vector<std::string>& args) {
    if (args.size() != 3) fail(at + 1, "usage: #! strings ARRAY HEADER");
    std::ostringstream body;
    int count = 0;
    for (size_t i = at + 1; i < src.lines.size(); i++) {
        const std::string& line = src.lines[i];
        // A text that must begin with '#' has to start with the escape \x23 instead.
        if (!line.empty() && line[0] == '#') continue;
        if (line.empty()) continue;
        body << "    " << literal(decodeText(line, static_cast<int>(i + 1))) << ",\n";
        count++;
    }
    if (count == 0) fail(at + 1, "no texts");
    std::ostringstream out;
    out << includeLine(args[2]) << "\nextern const char* const " << args[1] << "[" << count
        << "] = {\n"
        << body.str() << "};\nextern const int " << args[1] << "Count = " << count << ";\n";
    return out.str();
}

std::string text(const Source& src, int at, const std::vector<std::string>& args) {
    if (args.size() != 3) fail(at + 1, "usage: #! text ARRAY HEADER");
    std::string all;
    size_t last = src.lines.size();
    while (last > static_cast<size_t>(at + 1) && src.lines[last - 1].empty()) last--;
    for (size_t i = at + 1; i < last; i++) {
        // Lines are joined by byte 13, which the running-text code treats as a line break; two in
        // a row make a paragraph break.
        if (i > static_cast<size_t>(at + 1)) all += '\r';
        all += decodeText(src.lines[i], static_cast<int>(i + 1));
    }
    std::ostringstream out;
    out << includeLine(args[2]) << "\nextern const char " << args[1] << "[] =\n";
    // Split long literals so that the generated source stays readable.
    for (size_t p = 0; p < all.size() || p == 0; p += 80) {
        out << "    " << literal(all.substr(p, 80)) << "\n";
        if (all.empty()) break;
    }
    out << ";\n";
    return out.str();
}

} // namespace

int main(int argc, char** argv) {
    // Status 2 for wrong usage, 1 for any fault in the input or in writing.
    if (argc != 3) {
        std::fprintf(stderr, "usage: vantor-datagen INPUT OUTPUT.cpp\n");
        return 2;
    }
    inputName = argv[1];
    Source src = readLines(argv[1]);
    std::vector<std::string> args;
    int at = findDirective(src, &args);
    if (args.empty()) fail(at + 1, "an empty directive");
    std::string code;
    if (args[0] == "rows")
        code = rows(src, at, args);
    else if (args[0] == "bytes")
        code = bytes(src, at, args);
    else if (args[0] == "glyphs")
        code = glyphs(src, at, args);
    else if (args[0] == "strings")
        code = strings(src, at, args);
    else if (args[0] == "text")
        code = text(src, at, args);
    else
        fail(at + 1, "unknown directive " + args[0]);

    // The header line is written before the code of every directive, so each generated file names
    // its source.
    std::string out =
        "// Generated by vantor-datagen from " + inputName + ". Edit that file.\n" + code;
    std::ofstream file(argv[2], std::ios::binary);
    // Writing fails as a whole; a partly written file may be left behind.
    if (!file || !(file << out)) {
        std::fprintf(stderr, "%s: cannot write\n", argv[2]);
        return 1;
    }
    return 0;
}
