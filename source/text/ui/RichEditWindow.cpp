#include "text/ui/RichEditWindow.h"

#include <algorithm>
#include <cmath>

#include <wx/richtext/richtextbuffer.h>

namespace {

// The editor holds half points where a font has points: drawn at half
// scale they show at their size.
constexpr double kHalfPointScale = 0.5;
// A twip is a twentieth of a point. Text of 240 twips, 12 points, gets a font size of 24 in the
// control and shows as 12 at half scale.
constexpr int32_t kTwipsPerHalfPoint = 10;
const char kLineBreak = '\v';

// Unknown codes become left, matching the default of editorAlignmentOf, its inverse.
wxTextAttrAlignment wxAlignment(int32_t alignment)
{
    switch (alignment) {
    case 1:
        return wxTEXT_ALIGNMENT_CENTRE;
    case 2:
        return wxTEXT_ALIGNMENT_RIGHT;
    case 3:
        return wxTEXT_ALIGNMENT_JUSTIFIED;
    default:
        return wxTEXT_ALIGNMENT_LEFT;
    }
}

int32_t editorAlignmentOf(wxTextAttrAlignment alignment)
{
    switch (alignment) {
    case wxTEXT_ALIGNMENT_CENTRE:
        return 1;
    case wxTEXT_ALIGNMENT_RIGHT:
        return 2;
    case wxTEXT_ALIGNMENT_JUSTIFIED:
        return 3;
    default:
        return 0;
    }
}

wxRichTextAttr characterAttributes(const host::RichCharFormat& format,
                                   const std::vector<host::RichFont>& fonts,
                                   const std::vector<std::optional<host::RichColor>>& colors)
{
    wxRichTextAttr attr;
    // An index outside the table falls back to a default font entry.
    const host::RichFont face =
        format.font >= 0 && size_t(format.font) < fonts.size() ? fonts[size_t(format.font)] : host::RichFont{};
    attr.SetFontFaceName(wxString::FromUTF8(fallbackFontFace(face.face)));
    // The division drops remainders, so 245 twips become 24 and read back as 240. The minimum of 1
    // keeps tiny sizes from becoming 0.
    attr.SetFontPointSize(std::max(1, format.sizeTwips / kTwipsPerHalfPoint));
    attr.SetFontWeight(format.bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    attr.SetFontStyle(format.italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
    attr.SetFontUnderlined(format.underline);
    // The flags name the effects this attribute decides. Flag set with effect 0 turns
    // strikethrough off explicitly; without the flag the effect would be left open.
    attr.SetTextEffectFlags(wxTEXT_ATTR_EFFECT_STRIKETHROUGH);
    attr.SetTextEffects(format.strike ? wxTEXT_ATTR_EFFECT_STRIKETHROUGH : 0);
    wxColour colour(0, 0, 0);
    // Index 0, an index past the table and an empty slot all give black.
    if (format.color > 0 && size_t(format.color) < colors.size() && colors[size_t(format.color)]) {
        const host::RichColor& c = *colors[size_t(format.color)];
        colour = wxColour(c.red, c.green, c.blue);
    }
    attr.SetTextColour(colour);
    return attr;
}

wxRichTextAttr paragraphAttributes(const host::RichParaFormat& format)
{
    wxRichTextAttr attr;
    attr.SetAlignment(wxAlignment(format.alignment));
    // Multiples of single spacing show as such; exact heights as single.
    int spacing = wxTEXT_ATTR_LINE_SPACING_NORMAL;
    if (format.lineMultiple && format.lineSpacing > 0) {
        // The control counts line spacing in tenths of a line, and 240 here is single: 240 gives
        // 10, 360 gives 15 and 480 gives 20. The limits hold the display between one and three
        // lines; the document's own value is kept in mParagraphFormats.
        spacing = std::clamp(int(std::lround(format.lineSpacing / 24.0)), 10, 30);
    }
    attr.SetLineSpacing(spacing);
    return attr;
}

// Returns the index of the face, appending it when absent, so the caller's table can grow.
int32_t indexOfFont(std::vector<host::RichFont>& fonts, const std::string& face)
{
    for (size_t i = 0; i < fonts.size(); ++i) {
        if (fonts[i].face == face) {
            return int32_t(i);
        }
    }
    fonts.push_back(host::RichFont{face, "fswiss", 0});
    return int32_t(fonts.size() - 1);
}

// Black and invalid colours map to index 0, the slot characterAttributes reads as black.
int32_t indexOfColour(std::vector<std::optional<host::RichColor>>& colors, const wxColour& colour)
{
    if (!colour.IsOk() || (colour.Red() == 0 && colour.Green() == 0 && colour.Blue() == 0)) {
        return 0;
    }
    const host::RichColor wanted{colour.Red(), colour.Green(), colour.Blue()};
    for (size_t i = 1; i < colors.size(); ++i) {
        if (colors[i] && *colors[i] == wanted) {
            return int32_t(i);
        }
    }
    // Slot 0 must exist before a real colour is added, or that colour would get index 0 and read
    // as black.
    if (colors.empty()) {
        colors.push_back(std::nullopt);
    }
    colors.push_back(wanted);
    return int32_t(colors.size() - 1);
}

// The reverse of characterAttributes. An attribute the style does not set leaves the default of
// RichCharFormat for font, size and colour, and false for the four switches. The returned indices
// belong to the tables passed in, which may have grown.
host::RichCharFormat charFormatOfAttributes(const wxRichTextAttr& attr, std::vector<host::RichFont>& fonts,
                              std::vector<std::optional<host::RichColor>>& colors)
{
    host::RichCharFormat format;
    if (attr.HasFontFaceName()) {
        format.font = indexOfFont(fonts, attr.GetFontFaceName().utf8_string());
    }
    if (attr.HasFontPointSize()) {
        format.sizeTwips = std::max(1, attr.GetFontSize()) * kTwipsPerHalfPoint;
    }
    format.bold = attr.HasFontWeight() && attr.GetFontWeight() >= wxFONTWEIGHT_BOLD;
    format.italic = attr.HasFontItalic() && attr.GetFontStyle() != wxFONTSTYLE_NORMAL;
    format.underline = attr.HasFontUnderlined() && attr.GetFontUnderlined();
    format.strike = attr.HasTextEffects() && (attr.GetTextEffects() & wxTEXT_ATTR_EFFECT_STRIKETHROUGH) != 0;
    if (attr.HasTextColour()) {
        format.color = indexOfColour(colors, attr.GetTextColour());
    }
    return format;
}

// The character attributes of a record that carries them, for typing.
wxRichTextAttr typingAttributes(const TextRunInfo& info, TextSizeMap& sizes)
{
    wxRichTextAttr attr;
    // Unset fields are left out of the attribute, so applying it over another style keeps that
    // style's values.
    if (info.bold) {
        attr.SetFontWeight(*info.bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    }
    if (info.italic) {
        attr.SetFontStyle(*info.italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
    }
    if (info.underline) {
        attr.SetFontUnderlined(*info.underline);
    }
    if (info.strikeout) {
        attr.SetTextEffectFlags(wxTEXT_ATTR_EFFECT_STRIKETHROUGH);
        attr.SetTextEffects(*info.strikeout ? wxTEXT_ATTR_EFFECT_STRIKETHROUGH : 0);
    }
    if (info.faceName) {
        attr.SetFontFaceName(wxString::FromUTF8(fallbackFontFace(*info.faceName)));
    }
    if (info.size) {
        const int32_t twips = sizes.twipsForInches(*info.size);
        // A size that converts to zero or less is dropped, and the typing size stays as it was.
        if (twips > 0) {
            attr.SetFontPointSize(std::max(1, twips / kTwipsPerHalfPoint));
        }
    }
    if (info.color) {
        attr.SetTextColour(wxColour(info.color->red, info.color->green, info.color->blue));
    }
    return attr;
}

} // namespace

RichEditWindow::RichEditWindow(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                               long style)
    : wxRichTextCtrl(parent, id, wxEmptyString, position, size, style | wxRE_MULTILINE | wxWANTS_CHARS)
{
    SetScale(kHalfPointScale);
    host::RichDocument empty;
    empty.fonts.push_back(host::RichFont{});
    empty.colors.push_back(std::nullopt);
    empty.paragraphs.emplace_back();
    // Loading a one-paragraph document gives the tables and paragraph formats their first entries
    // before other methods use them.
    loadDocument(empty);
}

void RichEditWindow::setZoom(double factor)
{
    mZoom = host::RichEditControl::nearestZoom(factor);
    // The zoom is a fraction: 3 over 2 gives a ratio of 1.5 and a scale of 0.75. A zero
    // denominator or a ratio that is not positive counts as 1.
    const double ratio = mZoom.second != 0 ? double(mZoom.first) / mZoom.second : 1.0;
    SetScale(kHalfPointScale * (ratio > 0.0 ? ratio : 1.0), true);
}

host::RichDocument RichEditWindow::toDocument() const
{
    host::RichDocument document;
    // Starting from the loaded tables keeps their indices; faces and colours new to the text are
    // appended to the copies in this document.
    document.fonts = mFonts;
    document.colors = mColors;
    if (document.colors.empty()) {
        document.colors.push_back(std::nullopt);
    }
    const wxRichTextParagraphLayoutBox& buffer = const_cast<RichEditWindow*>(this)->GetBuffer();
    size_t index = 0;
    for (wxRichTextObjectList::compatibility_iterator node = buffer.GetChildren().GetFirst(); node;
         node = node->GetNext(), ++index) {
        const auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        if (paragraph == nullptr) {
            continue;
        }
        host::RichParagraph out;
        // Formats are matched by paragraph index, and paragraphs beyond the stored list take the
        // last entry. With two formats loaded and three paragraphs now, the third uses the second
        // format.
        if (index < mParagraphFormats.size()) {
            out.format = mParagraphFormats[index];
        } else if (!mParagraphFormats.empty()) {
            out.format = mParagraphFormats.back();
        }
        const wxRichTextAttr& own = paragraph->GetAttributes();
        // Alignment is the one paragraph property read back from the control. The rest comes from
        // the stored format, since the control shows spacing in reduced form.
        out.format.alignment = own.HasAlignment() ? editorAlignmentOf(own.GetAlignment()) : 0;
        out.endFormat = charFormatOfAttributes(paragraph->GetCombinedAttributes(), document.fonts, document.colors);
        for (wxRichTextObjectList::compatibility_iterator child = paragraph->GetChildren().GetFirst(); child;
             child = child->GetNext()) {
            const auto* piece = wxDynamicCast(child->GetData(), wxRichTextPlainText);
            if (piece == nullptr) {
                continue;
            }
            const host::RichCharFormat format =
                charFormatOfAttributes(paragraph->GetCombinedAttributes(piece->GetAttributes()), document.fonts, document.colors);
            std::string text = piece->GetText().utf8_string();
            // An empty piece has no text for a run, but its format is what an empty paragraph has
            // to keep, so it becomes the end format.
            if (text.empty()) {
                out.endFormat = format;
                continue;
            }
            std::replace(text.begin(), text.end(), char(wxRichTextLineBreakChar), kLineBreak);
            // Neighbouring pieces of equal format are joined into one run, so pieces the control
            // splits do not pile up as separate runs.
            if (!out.runs.empty() && out.runs.back().format == format) {
                out.runs.back().text += text;
            } else {
                out.runs.push_back(host::RichRun{text, format});
            }
        }
        document.paragraphs.push_back(std::move(out));
    }
    // The document leaves with at least one paragraph and one font, whatever the control held.
    if (document.paragraphs.empty()) {
        document.paragraphs.emplace_back();
    }
    if (document.fonts.empty()) {
        document.fonts.push_back(host::RichFont{});
    }
    return document;
}

void RichEditWindow::loadDocument(const host::RichDocument& document)
{
    mLoading = true;
    Freeze();
    // The filling steps below stay out of the undo history; EndSuppressUndo must match this call.
    BeginSuppressUndo();
    Clear();
    mFonts = document.fonts;
    mColors = document.colors;
    mParagraphFormats.clear();
    std::vector<std::pair<long, const host::RichParaFormat*>> starts;
    long position = 0;
    bool first = true;
    std::optional<wxRichTextAttr> typing;
    for (const host::RichParagraph& paragraph : document.paragraphs) {
        // The cleared control already has one paragraph, so breaks go between paragraphs and not
        // before the first. Each break takes one position.
        if (!first) {
            Newline();
            ++position;
        }
        first = false;
        // Keeps a pointer into the caller's document, which stays unchanged until the formats are
        // applied below.
        starts.emplace_back(position, &paragraph.format);
        mParagraphFormats.push_back(paragraph.format);
        if (paragraph.runs.empty()) {
            const wxRichTextAttr mark = characterAttributes(paragraph.endFormat, mFonts, mColors);
            SetDefaultStyle(mark);
            // The first format met, from a run or from an empty paragraph's end format, becomes
            // the typing format.
            if (!typing) {
                typing = mark;
            }
        }
        for (const host::RichRun& run : paragraph.runs) {
            const wxRichTextAttr attr = characterAttributes(run.format, mFonts, mColors);
            if (!typing) {
                typing = attr;
            }
            BeginStyle(attr);
            size_t from = 0;
            // Splits the run at line breaks. For "a\vb" it writes a, a break and b, advancing the
            // position by 3. Allowing from to equal the size lets a run ending in a break finish
            // with an empty piece.
            while (from <= run.text.size()) {
                const size_t at = run.text.find(kLineBreak, from);
                const std::string piece = run.text.substr(from, at == std::string::npos ? std::string::npos : at - from);
                if (!piece.empty()) {
                    const wxString text = wxString::FromUTF8(piece);
                    WriteText(text);
                    // Counts the length of the converted string, not UTF-8 bytes, so the recorded
                    // starts match the control's positions.
                    position += long(text.length());
                }
                if (at == std::string::npos) {
                    break;
                }
                LineBreak();
                ++position;
                from = at + 1;
            }
            EndStyle();
        }
    }
    // Done after all text is in, using the recorded starts. A one-position range is enough to
    // address a paragraph, and the flag confines the change to paragraph attributes.
    for (const auto& [start, format] : starts) {
        SetStyleEx(wxRichTextRange(start, start), paragraphAttributes(*format),
                   wxRICHTEXT_SETSTYLE_PARAGRAPHS_ONLY);
    }
    if (typing) {
        // Characters typed anywhere take the text's format, never the
        // editor's own font.
        wxRichTextAttr basic = GetBasicStyle();
        // Lays the typing format over the basic style, so attributes it does not set survive.
        basic.Apply(*typing);
        SetBasicStyle(basic);
        SetDefaultStyle(*typing);
    }
    EndSuppressUndo();
    // Loading ends with the caret at the start; a caller that wants the old selection must restore
    // it afterwards.
    SetInsertionPoint(0);
    Thaw();
    mLoading = false;
}

RichText RichEditWindow::getRichText()
{
    RichText text(host::writeRtf(toDocument()));
    // The size map travels with the text, because the RTF alone does not include it.
    text.sizes() = mSizes;
    return text;
}

void RichEditWindow::setRichText(const RichText& text)
{
    host::RichDocument document;
    std::string error;
    // Text that cannot be read as RTF is shown as one empty paragraph; the error message is not
    // passed on.
    if (!host::readRtf(text.getRtf(), document, error)) {
        document = host::RichDocument{};
        document.fonts.push_back(host::RichFont{});
        document.colors.push_back(std::nullopt);
        document.paragraphs.emplace_back();
    }
    mSizes = text.getSizes();
    loadDocument(document);
}

std::pair<int64_t, int64_t> RichEditWindow::getSelection() const
{
    long from = 0;
    long to = 0;
    wxRichTextCtrl::GetSelection(&from, &to);
    // Without a selection both ends are the caret position, which is how callers recognise a
    // caret. Otherwise the smaller position comes first.
    if (from < 0 || to < 0 || from == to) {
        const long at = GetInsertionPoint();
        return {at, at};
    }
    return {std::min(from, to), std::max(from, to)};
}

void RichEditWindow::setSelection(std::pair<int64_t, int64_t> selection)
{
    const long last = GetLastPosition();
    const long from = long(std::clamp<int64_t>(selection.first, 0, last));
    // A negative end means the end of the text, so {0, -1} selects everything. Other values are
    // clamped to the text.
    const long to = selection.second < 0 ? last : long(std::clamp<int64_t>(selection.second, 0, last));
    if (from == to) {
        SelectNone();
        SetInsertionPoint(from);
        return;
    }
    SetSelection(from, to);
}

TextRunInfo RichEditWindow::getSelectionInfo()
{
    host::RichEditControl copy;
    copy.document() = toDocument();
    std::pair<int64_t, int64_t> range = getSelection();
    const bool caret = range.first == range.second;
    if (caret) {
        // The typing point: the character before it, or the one after at
        // the start of a paragraph.
        const long at = long(range.first);
        wxRichTextParagraph* paragraph = GetBuffer().GetParagraphAtPosition(at);
        const bool paragraphStart = paragraph == nullptr || paragraph->GetRange().GetStart() == at;
        // A caret at 5 inside a paragraph starting at 0 reads the character 4 to 5; at 0 it reads
        // 0 to 1.
        range = paragraphStart ? std::pair<int64_t, int64_t>(at, at + 1) : std::pair<int64_t, int64_t>(at - 1, at);
    }
    TextRunInfo info = getRangeInfo(copy, range, mSizes);
    if (caret) {
        // What the next typed character takes.
        host::RichDocument scratch = copy.document();
        const host::RichCharFormat typed = charFormatOfAttributes(GetDefaultStyle(), scratch.fonts, scratch.colors);
        const wxRichTextAttr& style = GetDefaultStyle();
        // Attributes the default style sets override what the neighbouring character gave; the
        // others keep the neighbour's value.
        if (style.HasFontWeight()) {
            info.bold = typed.bold;
        }
        if (style.HasFontItalic()) {
            info.italic = typed.italic;
        }
        if (style.HasFontUnderlined()) {
            info.underline = typed.underline;
        }
        if (style.HasTextEffects()) {
            info.strikeout = typed.strike;
        }
        if (style.HasFontPointSize()) {
            info.size = mSizes.inchesForTwips(typed.sizeTwips);
        }
        if (style.HasFontFaceName()) {
            info.faceName = style.GetFontFaceName().utf8_string();
        }
        if (style.HasTextColour()) {
            const wxColour c = style.GetTextColour();
            info.color = rgbColor(c.Red(), c.Green(), c.Blue());
        }
    }
    return info;
}

void RichEditWindow::applyToSelection(const TextRunInfo& info)
{
    const std::pair<int64_t, int64_t> selection = getSelection();
    host::RichEditControl copy;
    copy.document() = toDocument();
    if (selection.first != selection.second) {
        // The change is made on a document copy and the control is then refilled from it. That
        // moves the caret to 0, so the selection is set again.
        applyToRange(copy, selection, info, mSizes);
        loadDocument(copy.document());
        setSelection(selection);
        return;
    }
    // At the typing point the paragraph takes the paragraph attributes and
    // the next typed characters the character attributes.
    TextRunInfo paragraphPart;
    paragraphPart.alignment = info.alignment;
    paragraphPart.lineSpacing = info.lineSpacing;
    paragraphPart.exactLineSpacing = info.exactLineSpacing;
    paragraphPart.numbering = info.numbering;
    paragraphPart.numberingStart = info.numberingStart;
    paragraphPart.numberingStyle = info.numberingStyle;
    if (paragraphPart.alignment || paragraphPart.lineSpacing || paragraphPart.numbering ||
        paragraphPart.numberingStart) {
        // One position from the caret is enough to reach its paragraph.
        applyToRange(copy, {selection.first, selection.first + 1}, paragraphPart, mSizes);
        // loadDocument replaces the default style with the text's first format, so the current
        // typing style is saved and put back.
        const wxRichTextAttr typing = GetDefaultStyle();
        loadDocument(copy.document());
        SetDefaultStyle(typing);
        setSelection(selection);
    }
    wxRichTextAttr typing = GetDefaultStyle();
    // Attributes missing from the record keep their current typing values.
    typing.Apply(typingAttributes(info, mSizes));
    SetDefaultStyle(typing);
}

void RichEditWindow::replaceSelectionWith(const std::string& text)
{
    const std::pair<int64_t, int64_t> selection = getSelection();
    // The selected text is removed first, since WriteText inserts at the caret. With no selection
    // this is a plain insertion.
    if (selection.first != selection.second) {
        DeleteSelection();
    }
    WriteText(wxString::FromUTF8(text));
}
