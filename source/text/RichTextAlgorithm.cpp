/*
 * Runs whole-text edits and queries on a document in a hidden control, where sizes are whole twips
 * while mSizes keeps the exact inches behind them. The constructor loads the copy, the methods
 * work on it in place, and getResult or, over a live edit, the destructor turns it back into RTF
 * with sizes. Scaling, pruning and height conversion pass the entries of mSizes to the control
 * again, so that both agree. The saved typing format exists only over a live edit; size scans and
 * scaling treat its size as part of the text.
 */
#include "text/RichTextAlgorithm.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "error/VixException.h"
#include "host/RichEditControl.h"
#include "text/FontMetrics.h"
#include "text/FontMetricsCache.h"
#include "text/fontObj.h"

namespace {

// The character formats the text's characters are drawn in: each run's,
// and the paragraph mark's of a paragraph without runs.
template <class Visit>
void eachCharFormat(host::RichDocument& document, Visit visit)
{
    for (host::RichParagraph& paragraph : document.paragraphs) {
        for (host::RichRun& run : paragraph.runs) {
            visit(run.format);
        }
        if (paragraph.runs.empty()) {
            visit(paragraph.endFormat);
        }
    }
}

// A negative line spacing holds an exact height in twips: -240 means 240 twips. Callers negate it
// before they ask the size map and negate the result again.
bool isExactHeight(const host::RichParaFormat& format)
{
    return format.lineSpacing < 0 && !format.lineMultiple;
}

// Code points of UTF-16 text; a lone surrogate is dropped.
std::vector<uint32_t> codePointsOf(const std::u16string& text)
{
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint32_t unit = text[i];
        // A high and a low surrogate join into one code point: D83D DE00 gives 0x10000 + (0x3D <<
        // 10) + 0x200 = 0x1F600. The extra step of i passes over the low half.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            out.push_back(0x10000 + ((unit - 0xD800) << 10) + (uint32_t(text[i + 1]) - 0xDC00));
            ++i;
        } else if (unit < 0xD800 || unit >= 0xE000) {
            out.push_back(unit);
        }
    }
    return out;
}

// One character of a text with its format; a paragraph end carries the
// format of its paragraph.
struct FlatCharacter {
    uint32_t code = 0;
    host::RichCharFormat format;
    bool paragraphEnd = false;
    host::RichParaFormat paragraph;
};

} // namespace

RichTextAlgorithm::RichTextAlgorithm(const RichText& text, RichTextLiveEdit* live)
    : mRichControl(host::acquireHiddenControl()), mLive(live)
{
    if (!mRichControl) {
        VIX_THROW(kVixInvalidTaggedPointer, "mRichControl.get()");
    }
    if (mLive != nullptr) {
        // The live edit's own text is loaded and the text argument ignored, so the delegating
        // constructor can pass an empty one. The selection is set after loading because its
        // positions count the loaded characters.
        load(mLive->getRichText());
        mSavedFormat = std::make_shared<TextRunInfo>(mLive->getSelectionInfo());
        mSavedSelection = mLive->getSelection();
        mRichControl->setSelection(mSavedSelection);
    } else {
        load(text);
    }
}

RichTextAlgorithm::RichTextAlgorithm(RichTextLiveEdit& live) : RichTextAlgorithm(RichText(), &live) {}

RichTextAlgorithm::~RichTextAlgorithm()
{
    if (mLive == nullptr) {
        return;
    }
    try {
        // The order matters: the selection counts characters of the new text, and the typing
        // format is applied to that selection, so the text goes first and the format last.
        RichText back(mRichControl->getRtf());
        back.sizes() = mSizes;
        mLive->setRichText(back);
        mLive->setSelection(mSavedSelection);
        if (mSavedFormat) {
            mLive->applyToSelection(*mSavedFormat);
        }
    } catch (...) {
        // A destructor does not throw; the live text stays as it was loaded.
    }
}

