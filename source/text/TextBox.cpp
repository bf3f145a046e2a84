/*
 * Lays out, draws, edits and stores a box of formatted text. The box is an axis running down its
 * middle, a width and four margins. The text exists as a source, which edits and the stream use,
 * and as a display copy, which prepare builds with macros expanded, sizes converted and colour
 * set. A change to source, scale or margins drops the copy, and the next draw builds it again.
 * fitToText resizes the box round a fixed anchor and also drops the copy, so it has to run before
 * prepare. UprightScope turns the box level while it is drawn or snapped to.
 */
#include "text/TextBox.h"

#include <limits>
#include <optional>

#include "text/RichTextAlgorithm.h"

#include <cmath>
#include <numbers>

#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "cad/Line.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "edit/SnapQuery.h"
#include "edit/edit.h"
#include "model/DrawOrder.h"
#include "shell/TovelView.h"
#include "draw/drawingContext.h"
#include "foundation/LengthFormatting.h"
#include "foundation/devTrans.h"
#include "foundation/transform.h"
#include "model/RelativeReference.h"
#include "model/layerSet.h"
#include "model/layerSpec.h"
#include "foundation/Units.h"
#include "host/RichEditControl.h"
#include "text/KeywordInserter.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "model/LayerID.h"
#include "text/RichTextRenderer.h"

// RTF counts \fs in half points, so this is 6-point type. The string is also the frame into which
// readTextPart puts the characters of a damaged text.
const char* const TextBox::kDefaultRtf =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial;}}"
    "{\\colortbl ;\\red0\\green0\\blue0;}\\viewkind4\\uc1\\pard\\cf1\\f0\\fs12\\par}";

namespace {

constexpr uint32_t kNewBoxFlags =
    TextBox::kAutoHeight | TextBox::kAutoWidth | TextBox::kCadStyleFontSizing | TextBox::kLayerColorText;

double inch()
{
    return gUnitsPerInch;
}

} // namespace

// --- The embedded text --------------------------------------------------------

EmbeddedText::EmbeddedText(const EmbeddedText& other)
    : mSourceText(other.mSourceText), mSourceTextInchPerLogicalInch(other.mSourceTextInchPerLogicalInch),
      mDisplayText(other.mDisplayText ? std::make_unique<RichText>(*other.mDisplayText) : nullptr),
      mLayoutScale(other.mLayoutScale)
{
}

// The display copy has a single owner, so it is cloned and not shared; otherwise preparing one box
// would change what the other draws.
EmbeddedText& EmbeddedText::operator=(const EmbeddedText& other)
{
    if (this != &other) {
        mSourceText = other.mSourceText;
        mSourceTextInchPerLogicalInch = other.mSourceTextInchPerLogicalInch;
        mDisplayText = other.mDisplayText ? std::make_unique<RichText>(*other.mDisplayText) : nullptr;
        mLayoutScale = other.mLayoutScale;
    }
    return *this;
}

void EmbeddedText::setSourceText(const RichText& text)
{
    mSourceText = text;
    invalidate();
}

void EmbeddedText::setSourceTextInchPerLogicalInch(double scale)
{
    // A zero or non-finite scale is ignored and the former one stays, because measureText divides
    // by it.
    if (scale != 0.0 && std::isfinite(scale)) {
        mSourceTextInchPerLogicalInch = scale;
        invalidate();
    }
}

