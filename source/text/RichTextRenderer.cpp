/*
 * Measures, converts and draws rich texts, mostly through one hidden control that the shared
 * instance keeps. The queries, setAlignment and draw call load first, because the control may
 * still hold another text; load skips the parsing when the RTF is the one it holds. withPlainText
 * builds a document of its own and leaves the control alone. draw maps the text box from the plan
 * to the device and lets the control paint there under a moved and turned cairo context.
 */
#include "text/RichTextRenderer.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <numbers>

#include "draw/drawingContext.h"
#include "foundation/Units.h"
#include "host/DrawDevice.h"
#include "text/RichText.h"
#include "text/TextBox.h"

namespace {

// A turn this close to half a turn is drawn just short of it.
constexpr double kHalfTurnBand = 0.005;
// Pi less 0.0016, about 0.09 degrees short. It lies inside the band itself, so adjusting an angle
// twice changes nothing more.
constexpr double kNearlyHalfTurn = 3.1399926535897933;

} // namespace

RichTextRenderer& RichTextRenderer::instance()
{
    static RichTextRenderer renderer;
    return renderer;
}

RichTextRenderer::RichTextRenderer() : mControl(host::acquireHiddenControl()) {}

void RichTextRenderer::load(const RichText& text)
{
    // The flag is needed because an empty mLoaded would otherwise match an empty RTF before
    // anything was loaded. The sizes are set even on a match, since equal RTF can come with
    // different exact sizes.
    if (mLoadedSomething && mLoaded == text.getRtf()) {
        mControl->setExactSizes(text.getSizes().entries());
        return;
    }
    if (!mControl->setRtf(text.getRtf())) {
        // Damaged formatting: the characters are shown as they stand.
        host::RichDocument plain;
        plain.fonts.push_back(host::RichFont{});
        plain.colors.push_back(std::nullopt);
        host::RichParagraph paragraph;
        const std::string characters = printableCharacters(text.getRtf());
        if (!characters.empty()) {
            paragraph.runs.push_back(host::RichRun{characters, host::RichCharFormat{}});
        }
        plain.paragraphs.push_back(std::move(paragraph));
        mControl->document() = std::move(plain);
    }
    mControl->setExactSizes(text.getSizes().entries());
    // Remembered after the fallback too, so damaged RTF is not parsed again at the next call.
    mLoaded = text.getRtf();
    mLoadedSomething = true;
}

std::string RichTextRenderer::plainText(const RichText& text)
{
    load(text);
    return mControl->getPlainText();
}

host::RichExtent RichTextRenderer::measure(const RichText& text, double widthInches)
{
    load(text);
    return mControl->getExtent(widthInches);
}

int32_t RichTextRenderer::alignmentOf(const RichText& text)
{
    load(text);
    const auto& paragraphs = mControl->document().paragraphs;
    if (paragraphs.empty()) {
        return 0;
    }
    const int32_t first = paragraphs.front().format.alignment;
    for (const auto& paragraph : paragraphs) {
        if (paragraph.format.alignment != first) {
            // Mixed paragraphs give the same 0 as a text without paragraphs.
            return 0;
        }
    }
    return first;
}

void RichTextRenderer::setAlignment(RichText& text, int32_t alignment)
{
    load(text);
    for (auto& paragraph : mControl->document().paragraphs) {
        paragraph.format.alignment = alignment;
    }
    text.setRtf(mControl->getRtf());
    // The control's document was changed in place. With the old RTF still in mLoaded, load would
    // take the changed document for the former text.
    mLoaded = text.getRtf();
}

RichText RichTextRenderer::withPlainText(const RichText& format, const std::string& plain)
{
    host::RichDocument document;
    std::string ignored;
    if (!host::readRtf(format.getRtf(), document, ignored) && !host::readRtf(TextBox::kDefaultRtf, document, ignored)) {
        return format;
    }
    host::RichParagraph first = document.paragraphs.empty() ? host::RichParagraph{} : document.paragraphs.front();
    // The first run sets the style for all the new text; a paragraph without runs lends that of
    // its mark.
    const host::RichCharFormat style = first.runs.empty() ? first.endFormat : first.runs.front().format;
    first.endFormat = style;
    first.runs.clear();
    document.paragraphs.clear();
    host::RichParagraph paragraph = first;
    std::string line;
    auto finish = [&]() {
        if (!line.empty()) {
            paragraph.runs.push_back(host::RichRun{line, style});
        }
        document.paragraphs.push_back(paragraph);
        paragraph = first;
        line.clear();
    };
    for (size_t i = 0; i < plain.size(); ++i) {
        const char c = plain[i];
        if (c == '\r' || c == '\n') {
            // A CR LF pair is one break, so "a\r\nb" gives two paragraphs.
            if (c == '\r' && i + 1 < plain.size() && plain[i + 1] == '\n') {
                ++i;
            }
            finish();
        } else {
            line.push_back(c);
        }
    }
    // Closes the last line, so a break at the very end leaves an empty paragraph and an empty text
    // still gives one.
    finish();
    RichText out(host::writeRtf(document));
    // The style's twips keep their exact inches only if the size map goes along.
    out.sizes() = format.getSizes();
    return out;
}