void RichTextAlgorithm::load(const RichText& text)
{
    mSizes = text.getSizes();
    // Unreadable RTF leaves a document with one font, one colour entry without a value and one
    // empty paragraph, so later code still finds a paragraph to work on.
    if (!mRichControl->setRtf(text.getRtf())) {
        host::RichDocument empty;
        empty.fonts.push_back(host::RichFont{});
        empty.colors.push_back(std::nullopt);
        empty.paragraphs.emplace_back();
        mRichControl->document() = std::move(empty);
    }
    mRichControl->setExactSizes(mSizes.entries());
}

RichText RichTextAlgorithm::getResult()
{
    // This changes the working copy itself, at the selection it has now. The sizes are copied out
    // only afterwards, since applyToRange works with mSizes too.
    if (mSavedFormat) {
        applyToRange(*mRichControl, mRichControl->getSelection(), *mSavedFormat, mSizes);
    }
    RichText result(mRichControl->getRtf());
    result.sizes() = mSizes;
    return result;
}

template <class Visit>
void RichTextAlgorithm::eachSize(Visit visit)
{
    eachCharFormat(mRichControl->document(), [&](host::RichCharFormat& format) {
        visit(mSizes.inchesForTwips(format.sizeTwips));
    });
}

std::pair<double, double> RichTextAlgorithm::getSizeRange()
{
    std::pair<double, double> range{-1.0, -1.0};
    auto extend = [&range](double s) {
        // The start value -1 marks an end not yet known, so the first size sets both ends and
        // later ones only widen them.
        range.first = range.first <= 0.0 ? s : std::min(range.first, s);
        range.second = range.second <= 0.0 ? s : std::max(range.second, s);
    };
    // Only runs count here. The mark of an empty paragraph has a size that scaleSizes changes, but
    // it does not influence the range.
    for (const host::RichParagraph& paragraph : mRichControl->document().paragraphs) {
        for (const host::RichRun& run : paragraph.runs) {
            extend(mSizes.inchesForTwips(run.format.sizeTwips));
        }
    }
    if (mSavedFormat && mSavedFormat->size) {
        extend(*mSavedFormat->size);
    }
    return range;
}

double RichTextAlgorithm::scaleFactorFor(double target)
{
    const auto [smallest, largest] = getSizeRange();
    if (std::min(smallest, largest) <= 0.0 || target == 0.0) {
        return 1.0;
    }
    const double mean = (smallest + largest) * 0.5;
    const double d = std::fabs(mean / target);
    // Leaves the text alone while mean / target lies between 0.8 and 1.2. Sizes of 0.25 and 0.5
    // inch have the mean 0.375; against a target of 1/6 that is 2.25, so the factor becomes about
    // 0.444.
    if (d - 1.0 < 0.2 && 1.0 - d < 0.2) {
        return 1.0;
    }
    return target / mean;
}

void RichTextAlgorithm::scaleSizes(double factor)
{
    host::RichDocument& document = mRichControl->document();
    eachCharFormat(document, [&](host::RichCharFormat& format) {
        // The product is taken from the exact inches, not the rounded twips, so rounding does not
        // add up over repeated scaling. A size of 1/6 inch, 240 twips, times 1.5 aims at 0.25
        // inch, about 360 twips.
        const int32_t twips = mSizes.twipsForInches(mSizes.inchesForTwips(format.sizeTwips) * factor);
        // A result of zero or less keeps the former size, so a very small factor cannot leave
        // characters without a height.
        if (twips > 0) {
            format.sizeTwips = twips;
        }
    });
    for (host::RichParagraph& paragraph : document.paragraphs) {
        if (isExactHeight(paragraph.format)) {
            // The sign is taken off for the conversion and put back after it: -240 is scaled as
            // 240, and at a factor of 1.5 about -360 is stored.
            const int32_t twips = mSizes.twipsForInches(mSizes.inchesForTwips(-paragraph.format.lineSpacing) * factor);
            if (twips > 0) {
                paragraph.format.lineSpacing = -twips;
            }
        }
    }
    // The typing format keeps its size in inches, so it is multiplied directly. Left out, newly
    // typed characters would no longer match the scaled text.
    if (mSavedFormat && mSavedFormat->size) {
        *mSavedFormat->size *= factor;
    }
    mRichControl->setExactSizes(mSizes.entries());
}