// Returns the cached copy while the colour is the same and no macro was expanded. Once a macro has
// been expanded, mNeedsPrepare stays set and each call builds the copy anew, since the value
// behind the macro may have changed without notice. The reference holds only until the next
// prepare or invalidate.
const RichText& EmbeddedText::prepare(const KeywordInserter* inserter, const std::optional<rgbColor>& colourOverride,
                                      bool cadSizing)
{
    if (mDisplayText && !mNeedsPrepare && colourOverride == mColorOverride) {
        return *mDisplayText;
    }
    RichText display = mSourceText;
    mNeedsPrepare = false;
    // Text without a percent sign cannot hold a macro, so the hidden control is not acquired for
    // it.
    if (inserter != nullptr && mSourceText.getRtf().find('%') != std::string::npos) {
        const std::shared_ptr<host::RichEditControl> control = host::acquireHiddenControl();
        if (control->setRtf(mSourceText.getRtf())) {
            // The sizes belong to the text just loaded, so they follow setRtf. RTF itself counts
            // only whole half points.
            control->setExactSizes(mSourceText.getSizes().entries());
            if (inserter->expandInRichEdit(*control)) {
                display.setRtf(control->getRtf());
                mNeedsPrepare = true;
            }
        }
    }
    // These passes run after the expansion, so that inserted values get the same size treatment
    // and colour as the text around them.
    if ((colourOverride || cadSizing) && !RichTextRenderer::instance().plainText(display).empty()) {
        RichTextAlgorithm passes(display);
        if (cadSizing) {
            passes.convertToFontHeight();
        }
        if (colourOverride) {
            passes.setColour(*colourOverride);
        }
        display = passes.getResult();
    }
    mDisplayText = std::make_unique<RichText>(std::move(display));
    // Kept for the comparison at the top of the next call; a different colour then forces a new
    // copy.
    mColorOverride = colourOverride;
    mLayoutScale = mSourceTextInchPerLogicalInch;
    return *mDisplayText;
}

void EmbeddedText::invalidate()
{
    mDisplayText.reset();
    mColorOverride.reset();
    mLayoutScale = 1.0;
}

// --- Construction ----------------------------------------------------------------

TextBox::TextBox()
{
    // Pattern 0 is the state setFillDisplayed(false) sets, so a new box shows no fill although it
    // has a fill colour.
    fillStyle fill = getFill();
    fill.setPattern(0);
    fill.setColor(byLayerColor(rgbColor(255, 255, 255), false));
    setFill(fill);
    mWidth = 48.0 * inch();
    setAxis(pvector(getAxis().getStart(), Vector2(getAxis().getVector().dx, getAxis().getVector().dy, 48.0 * inch())));
    mFlags = kNewBoxFlags;
    mMargins.fill(inch());
}

TextBox::TextBox(Document*)
{
    mEmbeddedText.setSourceText(RichText(kDefaultRtf));
    setAxis(pvector(Location2(0.0, 0.0), Vector2(0.0, -1.0, 48.0 * inch())));
    mWidth = 48.0 * inch();
    // The scale is source inches per plan unit. At 1 / (72 inches), a source inch, or 72 points,
    // covers 72 plan inches, so one point of type stands for one plan inch and the 6-point default
    // is nominally 6 inches high.
    mEmbeddedText.setSourceTextInchPerLogicalInch(1.0 / (72.0 * inch()));
    mFlags = kNewBoxFlags;
    mMargins.fill(inch());
}

TextBox::TextBox(const TextBox& other)
    : BoxInterface(other), mEmbeddedText(other.mEmbeddedText), mMargins(other.mMargins), mFlags(other.mFlags),
      mAddArrow(other.mAddArrow)
{
}

TextBox::~TextBox() = default;

void TextBox::copyFrom(const TextBox& other)
{
    if (this == &other) {
        return;
    }
    BoxInterface::operator=(other);
    mEmbeddedText = other.mEmbeddedText;
    mFlags = other.mFlags;
    mMargins = other.mMargins;
    mAddArrow = other.mAddArrow;
}

// The caller owns the box returned. A null document leaves the sizes the constructor set.
TextBox* createDefaultTextBox(Document* document)
{
    auto* box = new TextBox(document);
    if (document != nullptr) {
        box->applyDocumentDefaults(*document);
    }
    return box;
}

void TextBox::applyDocumentDefaults(const Document& document)
{
    // Only a layout changes the sizes. There a source inch covers 1.5 plan inches, so 6-point
    // type, 1/12 of a source inch, comes to 0.125 inch.
    if (!document.isLayout()) {
        return;
    }
    mEmbeddedText.setSourceTextInchPerLogicalInch((2.0 / 3.0) / inch());
    mMargins.fill(inch() / 16.0);
    mWidth = 2.0 * inch();
    const Vector2& d = getAxis().getVector();
    setAxis(pvector(getAxis().getStart(), Vector2(d.dx, d.dy, 2.0 * inch())));
}

// --- Members -------------------------------------------------------------------------

