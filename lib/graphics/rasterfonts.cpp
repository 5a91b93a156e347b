// rasterfonts: the font table, the font files opened once per process, and
// glyphs rasterized by stb_truetype with their coverage thresholded, so the
// pen colour replaces pixels as on the Qt canvas without antialiasing.
#include "rasterfonts.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <tuple>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <stb/stb_truetype.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace nuvik {

namespace {

constexpr int kDefaultPixelSize = 12;  // for sizes below 1, as the Qt canvas takes them
constexpr int kTabStop = 80;           // pixels between tab stops, as Qt lays tabs out
// Coverage from stb_truetype runs from 0 to 255, so a pixel is inked once the outline covers about
// half of it.
constexpr int kCoverageThreshold = 128;
// Both limits empty their whole map when it is full rather than dropping single entries, so what
// is still wanted is simply made again.
constexpr std::size_t kMaxKeptGlyphs = 4096;
constexpr std::size_t kMaxKeptFonts = 256;
// A glyph of more pixels than this is left out, so a huge size cannot
// exhaust memory; its width still counts.
constexpr long long kMaxGlyphPixels = 4096LL * 4096;

// The values double as bits: kBold | kItalic is 1 | 2 = 3, which is kBoldItalic. They also index
// FamilyFiles::files, so neither the order here nor there can change alone.
enum Style { kRegular, kBold, kItalic, kBoldItalic, kStyles };

struct FamilyFiles {
    const char* family;
    const char* files[kStyles];  // regular, bold, italic, bold italic
};

// The order matters: the first installed entry serves as the system family and as the substitute
// for an unknown one, and missing glyphs are looked for in the other families in this order.
constexpr FamilyFiles kFamilies[] = {
    {"DejaVu Sans",
     {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
      "DejaVuSans-BoldOblique.ttf"}},
    {"DejaVu Serif",
     {"DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSerif-Italic.ttf",
      "DejaVuSerif-BoldItalic.ttf"}},
    {"DejaVu Sans Mono",
     {"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf", "DejaVuSansMono-Oblique.ttf",
      "DejaVuSansMono-BoldOblique.ttf"}},
    {"Liberation Sans",
     {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf",
      "LiberationSans-BoldItalic.ttf"}},
    {"Liberation Serif",
     {"LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf", "LiberationSerif-Italic.ttf",
      "LiberationSerif-BoldItalic.ttf"}},
    {"Liberation Mono",
     {"LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf", "LiberationMono-Italic.ttf",
      "LiberationMono-BoldItalic.ttf"}},
};

struct FamilyAlias {
    const char* family;
    // These names have to appear in kFamilies; one that does not is passed over.
    const char* installed[2];  // tried in order
};

// The desktop's stand-ins: the font configuration's metric-compatible aliases
// and generic names, and the Qt back end's own table for the classic families.
constexpr FamilyAlias kAliases[] = {
    {"Geneva", {"DejaVu Sans", "Liberation Sans"}},
    {"Helvetica", {"Liberation Sans", "DejaVu Sans"}},
    {"Helvetica Neue", {"Liberation Sans", "DejaVu Sans"}},
    {"Arial", {"Liberation Sans", "DejaVu Sans"}},
    {"Times", {"Liberation Serif", "DejaVu Serif"}},
    {"Times New Roman", {"Liberation Serif", "DejaVu Serif"}},
    {"Courier", {"Liberation Mono", "DejaVu Sans Mono"}},
    {"Courier New", {"Liberation Mono", "DejaVu Sans Mono"}},
    {"Sans", {"DejaVu Sans", "Liberation Sans"}},
    {"Sans Serif", {"DejaVu Sans", "Liberation Sans"}},
    {"SansSerif", {"DejaVu Sans", "Liberation Sans"}},
    {"sans-serif", {"DejaVu Sans", "Liberation Sans"}},
    {"Serif", {"DejaVu Serif", "Liberation Serif"}},
    {"Monospace", {"DejaVu Sans Mono", "Liberation Mono"}},
    {"Monospaced", {"DejaVu Sans Mono", "Liberation Mono"}},
    {"Mono", {"DejaVu Sans Mono", "Liberation Mono"}},
};

// Only the ASCII letters are folded, so the answer does not depend on the locale; other bytes have
// to match exactly.
bool sameIgnoringCase(const std::string& a, const char* b) {
    const std::size_t length = std::char_traits<char>::length(b);
    if (a.size() != length) return false;
    for (std::size_t i = 0; i < length; i++) {
        auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

// A font file's bytes and stb_truetype's view of them.
struct RasterTextFont::Face {
    // info points into these bytes, so they must not be resized or moved elsewhere once
    // stbtt_InitFont has run, and they live exactly as long as info does.
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
};

struct RasterTextFont::Glyph {
    // Rows count downwards from the baseline, so ink above it has a negative y; the right end of a
    // span is one past its last pixel.
    std::vector<GPixelSpan> spans;  // relative to the glyph's origin
    GPixelBox box{0, 0, 0, 0};      // around the spans
};

// One glyph of a laid-out text. The face is borrowed from the font, which owns it through mainFace
// or its fallbacks; a null face marks the entry that ends the text.
struct RasterTextFont::Placed {
    const Face* face;
    int glyph;
    int x;  // of the glyph's origin on the baseline
};

// What a shared, const font may still change. The mutex guards the glyphs; the fallbacks are
// filled in open() before another thread can get the font, and only read afterwards.
struct RasterTextFont::Cache {
    std::mutex mutex;
    // A glyph index means something only within its own face, so the face's address is part of the
    // key.
    std::map<std::pair<const Face*, int>, Glyph> glyphs;
    std::vector<std::shared_ptr<const Face>> fallbacks;  // the other families' faces
};

namespace {

// Guards folders, faces and fonts together. The three are allocated and never destroyed, so they
// can still be used while static objects are being torn down at exit.
std::mutex registryMutex;
std::vector<std::string>& folders = *new std::vector<std::string>{
    "/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/liberation"};
// Opened faces by file name, null where no folder has a readable file.
std::map<std::string, std::shared_ptr<const RasterTextFont::Face>>& faces =
    *new std::map<std::string, std::shared_ptr<const RasterTextFont::Face>>;
// Keyed by the resolved family name, the style and the pixel size.
std::map<std::tuple<std::string, int, int>, std::shared_ptr<const RasterTextFont>>& fonts =
    *new std::map<std::tuple<std::string, int, int>, std::shared_ptr<const RasterTextFont>>;

// Under registryMutex.
std::shared_ptr<const RasterTextFont::Face> faceOfFile(const std::string& file) {
    auto found = faces.find(file);
    if (found != faces.end()) return found->second;
    // Stays null when no folder yields a usable file.
    std::shared_ptr<RasterTextFont::Face> face;
    for (const std::string& folder : folders) {
        std::ifstream in(folder + "/" + file, std::ios::binary);
        if (!in) continue;
        auto loaded = std::make_shared<RasterTextFont::Face>();
        loaded->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // The bytes have to be complete by now, since stbtt_InitFont keeps a pointer into them.
        const int offset = stbtt_GetFontOffsetForIndex(loaded->bytes.data(), 0);
        if (offset < 0 || stbtt_InitFont(&loaded->info, loaded->bytes.data(), offset) == 0)
            continue;
        face = std::move(loaded);
        break;
    }
    // A null result is stored too, so a missing file is not searched for again until the folders
    // are set anew.
    faces[file] = face;
    return face;
}

const FamilyFiles* tableEntry(const std::string& family) {
    for (const FamilyFiles& entry : kFamilies) {
        if (sameIgnoringCase(family, entry.family)) return &entry;
    }
    return nullptr;
}

// Under registryMutex.
bool installed(const FamilyFiles& entry) {
    // The regular file alone decides, which is what lets faceOf() promise a face for an installed
    // family even when its bold or italic file is missing.
    return faceOfFile(entry.files[kRegular]) != nullptr;
}

// Under registryMutex: the style's face, else the family's regular one.
std::shared_ptr<const RasterTextFont::Face> faceOf(const FamilyFiles& entry, int style) {
    std::shared_ptr<const RasterTextFont::Face> face = faceOfFile(entry.files[style]);
    return face != nullptr ? face : faceOfFile(entry.files[kRegular]);
}

// Gives the table's own spelling, so tableEntry() finds the result again, or an empty string. A
// name in kFamilies is never passed on to the aliases, even when its files are missing. For
// example "arial" becomes "Liberation Sans", or "DejaVu Sans" where only that is installed.
std::string resolveLocked(const std::string& family) {
    if (const FamilyFiles* entry = tableEntry(family))
        return installed(*entry) ? entry->family : "";
    for (const FamilyAlias& alias : kAliases) {
        if (!sameIgnoringCase(family, alias.family)) continue;
        for (const char* target : alias.installed) {
            const FamilyFiles* entry = tableEntry(target);
            if (entry != nullptr && installed(*entry)) return entry->family;
        }
    }
    return "";
}

// A code point of UTF-8 at `*at`, which moves past it; a malformed byte is U+FFFD.
char32_t nextCodePoint(const std::string& text, std::size_t* at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(*at);
    // The top bits of the lead byte give the sequence's length: 0xC3 >> 5 is 6, so two bytes. A
    // stray continuation byte such as 0xA9 matches no pattern and gets 0.
    int length = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xE  ? 3
                 : (lead >> 3) == 0x1E ? 4
                                       : 0;
    // Checked before any continuation byte is read, so a sequence cut off by the end of the text
    // is not read past it.
    if (length == 0 || *at + static_cast<std::size_t>(length) > text.size()) {
        ++*at;
        return 0xFFFD;
    }
    // The mask drops the length bits. For C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 gives 0xE9,
    // which is é.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; i++) {
        const unsigned char next = byte(*at + static_cast<std::size_t>(i));
        // Only the lead byte is skipped, because the byte that broke the sequence may itself begin
        // a valid character.
        if ((next >> 6) != 0x2) {
            ++*at;
            return 0xFFFD;
        }
        code = (code << 6) | (next & 0x3F);
    }
    *at += static_cast<std::size_t>(length);
    constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms, surrogates and values beyond Unicode. C0 80 decodes to 0, below the
    // 0x80 that two bytes must reach; the whole sequence is already passed, so it yields one
    // U+FFFD.
    if (code < kShortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0xFFFD;
    }
    return code;
}

}  // namespace

void setRasterFontFolders(const std::vector<std::string>& newFolders) {
    std::lock_guard<std::mutex> lock(registryMutex);
    folders = newFolders;
    // Both maps hold results from the old folders, including the files not found there. Fonts
    // already handed out live on through their shared pointers.
    faces.clear();
    fonts.clear();
}

std::vector<std::string> rasterFontFolders() {
    std::lock_guard<std::mutex> lock(registryMutex);
    return folders;
}

std::string resolveRasterFontFamily(const std::string& family) {
    std::lock_guard<std::mutex> lock(registryMutex);
    return resolveLocked(family);
}

std::string rasterSystemFontFamily() {
    std::lock_guard<std::mutex> lock(registryMutex);
    for (const FamilyFiles& entry : kFamilies) {
        if (installed(entry)) return entry.family;
    }
    return "";
}

// Returns null only when no family of the table is installed. The cache is keyed by the resolved
// name, so "Arial" and the family it resolves to share one font at the same size and style.
std::shared_ptr<const RasterTextFont> RasterTextFont::open(const GFontChoice& choice) {
    const int pixelSize = choice.pixelSize > 0 ? choice.pixelSize : kDefaultPixelSize;
    const int style = (choice.bold ? kBold : kRegular) | (choice.italic ? kItalic : kRegular);
    std::lock_guard<std::mutex> lock(registryMutex);
    std::string family = resolveLocked(choice.family);
    if (family.empty()) {
        // Whatever the machine has, as the desktop falls back to its default family.
        for (const FamilyFiles& entry : kFamilies) {
            if (installed(entry)) {
                family = entry.family;
                break;
            }
        }
        if (family.empty()) return nullptr;
    }
    const auto key = std::make_tuple(family, style, pixelSize);
    auto found = fonts.find(key);
    if (found != fonts.end()) return found->second;
    if (fonts.size() >= kMaxKeptFonts) fonts.clear();  // canvases keep the fonts they hold
    // Safe to dereference, since family is by now always a name taken from the table.
    const FamilyFiles& entry = *tableEntry(family);
    auto font = std::make_shared<RasterTextFont>(faceOf(entry, style), pixelSize);
    for (const FamilyFiles& other : kFamilies) {
        // Comparing addresses works because tableEntry() returns a pointer into kFamilies itself.
        if (&other == &entry) continue;
        if (std::shared_ptr<const Face> fallback = faceOf(other, style))
            font->cache->fallbacks.push_back(std::move(fallback));
    }
    fonts[key] = font;
    return font;
}

// The face must not be null, which open() ensures by choosing an installed family.
RasterTextFont::RasterTextFont(std::shared_ptr<const Face> face, int pixelSize)
    : mainFace(std::move(face)), size(pixelSize), cache(std::make_unique<Cache>()) {
    const stbtt_fontinfo& info = mainFace->info;
    // Maps font units to pixels: at size 12 with 2048 units to the em, an advance of 1229 units
    // becomes about 7.2 pixels.
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(size));
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    const unsigned char* hhea = info.data + info.hhea;
    // The font's tables are big-endian, so the value is put together byte by byte.
    const int widest = (hhea[10] << 8) | hhea[11];  // advanceWidthMax
    metrics.ascent = static_cast<int>(std::lround(static_cast<float>(ascent) * scale));
    // stb_truetype gives the descent as negative below the baseline; the metrics hold it as a
    // positive distance.
    metrics.descent = static_cast<int>(std::lround(static_cast<float>(-descent) * scale));
    metrics.leading = static_cast<int>(std::lround(static_cast<float>(lineGap) * scale));
    metrics.widMax = static_cast<int>(std::lround(static_cast<float>(widest) * scale));
}

// Defined here, where Cache is a complete type, as deleting it through its unique_ptr requires.
RasterTextFont::~RasterTextFont() = default;

// Advances are kept in fractions of a pixel, as the desktop lays text out;
// each glyph stands at the whole pixel nearest its place.
std::vector<RasterTextFont::Placed> RasterTextFont::layOut(const std::string& text) const {
    // Always ends with an entry without a face, so the result is never empty and its last x is the
    // width of the text.
    std::vector<Placed> placed;
    double pen = 0;
    const Face* previousFace = nullptr;
    int previousGlyph = 0;
    for (std::size_t at = 0; at < text.size();) {
        const char32_t code = nextCodePoint(text, &at);
        if (code == '\t') {
            // Moves to the next stop strictly to the right: 85 goes to 160, and so does exactly
            // 80.
            pen = (std::floor(pen / kTabStop) + 1) * kTabStop;
            previousFace = nullptr;
            continue;
        }
        if (code == '\n' || code == '\r') continue;  // line breaks take no room on one line
        const Face* face = mainFace.get();
        // Index 0 is the font's missing-glyph shape. The first fallback that has the character
        // wins; if none does, the main face's glyph 0 is placed.
        int glyphIndex = stbtt_FindGlyphIndex(&face->info, static_cast<int>(code));
        for (std::size_t i = 0; glyphIndex == 0 && i < cache->fallbacks.size(); i++) {
            const int other =
                stbtt_FindGlyphIndex(&cache->fallbacks[i]->info, static_cast<int>(code));
            if (other != 0) {
                face = cache->fallbacks[i].get();
                glyphIndex = other;
            }
        }
        // Taken per glyph, since a fallback face may divide its em into a different number of
        // units.
        const double scale = stbtt_ScaleForMappingEmToPixels(&face->info, static_cast<float>(size));
        // Kerning pairs exist only within one face, so none applies at the start, after a tab or
        // where the face changes.
        if (face == previousFace)
            pen += stbtt_GetGlyphKernAdvance(&face->info, previousGlyph, glyphIndex) * scale;
        // Only the placement is rounded while pen keeps its fraction, so errors do not add up:
        // advances of 7.2 put glyphs at 0, 7, 14 and 22.
        placed.push_back({face, glyphIndex, static_cast<int>(std::lround(pen))});
        int advance = 0;
        int bearing = 0;
        stbtt_GetGlyphHMetrics(&face->info, glyphIndex, &advance, &bearing);
        pen += advance * scale;
        previousFace = face;
        previousGlyph = glyphIndex;
    }
    placed.push_back({nullptr, 0, static_cast<int>(std::lround(pen))});  // the end of the text
    return placed;
}

// The returned reference points into the cache, and a later call may empty it; callers finish with
// one glyph before asking for the next.
const RasterTextFont::Glyph& RasterTextFont::glyph(const Face& face, int glyphIndex) const {
    // Under cache->mutex.
    const auto key = std::make_pair(&face, glyphIndex);
    auto found = cache->glyphs.find(key);
    if (found != cache->glyphs.end()) return found->second;
    if (cache->glyphs.size() >= kMaxKeptGlyphs) cache->glyphs.clear();
    // Remains empty for a space or an oversized glyph, and is cached like that, so the outline is
    // not measured again.
    Glyph made;
    const float scale = stbtt_ScaleForMappingEmToPixels(&face.info, static_cast<float>(size));
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    stbtt_GetGlyphBitmapBox(&face.info, glyphIndex, scale, scale, &x0, &y0, &x1, &y1);
    const int width = x1 - x0;
    const int height = y1 - y0;
    // Widened before multiplying, as the product of two large ints could overflow.
    if (width > 0 && height > 0 && static_cast<long long>(width) * height <= kMaxGlyphPixels) {
        std::vector<unsigned char> coverage(static_cast<std::size_t>(width) *
                                            static_cast<std::size_t>(height));
        stbtt_MakeGlyphBitmap(&face.info, coverage.data(), width, height, width, scale, scale,
                              glyphIndex);
        bool any = false;
        for (int y = 0; y < height; y++) {
            const unsigned char* row = &coverage[static_cast<std::size_t>(y) * width];
            // Turns each run of inked pixels into one span. With x0 = 1, the row 0, 200, 255, 90,
            // 130 gives the spans 2 to 4 and 5 to 6.
            for (int x = 0; x < width;) {
                if (row[x] < kCoverageThreshold) {
                    x++;
                    continue;
                }
                const int start = x;
                while (x < width && row[x] >= kCoverageThreshold)
                    x++;
                made.spans.push_back({y0 + y, x0 + start, x0 + x});
                // Rows are visited from the top down, so the first span fixes the top and the
                // current row sets the bottom; only left and right need comparing.
                made.box = any ? GPixelBox{std::min(made.box.left, x0 + start), made.box.top,
                                           std::max(made.box.right, x0 + x), y0 + y + 1}
                               : GPixelBox{x0 + start, y0 + y, x0 + x, y0 + y + 1};
                any = true;
            }
        }
    }
    return cache->glyphs.emplace(key, std::move(made)).first->second;
}

int RasterTextFont::width(const std::string& text) const {
    if (text.empty()) return 0;
    std::lock_guard<std::mutex> lock(cache->mutex);
    // The end entry's x is the pen position after the last advance, so trailing spaces count.
    return layOut(text).back().x;
}

// Spans come glyph by glyph in text order, relative to the text's origin on the baseline; those of
// neighbouring glyphs may overlap.
std::vector<GPixelSpan> RasterTextFont::ink(const std::string& text) const {
    std::vector<GPixelSpan> spans;
    std::lock_guard<std::mutex> lock(cache->mutex);
    for (const Placed& at : layOut(text)) {
        if (at.face == nullptr) continue;
        for (const GPixelSpan& span : glyph(*at.face, at.glyph).spans)
            spans.push_back({span.y, span.left + at.x, span.right + at.x});
    }
    return spans;
}

// The box of the inked pixels alone, unlike width(), which adds up advances; all zeros when
// nothing is inked.
GPixelBox RasterTextFont::inkBox(const std::string& text) const {
    GPixelBox box{0, 0, 0, 0};
    bool any = false;
    std::lock_guard<std::mutex> lock(cache->mutex);
    for (const Placed& at : layOut(text)) {
        if (at.face == nullptr) continue;
        const Glyph& shape = glyph(*at.face, at.glyph);
        // A space has a zero box, which would otherwise stretch the result to its position and to
        // the baseline.
        if (shape.spans.empty()) continue;
        const GPixelBox moved{shape.box.left + at.x, shape.box.top, shape.box.right + at.x,
                              shape.box.bottom};
        // The first box is taken as it is, since joining it with the initial zeros would pull the
        // origin in.
        box = any ? GPixelBox{std::min(box.left, moved.left), std::min(box.top, moved.top),
                              std::max(box.right, moved.right), std::max(box.bottom, moved.bottom)}
                  : moved;
        any = true;
    }
    return box;
}

}  // namespace nuvik