double RichTextAlgorithm::normalizeSizesTo(double target)
{
    const double factor = scaleFactorFor(target);
    // With a table the result is 1 whatever factor was found, which tells the caller that no size
    // changed.
    if (hasTable()) {
        return 1.0;
    }
    if (factor != 1.0) {
        scaleSizes(factor);
        pruneSizeMap();
    }
    return factor;
}

void RichTextAlgorithm::pruneSizeMap()
{
    // Collects the sizes of characters, exact line heights and the typing format. A user missing
    // from this set would lose its exact inches and keep only the rounded twips.
    std::set<double> used;
    eachSize([&used](double inches) { used.insert(inches); });
    for (const host::RichParagraph& paragraph : mRichControl->document().paragraphs) {
        if (isExactHeight(paragraph.format)) {
            used.insert(mSizes.inchesForTwips(-paragraph.format.lineSpacing));
        }
    }
    if (mSavedFormat && mSavedFormat->size) {
        used.insert(*mSavedFormat->size);
    }
    TextSizeMap kept;
    for (const auto& [twips, inches] : mSizes.entries()) {
        // The match is exact equality of doubles, so the inches collected above must come from
        // mSizes itself and not from a separate calculation.
        if (used.count(inches) != 0) {
            kept.set(inches, twips);
        }
    }
    mSizes = kept;
    mRichControl->setExactSizes(mSizes.entries());
}

bool RichTextAlgorithm::hasTable() const
{
    const auto& paragraphs = mRichControl->document().paragraphs;
    return std::any_of(paragraphs.begin(), paragraphs.end(),
                       [](const host::RichParagraph& p) { return p.format.inTable; });
}

// Multiplies the present sizes, so a second call on the same copy would apply the font scale
// twice. With a scale of 1.2, a size of 200 twips becomes about 240. Unlike scaleSizes, it leaves
// exact line heights and the typing format as they are.
void RichTextAlgorithm::convertToFontHeight()
{
    if (hasTable()) {
        return;
    }
    host::RichDocument& document = mRichControl->document();
    eachCharFormat(document, [&](host::RichCharFormat& format) {
        // A font index outside the document's table gets a default font, so the lookup cannot read
        // past the end.
        const host::RichFont face = format.font >= 0 && size_t(format.font) < document.fonts.size()
                                        ? document.fonts[size_t(format.font)]
                                        : host::RichFont{};
        const fontObj font(fallbackFontFace(face.face), format.bold, format.italic, format.underline, format.strike,
                           uint8_t(face.charset));
        const double scale = findTextMetrics(font).heightScale();
        const int32_t twips = mSizes.twipsForInches(mSizes.inchesForTwips(format.sizeTwips) * scale);
        if (twips > 0) {
            format.sizeTwips = twips;
        }
    });
    mRichControl->setExactSizes(mSizes.entries());
}

void RichTextAlgorithm::setAlignment(int32_t alignment)
{
    const int32_t value = alignment >= 1 && alignment <= 3 ? alignment : 0;
    for (host::RichParagraph& paragraph : mRichControl->document().paragraphs) {
        paragraph.format.alignment = value;
    }
}

std::optional<int32_t> RichTextAlgorithm::getAlignment()
{
    std::optional<int32_t> common;
    bool mixed = false;
    for (const host::RichParagraph& paragraph : mRichControl->document().paragraphs) {
        // Each paragraph is compared with the one before it, and one difference settles the
        // matter: alignments 0, 1, 0 count as mixed although first and last agree.
        if (common && *common != paragraph.format.alignment) {
            mixed = true;
        }
        common = paragraph.format.alignment;
    }
    if (!mixed && common) {
        return common;
    }
    // An empty selection reads the paragraph it stands in.
    std::pair<int64_t, int64_t> selection = mRichControl->getSelection();
    // A caret at 5 becomes the range 5 to 6, so there is a character to read. A negative end is
    // left alone, as it is no caret.
    if (selection.second >= 0 && selection.second <= selection.first) {
        selection.second = selection.first + 1;
    }
    const TextRunInfo there = getRangeInfo(*mRichControl, selection, mSizes);
    if (there.alignment && *there.alignment >= 0 && *there.alignment <= 3) {
        return there.alignment;
    }
    return std::nullopt;
}