void TextBox::setCadStyleFontSizing(bool on)
{
    if (on != isCadStyleFontSizing()) {
        setFlag(kCadStyleFontSizing, on);
        mEmbeddedText.invalidate();
    }
}

double TextBox::getMargin(int index) const
{
    return index >= 0 && index < 4 ? mMargins[size_t(index)] : 0.0;
}

int TextBox::setMargin(int index, double value)
{
    // The order is left, right, top, bottom, as getTextRect reads them. An index outside 0 to 3
    // changes nothing and is still returned.
    if (index >= 0 && index < 4) {
        mMargins[size_t(index)] = value;
        mEmbeddedText.invalidate();
    }
    return index;
}

void TextBox::setFillDisplayed(bool on)
{
    fillStyle fill = getFill();
    fill.setPattern(on ? 1 : 0);
    setFill(fill);
}

bool TextBox::isEmpty() const
{
    return RichTextRenderer::instance().plainText(mEmbeddedText.getSourceText()).empty();
}

int32_t TextBox::getAlignment() const
{
    return RichTextRenderer::instance().alignmentOf(mEmbeddedText.getSourceText());
}

void TextBox::setAlignment(int32_t alignment)
{
    // 4 leaves the text as it is; another value outside 1 to 3 becomes 0. getAnchorPoint depends
    // on these numbers: 2 holds the right end of the text, 1 and 3 its middle, the rest its left
    // end.
    if (alignment == 4) {
        return;
    }
    RichText text = mEmbeddedText.getSourceText();
    RichTextRenderer::instance().setAlignment(text, alignment >= 1 && alignment <= 3 ? alignment : 0);
    mEmbeddedText.setSourceText(text);
}

void TextBox::getTypeLayerId(LayerID& id) const
{
    id = LayerID(kTypeLayer);
}

bool TextBox::isEquivalentTo(const lobject& other) const
{
    // Only the source text and the border count; two boxes of different size, margins or fill can
    // be equivalent.
    const auto* box = dynamic_cast<const TextBox*>(&other);
    return box != nullptr && box->mEmbeddedText.getSourceText().getRtf() == mEmbeddedText.getSourceText().getRtf() &&
           box->isBorderDisplayed() == isBorderDisplayed();
}

// --- Layout ----------------------------------------------------------------------------

TextBox::TextRect TextBox::getTextRect() const
{
    const pvector& axis = getAxis();
    const Vector2& v = axis.getVector();
    // The axis runs down the text; reading runs across it, turned +90 degrees.
    const double downX = v.dx;
    const double downY = v.dy;
    // For an axis pointing down, (0, -1), this gives (1, 0), so the text reads towards positive x.
    const double acrossX = -downY;
    const double acrossY = downX;
    const double height = v.length;
    const double width = getWidth();
    const Location2 start = axis.getStart();
    TextRect rect;
    rect.across = Vector2(acrossX, acrossY, 1.0);
    rect.down = Vector2(downX, downY, 1.0);
    double left = mMargins[0];
    double right = mMargins[1];
    double top = mMargins[2];
    double bottom = mMargins[3];
    // Margins that do not fit give the whole box to the text.
    if (left + right > width) {
        left = right = 0.0;
    }
    if (top + bottom > height) {
        top = bottom = 0.0;
    }
    // The axis starts at the middle of the top edge, so the left side is half a width back from
    // it: width 48 with a left margin of 1 gives -23.
    const double x0 = -width / 2.0 + left;
    rect.corner = Location2(start.x + acrossX * x0 + downX * top, start.y + acrossY * x0 + downY * top);
    rect.width = width - left - right;
    rect.height = height - top - bottom;
    return rect;
}

// Returns width and height in plan units. The wrap width is multiplied by the scale to reach
// source inches, and the result is divided by it again. A wrap width of zero or less measures the
// text unwrapped.
std::pair<double, double> TextBox::measureText(double wrapWidth) const
{
    const double k = mEmbeddedText.getSourceTextInchPerLogicalInch();
    // The text as drawn when it is prepared (its macros expanded), else as
    // written.
    const RichText* display = mEmbeddedText.getDisplayText();
    // Declared out here because display may point into it until the measuring below is done.
    std::optional<RichText> sized;
    if (display == nullptr && isCadStyleFontSizing() &&
        !RichTextRenderer::instance().plainText(mEmbeddedText.getSourceText()).empty()) {
        // Not prepared yet: drawing will size each run to its font's full
        // height, so the text is measured at those sizes, else a box fitted
        // now is too small for what it then draws.
        RichTextAlgorithm heights(mEmbeddedText.getSourceText());
        heights.convertToFontHeight();
        sized = heights.getResult();
        display = &*sized;
    }
    const host::RichExtent extent = RichTextRenderer::instance().measure(
        display != nullptr ? *display : mEmbeddedText.getSourceText(), wrapWidth > 0.0 ? wrapWidth * k : -1.0);
    // Source inches to plan units.
    return {extent.right / k, extent.bottom / k};
}