std::string RichTextRenderer::printableCharacters(const std::string& bytes)
{
    std::string characters;
    for (char c : bytes) {
        // The cast matters where char is signed: bytes from 0x80 up would be negative there and be
        // dropped.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') {
            characters.push_back(c);
        }
    }
    return characters;
}

double RichTextRenderer::drawingAngle(double angle)
{
    // Both directions end at the same positive angle: 3.14 and -3.1416 each become 3.13999.
    if (std::fabs(std::fabs(angle) - std::numbers::pi) <= kHalfTurnBand) {
        return kNearlyHalfTurn;
    }
    return angle;
}

void RichTextRenderer::draw(drawingContext& context, TextBox& box)
{
    host::Device* device = context.getHDC();
    if (device == nullptr || context.getDeviceResolutionX() < 1.0 || context.getDeviceResolutionY() < 1.0) {
        return;
    }
    const EmbeddedText& embedded = box.getEmbeddedText();
    const RichText& text = embedded.getDisplayText() != nullptr ? *embedded.getDisplayText() : embedded.getSourceText();
    const double k = embedded.getSourceTextInchPerLogicalInch();
    if (k == 0.0) {
        return;
    }
    load(text);
    if (mControl->getPlainText().empty()) {
        return;
    }
    const TextBox::TextRect rect = box.getTextRect();
    const Location2 p = context.planToDevice(rect.corner);
    const Location2 a = context.planToDevice(rect.corner + rect.across);
    const Location2 d = context.planToDevice(rect.corner + rect.down);
    const double ux = a.x - p.x;
    const double uy = a.y - p.y;
    const double vx = d.x - p.x;
    const double vy = d.y - p.y;
    // Device pixels per plan unit along the reading direction.
    const double pixelsPerUnit = std::hypot(ux, uy);
    // Written as a negation so that NaN is refused as well as zero.
    if (!(pixelsPerUnit > 0.0)) {
        return;
    }
    // With 96 pixels per plan unit and k = 2, a source inch takes 48 pixels. A box 3 units wide
    // then wraps at 6 source inches, 288 pixels, which is its width on the device.
    const double pixelsPerSourceInch = pixelsPerUnit / std::fabs(k);
    double originX = p.x;
    double originY = p.y;
    double angle = std::atan2(uy, ux);
    // The cross product is negative when the view mirrors. With across at (-96, 0) and down at (0,
    // 96) it is -9216: the origin moves to the box's left end and the angle becomes 0, so the
    // letters are not drawn reversed.
    if (ux * vy - uy * vx < 0.0) {
        // A mirroring view: the text reads from the other top corner back.
        originX += ux * rect.width;
        originY += uy * rect.width;
        angle = std::atan2(-uy, -ux);
    }
    angle = drawingAngle(angle);
    const double wrap = box.isAutoWidth() ? -1.0 : rect.width * std::fabs(k);
    // The layer's colour comes with the display copy; outputs that do not
    // show the screen's colours draw in the context's.
    std::optional<uint32_t> colour;
    if (!context.isPlainScreen()) {
        const rgbColor c = context.getColor();
        // Packed as 0xRRGGBB: red 255, green 128, blue 0 gives 0xFF8000.
        colour = (uint32_t(c.red) << 16) | (uint32_t(c.green) << 8) | c.blue;
    }
    // The box's corners bound what the text may paint.
    const std::array<Location2, 4> corners = box.getCorners();
    double x0 = 1e300;
    double y0 = 1e300;
    double x1 = -1e300;
    double y1 = -1e300;
    for (const Location2& corner : corners) {
        const Location2 q = context.planToDevice(corner);
        x0 = std::min(x0, q.x);
        y0 = std::min(y0, q.y);
        x1 = std::max(x1, q.x);
        y1 = std::max(y1, q.y);
    }
    constexpr double kLimit = 1e6;
    // Clamped before the conversion, because a double outside the range of int32_t has no defined
    // result.
    const host::DevRect bounds{int32_t(std::clamp(std::floor(x0), -kLimit, kLimit)),
                               int32_t(std::clamp(std::floor(y0), -kLimit, kLimit)),
                               int32_t(std::clamp(std::ceil(x1) + 1.0, -kLimit, kLimit)),
                               int32_t(std::clamp(std::ceil(y1) + 1.0, -kLimit, kLimit))};
    host::RichEditControl& control = *mControl;
    device->paintColored(bounds, [&](_cairo* cr) {
        // Moving before turning makes the text rotate about its own corner, not about the device's
        // origin.
        cairo_translate(cr, originX, originY);
        cairo_rotate(cr, angle);
        control.renderTo(cr, pixelsPerSourceInch, wrap, colour);
    });
}