void RichTextAlgorithm::setColour(const rgbColor& colour)
{
    // The record carries nothing but the colour, so fonts, sizes and the other attributes stay as
    // they are.
    TextRunInfo info;
    info.color = colour;
    overlayEachCharacter(info);
}

void RichTextAlgorithm::overlayEachCharacter(const TextRunInfo& info)
{
    // The end -1 stands for the end of the text.
    applyToRange(*mRichControl, {0, -1}, info, mSizes);
}

std::pair<int64_t, int64_t> RichTextAlgorithm::getFullRange()
{
    const std::pair<int64_t, int64_t> all{0, mRichControl->characterCount()};
    // Selecting the range is a lasting side effect: a later getResult applies the typing format to
    // whatever is selected then.
    mRichControl->setSelection(all);
    return all;
}

// Flattens the paragraphs into one list of characters, splices the new ones in and rebuilds
// paragraphs and runs, so a range may cross paragraph ends. In two paragraphs "A" and "B" the end
// between them is position 1; replacing {1, 2} by nothing joins them to "AB" with the last
// paragraph's format.
bool RichTextAlgorithm::replaceRange(std::pair<int64_t, int64_t> range, const std::u16string& text)
{
    mRichControl->setSelection(range);
    host::RichDocument& document = mRichControl->document();
    // The text as characters, paragraph ends counting one; the last
    // paragraph's end is not part of the text.
    std::vector<FlatCharacter> flat;
    for (size_t p = 0; p < document.paragraphs.size(); ++p) {
        const host::RichParagraph& paragraph = document.paragraphs[p];
        for (const host::RichRun& run : paragraph.runs) {
            for (uint32_t code : host::decodeUtf8(run.text)) {
                flat.push_back(FlatCharacter{code, run.format, false, {}});
            }
        }
        if (p + 1 < document.paragraphs.size()) {
            flat.push_back(FlatCharacter{'\r', paragraph.endFormat, true, paragraph.format});
        }
    }
    const auto size = int64_t(flat.size());
    // Clamping gives 0 <= from <= to <= size, which the erase below relies on. With five
    // characters, the range {3, 1} becomes an empty one at 3, a plain insertion.
    const int64_t from = std::clamp<int64_t>(range.first, 0, size);
    const int64_t to = range.second < 0 ? size : std::clamp<int64_t>(range.second, from, size);
    const std::vector<uint32_t> wanted = codePointsOf(text);
    std::vector<uint32_t> present;
    for (int64_t i = from; i < to; ++i) {
        present.push_back(flat[size_t(i)].code);
    }
    // Returns before the document is touched, though the control's selection has already moved to
    // the range.
    if (present == wanted) {
        return false;
    }
    // The new characters take the format of the first one replaced, or of
    // the one before the place.
    host::RichCharFormat format = document.paragraphs.empty() ? host::RichCharFormat{}
                                                              : document.paragraphs.front().endFormat;
    if (from < to) {
        format = flat[size_t(from)].format;
    } else if (from > 0) {
        format = flat[size_t(from - 1)].format;
    } else if (!flat.empty()) {
        format = flat.front().format;
    }
    host::RichParaFormat lastParagraph = document.paragraphs.empty() ? host::RichParaFormat{}
                                                                     : document.paragraphs.back().format;
    const host::RichCharFormat lastMark = document.paragraphs.empty() ? host::RichCharFormat{}
                                                                      : document.paragraphs.back().endFormat;
    std::vector<FlatCharacter> inserted;
    for (uint32_t code : wanted) {
        const bool end = code == '\r' || code == '\n';
        inserted.push_back(FlatCharacter{end ? uint32_t('\r') : code, format, end, {}});
    }
    // A new paragraph end takes the format of the paragraph it splits.
    host::RichParaFormat splitFormat = lastParagraph;
    // The first paragraph end at or after the place belongs to the paragraph being split; without
    // one the place lies in the last paragraph. The search must come before the erase, which may
    // remove that very end.
    for (int64_t i = from; i < size; ++i) {
        if (flat[size_t(i)].paragraphEnd) {
            splitFormat = flat[size_t(i)].paragraph;
            break;
        }
    }
    for (FlatCharacter& c : inserted) {
        c.paragraph = splitFormat;
    }
    flat.erase(flat.begin() + from, flat.begin() + to);
    flat.insert(flat.begin() + from, inserted.begin(), inserted.end());

    // Starts with one paragraph, and each paragraph end closes the current one and opens the next,
    // so n ends give n + 1 paragraphs and the document never becomes empty.
    std::vector<host::RichParagraph> paragraphs(1);
    for (const FlatCharacter& c : flat) {
        host::RichParagraph& current = paragraphs.back();
        if (c.paragraphEnd) {
            current.format = c.paragraph;
            current.endFormat = c.format;
            paragraphs.emplace_back();
            continue;
        }
        std::string piece;
        host::appendCode(piece, c.code);
        // Neighbours with equal formats share a run; otherwise the rebuilt text would have one run
        // for each character.
        if (!current.runs.empty() && current.runs.back().format == c.format) {
            current.runs.back().text += piece;
        } else {
            current.runs.push_back(host::RichRun{piece, c.format});
        }
    }
    // The last paragraph's end is not in the list, so the loop cannot set its format; the values
    // saved before the change are put back here.
    paragraphs.back().format = lastParagraph;
    paragraphs.back().endFormat = lastMark;
    document.paragraphs = std::move(paragraphs);
    // The caret lands behind the new text: four characters in place of {2, 5} put it at 6.
    const auto end = from + int64_t(inserted.size());
    mRichControl->setSelection({end, end});
    return true;
}