// The point on the top edge of the text that fitToText holds in place, so that right-aligned text
// grows to the left and centred text to both sides.
Location2 TextBox::getAnchorPoint() const
{
    const TextRect rect = getTextRect();
    double along = 0.0;
    switch (getAlignment()) {
    case 2:
        along = rect.width;
        break;
    case 1:
    case 3:
        along = rect.width / 2.0;
        break;
    default:
        break;
    }
    return Location2(rect.corner.x + rect.across.dx * along, rect.corner.y + rect.across.dy * along);
}

// Width comes before height, because the height depends on where the lines wrap in the new width.
// A measured size of zero is ignored, so empty text does not collapse the box. Forcing overrides
// both automatic flags.
void TextBox::fitToText(bool forced)
{
    const Location2 before = getAnchorPoint();
    bool changed = false;
    if (forced || isAutoWidth()) {
        const double width = measureText(-1.0).first;
        if (width > 0.0) {
            mWidth = width + mMargins[0] + mMargins[1];
            changed = true;
        }
    }
    if (forced || isAutoHeight()) {
        const double height = measureText(getTextRect().width).second;
        if (height > 0.0) {
            const Vector2& d = getAxis().getVector();
            setAxis(pvector(getAxis().getStart(), Vector2(d.dx, d.dy, height + mMargins[2] + mMargins[3])));
            changed = true;
        }
    }
    if (changed) {
        const Location2 after = getAnchorPoint();
        // Width grows evenly on both sides of the axis. Right-aligned text going from 10 to 14
        // units wide pushes its anchor out by 2, and the box is moved back by 2.
        if (after.x != before.x || after.y != before.y) {
            BoxInterface::moveBy(Vector2(before.x - after.x, before.y - after.y));
        }
        mEmbeddedText.invalidate();
    }
}

// --- Edits -----------------------------------------------------------------------------

void TextBox::scale(const Location2& centre, double sx, double sy)
{
    BoxInterface::scale(centre, sx, sy);
    if (sx != 0.0) {
        // Dividing the scale enlarges the text: with sx = 2 a scale of 0.5 becomes 0.25, and a
        // source inch covers 4 units where it covered 2. The text follows sx alone, while sy
        // reaches only the box.
        mEmbeddedText.setSourceTextInchPerLogicalInch(mEmbeddedText.getSourceTextInchPerLogicalInch() / sx);
        for (double& margin : mMargins) {
            margin *= sx;
        }
        mEmbeddedText.invalidate();
    }
}

void TextBox::resizeSide(int side, double size)
{
    // A size set by hand ends the automatic one in that direction, or the next fitToText would
    // undo it.
    if (side == 0 || side == 1) {
        setAutoWidth(false);
    } else if (side == 2 || side == 3) {
        setAutoHeight(false);
    }
    BoxInterface::resizeSide(side, size);
    if (side == 2 || side == 3) {
        // Never shorter than the text.
        const double needed = measureText(getTextRect().width).second + mMargins[2] + mMargins[3];
        if (needed > getLength()) {
            // The missing height is added through side 3, whichever of the two sides was moved.
            BoxInterface::resizeSide(3, needed);
        }
    }
    mEmbeddedText.invalidate();
}

int32_t TextBox::offsetEdge(int32_t edge, double distance, edit* context)
{
    int32_t result = 0;
    {
        // Optional, so that the box is turned only when there is a view. The surrounding block
        // ends the scope before fitToText, which then works on the box's own axis.
        std::optional<UprightScope> upright;
        if (context != nullptr) {
            upright.emplace(*this, context->getView().getTransform());
        }
        result = BoxInterface::offsetEdge(edge, distance, context);
    }
    fitToText();
    return result;
}

void TextBox::offsetOutline(double distance)
{
    BoxInterface::offsetOutline(distance);
    // The box now has a size of its own, which an automatic fit would overwrite.
    if (distance != 0.0) {
        setAutoWidth(false);
        setAutoHeight(false);
    }
    mEmbeddedText.invalidate();
}

int TextBox::getDrawOrderGroup() const
{
    if (getExclusiveMarkA()) {
        return 1;
    }
    return getExclusiveMarkB() ? draw_order::kLastGroup : 12;
}

void TextBox::addDimensionPoints(dimenLine& line, TovelView& view)
{
    // Display option 79: bit 15 of the third word.
    constexpr uint32_t kTextBoxPointsOption = 1u << 15;
    const basePlan* shown = view.getBasePlanPtr();
    if (shown == nullptr || !shown->isObjectShown(*this) || (view.getDisplayOptions()[2] & kTextBoxPointsOption) == 0) {
        return;
    }
    BoxInterface::addDimensionPoints(line, view);
}

void TextBox::update()
{
    mEmbeddedText.invalidate();
    BoxInterface::update();
}

// --- Drawing ---------------------------------------------------------------------------

void TextBox::drawObject(drawingContext& context)
{
    // Shared by all text boxes: while one is being drawn, a drawObject call reached from inside
    // that drawing returns at once.
    static int depth = 0;
    if (depth > 0) {
        return;
    }
    ++depth;
    if (context.isPrinting() || context.isMetafileExport()) {
        // Output devices get a copy prepared for them.
        mEmbeddedText.invalidate();
    }
    {
        // Turned before fill, border and text, so that all three are drawn at the same angle.
        const UprightScope upright(*this, context.getTransform());
        if (isFillDisplayed()) {
            drawFill(context);
        }
        if (isBorderDisplayed()) {
            drawOutline(context, false);
        }
        // In single colour mode the fill and border are drawn but the text is left out.
        if (!context.isSingleColorMode()) {
            const KeywordInserter inserter(&context, getBasePlanPtr(), getPosition());
            const RichText* before = mEmbeddedText.getDisplayText();
            // Copied as a string, because prepare may destroy the text that before points to.
            const std::string previous = before != nullptr ? before->getRtf() : std::string();
            const RichText& prepared = mEmbeddedText.prepare(&inserter, getColorOverride(context), isCadStyleFontSizing());
            // Expanded macros that changed the text: the box follows what
            // is drawn, then the text is prepared for the new box.
            if (mEmbeddedText.needsPrepare() && prepared.getRtf() != previous && (isAutoWidth() || isAutoHeight())) {
                fitToText();
                // fitToText has dropped the display copy, so prepared no longer refers to a live
                // object and must not be read from here on. This call builds the copy for the new
                // box.
                mEmbeddedText.prepare(&inserter, getColorOverride(context), isCadStyleFontSizing());
            }
            context.drawRichText(*this);
        }
    }
    --depth;
}

void TextBox::drawSelected(drawingContext& context, int16_t)
{
    // The border shows for this drawing alone; the whole flag word is put back afterwards.
    const uint32_t flags = mFlags;
    mFlags |= kDisplayBorder;
    drawObject(context);
    mFlags = flags;
}

// --- Stream ------------------------------------------------------------------------------

baseIOStream& TextBox::write(baseIOStream& stream)
{
    // The order has to match read and readTextPart: the box, the source text, the flags, the scale
    // and the margins. The display copy is not stored.
    BoxInterface::write(stream);
    mEmbeddedText.getSourceText().write(stream);
    for (int k = 0; k < 4; ++k) {
        // Lowest byte first: flags of 0x0102 go out as 02, 01, 00, 00.
        stream.writeUInt8(uint8_t(mFlags >> (8 * k)));
    }
    stream.writeDouble(mEmbeddedText.getSourceTextInchPerLogicalInch());
    for (double margin : mMargins) {
        stream.writeDouble(margin);
    }
    return stream;
}