std::pair<int64_t, int64_t> RichTextAlgorithm::findFirstOf(const std::u16string& characters) const
{
    // Paragraph ends count one character, as the selection counts them.
    const std::vector<uint32_t> text = host::decodeUtf8(mRichControl->getPlainText());
    std::pair<int64_t, int64_t> found{-1, -1};
    for (char16_t unit : characters) {
        const auto at = std::find(text.begin(), text.end(), uint32_t(unit));
        if (at == text.end()) {
            continue;
        }
        const int64_t start = at - text.begin();
        // Keeps the smallest position over the whole set: in "abcb" the set "cb" finds c at 2,
        // then b at 1, and gives (1, 2).
        if (found.first < 0 || start < found.first) {
            found = {start, start + 1};
        }
    }
    return found;
}

TextRunInfo commonFormatOf(const std::vector<RichText>& texts)
{
    std::set<TextRunInfo> formats;
    for (const RichText& text : texts) {
        // Made without a live edit, so its end writes nothing back.
        RichTextAlgorithm copy(text);
        host::RichEditControl& control = copy.control();
        TextSizeMap sizes = text.getSizes();
        // Run by run: the characters of a run share its format.
        int64_t position = 0;
        for (const host::RichParagraph& paragraph : control.document().paragraphs) {
            for (const host::RichRun& run : paragraph.runs) {
                const auto length = int64_t(host::decodeUtf8(run.text).size());
                // A run without characters shows nothing, so its format must not narrow the common
                // one.
                if (length > 0) {
                    formats.insert(getRangeInfo(control, {position, position + length}, sizes));
                }
                position += length;
            }
            // Counts the paragraph end: after the runs "ab" and "c" at 0 to 2 and 2 to 3, the next
            // paragraph starts at 4.
            ++position;
        }
    }
    if (formats.empty()) {
        return TextRunInfo{};
    }
    TextRunInfo common = *formats.begin();
    for (const TextRunInfo& format : formats) {
        common.intersectWith(format);
    }
    return common;
}