baseIOStream& TextBox::read(baseIOStream& stream)
{
    // Earlier builds of this program stored the record without data.
    if (stream.hasRecordLength() && stream.bytesLeftInRecord() == 0) {
        return stream;
    }
    BoxInterface::read(stream);
    readTextPart(stream);
    return stream;
}

void TextBox::readTextPart(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    RichText text;
    text.read(stream);
    uint32_t flags = 0;
    for (int k = 0; k < 4; ++k) {
        flags |= uint32_t(stream.readUInt8()) << (8 * k);
    }
    double scale = stream.readDouble();
    // A twip is 1/1440 inch, so a stored 20 becomes 1/72.
    if (v < kVersionRichTextSizes) {
        // Older files kept the scale per twip.
        scale /= 1440.0;
    }
    std::array<double, 4> margins;
    margins.fill(inch());
    // Records from before this version end without margins, and the one-inch values filled in
    // above stand.
    if (v >= kVersionTextBoxMargins) {
        for (double& margin : margins) {
            margin = stream.readDouble();
        }
    }
    host::RichDocument document;
    std::string problem;
    // The parse only tests whether the text can be read; its document is not used further.
    if (!text.getRtf().empty() && !host::readRtf(text.getRtf(), document, problem)) {
        // Damaged formatting: the box keeps its characters as plain text.
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kDamagedRichText, nullptr, problem,
                                    MessageValues{problem});
        text = RichTextRenderer::withPlainText(RichText(kDefaultRtf), RichTextRenderer::printableCharacters(text.getRtf()));
    }
    mEmbeddedText.setSourceText(text);
    // A stored scale of zero is refused by the setter, and the box keeps the scale it had.
    mEmbeddedText.setSourceTextInchPerLogicalInch(scale);
    mFlags = flags;
    mMargins = margins;
}

// Sizes are compared as they stand in the plan: 12 at a scale of 0.5 and 6 at 0.25 are both 24.
// Text with mixed sizes, or with none above zero, has no uniform size, and the answer is then
// false.
bool TextBox::hasSameUniformTextSize(const TextBox& other) const
{
    auto uniformSize = [](const TextBox& box) -> std::optional<double> {
        RichTextAlgorithm algorithm(box.getEmbeddedText().getSourceText());
        const auto [smallest, largest] = algorithm.getSizeRange();
        if (smallest <= 0.0 || smallest != largest) {
            return std::nullopt;
        }
        return smallest / box.getEmbeddedText().getSourceTextInchPerLogicalInch();
    };
    const std::optional<double> mine = uniformSize(*this);
    const std::optional<double> theirs = uniformSize(other);
    return mine && theirs && std::fabs(*mine - *theirs) <= 10000.0 * std::numeric_limits<double>::epsilon();
}

// --- Colour, view and numbers ---------------------------------------------------------

std::optional<rgbColor> TextBox::getColorOverride(const drawingContext& context) const
{
    // A view without colours takes precedence over the layer colour. No value means that the text
    // keeps the colours written in it, which is also the outcome when the layer is not in the set.
    if (context.isColorOffView()) {
        return context.getColor();
    }
    if (!isLayerColorText()) {
        return std::nullopt;
    }
    const LayerID layer = getEffectiveLayerId();
    const std::shared_ptr<const layerSet> layers = context.getLayerSetConst();
    if (!layers || !layers->contains(layer)) {
        return std::nullopt;
    }
    return layers->getLayerConst(layer)->getColor();
}

void TextBox::fitToView(const drawingContext* context)
{
    // Set before the tests, so that without a context, or with a scale of zero, the box is left
    // with an axis of length 1 at the origin.
    setAxis(pvector(Location2(0.0, 0.0), Vector2(0.0, -1.0, 1.0)));
    if (context == nullptr) {
        return;
    }
    const double s = context->getTransform().getScaleX();
    if (s == 0.0) {
        return;
    }
    const ContextRect& visible = context->getVisibleRect();
    // The box takes 85 percent of the visible area: 1000 device units at a scale of 2 give 0.85 /
    // 2 * 1000 = 425.
    mWidth = std::fabs(0.85 / s * (visible.right - visible.left));
    const double length = 0.85 / s * (visible.bottom - visible.top);
    // A negative length turns the axis round, as for every box.
    setAxis(pvector(Location2(0.0, 0.0), Vector2(0.0, length < 0.0 ? 1.0 : -1.0, std::fabs(length))));
    // The axis was placed at the origin, so the box still has to be moved to the middle of the
    // visible area.
    const Location2 centre = context->deviceToPlan(
        Location2((visible.left + visible.right) / 2.0, (visible.top + visible.bottom) / 2.0));
    const Location2 at = getPosition();
    BoxInterface::moveBy(Vector2(centre.x - at.x, centre.y - at.y));
    mEmbeddedText.invalidate();
}

void TextBox::replaceFirstNumber(double length)
{
    RichTextAlgorithm algorithm(mEmbeddedText.getSourceText());
    // The replacement runs from the first digit or sign to the end of the text, so words after the
    // number go too: in "Length 12 long" only "Length " is kept. Text without any of these
    // characters is left unchanged.
    const int64_t first = algorithm.findFirstOf(u"-+0123456789").first;
    if (first < 0) {
        return;
    }
    const std::pair<int64_t, int64_t> whole = algorithm.getFullRange();
    const std::string formatted = formatDisplayLength(length);
    const std::u16string replacement(formatted.begin(), formatted.end());
    if (!algorithm.replaceRange({first, whole.second}, replacement)) {
        return;
    }
    mEmbeddedText.setSourceText(algorithm.getResult());
    if (isAutoWidth() || isAutoHeight()) {
        fitToText();
    }
}

TextBox::UprightScope::UprightScope(TextBox& box, const devTrans& view) : mBox(box)
{
    if (!box.staysLevel()) {
        return;
    }
    double angle = view.getTransform().getRotation();
    // Below this angle mAngle stays 0, which tells the destructor that there is nothing to turn
    // back.
    if (std::fabs(angle) < 1.1920929e-7) {
        return;
    }
    // A mirrored view reverses the sense of rotation, so the angle changes sign with it.
    if (view.getScaleX() < 0.0) {
        angle = -angle;
    }
    mAngle = angle;
    ::transform turn;
    turn.setRotationAbout(box.getPosition(), std::cos(angle), std::sin(angle));
    mBox.setAxis(turn.mapSegment(box.getAxis()));
}

TextBox::UprightScope::~UprightScope()
{
    if (mAngle == 0.0) {
        return;
    }
    ::transform back;
    // The turn is undone by a counter-rotation and not by restoring a saved axis, so changes made
    // to the box within the scope survive it.
    back.setRotationAbout(mBox.getPosition(), std::cos(-mAngle), std::sin(-mAngle));
    mBox.setAxis(back.mapSegment(mBox.getAxis()));
}

// --- Registration and snapping -----------------------------------------------------------

void TextBox::registerWithDocument(basePlan* plan, bool skip)
{
    if (skip) {
        return;
    }
    // The fit comes first: the arrow's length depends on mWidth, and the display copy made further
    // down would be dropped by it.
    fitToText();
    if (mAddArrow && plan != nullptr) {
        // Cleared before the line is made, so that registering the box again adds no second arrow.
        mAddArrow = false;
        double arrowSize = 5.0 * inch();
        if (const genPlanInfo* info = plan->getGenInfo()) {
            const int16_t sixteenths = info->getArrowDefaults().size;
            if (sixteenths > 0) {
                arrowSize = sixteenths * inch() / 16.0;
            }
        }
        // A box 48 inches wide with the 5-inch arrow size compares 24 with 25 and gets a line of
        // 25 inches.
        createArrowLine(*this, *plan, std::max(mWidth / 2.0, 5.0 * arrowSize));
    }
    const KeywordInserter inserter(nullptr, plan, getPosition());
    mEmbeddedText.prepare(&inserter, mEmbeddedText.getColorOverride(), isCadStyleFontSizing());
    BoxInterface::registerWithDocument(plan, false);
}

bool TextBox::getSnapGeometry(int32_t kind, const Location2& point, double tolerance, SnapExtensionList& extensions,
                              Location2& result) const
{
    if (BoxInterface::getSnapGeometry(kind, point, tolerance, extensions, result)) {
        return true;
    }
    // Kinds 0 and 7 take the ends of the text's right and bottom edges, 17 the nearest point on
    // one of those edges.
    if (kind != 0 && kind != 7 && kind != 17) {
        return false;
    }
    const auto [w, h] = measureText(-1.0);
    const Vector2& d = getAxis().getVector();
    const Vector2 down(d.dx, d.dy, 1.0);
    const Vector2 across(-d.dy, d.dx, 1.0);
    const Location2 start = getAxis().getStart();
    const Location2 topLeft(start.x - across.dx * mWidth / 2.0, start.y - across.dy * mWidth / 2.0);
    auto step = [](const Location2& from, const Vector2& unit, double distance) {
        return Location2(from.x + unit.dx * distance, from.y + unit.dy * distance);
    };
    // The text's right edge runs down from w along the top, its bottom edge
    // across from h down the left side.
    const pvector right(step(topLeft, across, w), Vector2(down.dx * (h < 0 ? -1 : 1), down.dy * (h < 0 ? -1 : 1),
                                                          std::fabs(h)));
    // A negative extent turns the direction round, so that the length given to the segment is not
    // negative.
    const pvector bottom(step(topLeft, down, h), Vector2(across.dx * (w < 0 ? -1 : 1),
                                                         across.dy * (w < 0 ? -1 : 1), std::fabs(w)));
    // Writes the result only on success. A distance equal to the tolerance does not count.
    auto accept = [&](const Location2& candidate) {
        if (point.distanceTo(candidate) < tolerance) {
            result = candidate;
            return true;
        }
        return false;
    };
    if (kind == 0 || kind == 7) {
        // The first point within the tolerance wins, even if a later one is nearer.
        for (const Location2& corner : {right.getStart(), right.getEndPoint(ENDV), bottom.getStart(),
                                        bottom.getEndPoint(ENDV)}) {
            if (accept(corner)) {
                return true;
            }
        }
        return false;
    }
    // The cross product with a unit direction is the distance to the endless line through the
    // edge.
    auto lineDistance = [&point](const pvector& edge) {
        const Vector2& v = edge.getVector();
        const Location2 s = edge.getStart();
        return std::fabs((point.x - s.x) * v.dy - (point.y - s.y) * v.dx);
    };
    const pvector& edge = lineDistance(right) < lineDistance(bottom) ? right : bottom;
    // Clamping keeps the point on the edge itself: 12 along an edge of length 10 becomes 10.
    const double along = std::clamp(edge.distanceAlong(STARTV, point), 0.0, edge.getLength());
    const Vector2& v = edge.getVector();
    return accept(step(edge.getStart(), Vector2(v.dx, v.dy, 1.0), along));
}

bool TextBox::trySnap(const SnapQuery& query, SnapSettings& result)
{
    // Snapping sees the box turned as it is drawn, so the points found match what is on the
    // screen.
    const UprightScope upright(*this, query.getView().getTransform());
    return BoxInterface::trySnap(query, result);
}

// The line starts at the middle of the side the text reads towards and leads away from the box; a
// negative length reverses its direction from the same start. Returns null when the plan does not
// take the line.
Line* createArrowLine(BoxInterface& text, basePlan& plan, double length)
{
    const Vector2& d = text.getAxis().getVector();
    const Vector2 across(-d.dy, d.dx, 1.0);
    const Location2 middle = text.getPosition();
    const double half = text.getWidth() / 2.0;
    const Location2 from(middle.x + across.dx * half, middle.y + across.dy * half);
    const double sign = length < 0.0 ? -1.0 : 1.0;
    auto* line = new Line(pvector(from, Vector2(across.dx * sign, across.dy * sign, std::fabs(length))), text);
    line->setHasArrows(true, &plan);
    if (plan.addObject(line) == nullptr) {
        // A line the plan has refused still belongs to this function.
        delete line;
        return nullptr;
    }
    // Attaching needs a manager on both the line and the text, so it is tried only after the line
    // was added. Without one the line stays where it is, unattached, and is still returned.
    if (auto* owner = dynamic_cast<RelativeReferenceOwner*>(line);
        owner != nullptr && owner->hasManager() && dynamic_cast<ManagedObject*>(&text) != nullptr &&
        dynamic_cast<ManagedObject*>(&text)->hasManager()) {
        RelativeReference reference;
        reference.attach(text, *owner, from, false);
        line->setStartAttachment(reference);
    }
    line->update();
    return line;
}
