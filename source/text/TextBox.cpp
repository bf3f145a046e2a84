#include "text/TextBox.h"

#include <limits>
#include <optional>

#include "text/RichTextAlgorithm.h"

#include <cmath>
#include <numbers>

#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "draw/drawingContext.h"
#include "foundation/Units.h"
#include "host/RichEditControl.h"
#include "text/KeywordInserter.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "model/LayerID.h"
#include "text/RichTextRenderer.h"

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
    if (scale != 0.0 && std::isfinite(scale)) {
        mSourceTextInchPerLogicalInch = scale;
        invalidate();
    }
}

const RichText& EmbeddedText::prepare(const KeywordInserter* inserter)
{
    if (mDisplayText && !mNeedsPrepare) {
        return *mDisplayText;
    }
    RichText display = mSourceText;
    mNeedsPrepare = false;
    if (inserter != nullptr && mSourceText.getRtf().find('%') != std::string::npos) {
        const std::shared_ptr<host::RichEditControl> control = host::acquireHiddenControl();
        if (control->setRtf(mSourceText.getRtf())) {
            control->setExactSizes(mSourceText.getSizes().entries());
            if (inserter->expandInRichEdit(*control)) {
                display.setRtf(control->getRtf());
                mNeedsPrepare = true;
            }
        }
    }
    mDisplayText = std::make_unique<RichText>(std::move(display));
    mLayoutScale = mSourceTextInchPerLogicalInch;
    return *mDisplayText;
}

void EmbeddedText::invalidate()
{
    mDisplayText.reset();
    mLayoutScale = 1.0;
}

// --- Construction ----------------------------------------------------------------

TextBox::TextBox()
{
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
    const double x0 = -width / 2.0 + left;
    rect.corner = Location2(start.x + acrossX * x0 + downX * top, start.y + acrossY * x0 + downY * top);
    rect.width = width - left - right;
    rect.height = height - top - bottom;
    return rect;
}

std::pair<double, double> TextBox::measureText(double wrapWidth) const
{
    const double k = mEmbeddedText.getSourceTextInchPerLogicalInch();
    const host::RichExtent extent =
        RichTextRenderer::instance().measure(mEmbeddedText.getSourceText(), wrapWidth > 0.0 ? wrapWidth * k : -1.0);
    // Source inches to plan units.
    return {extent.right / k, extent.bottom / k};
}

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
        mEmbeddedText.setSourceTextInchPerLogicalInch(mEmbeddedText.getSourceTextInchPerLogicalInch() / sx);
        for (double& margin : mMargins) {
            margin *= sx;
        }
        mEmbeddedText.invalidate();
    }
}

void TextBox::resizeSide(int side, double size)
{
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
            BoxInterface::resizeSide(3, needed);
        }
    }
    mEmbeddedText.invalidate();
}

void TextBox::update()
{
    mEmbeddedText.invalidate();
    BoxInterface::update();
}

// --- Drawing ---------------------------------------------------------------------------

void TextBox::drawObject(drawingContext& context)
{
    static int depth = 0;
    if (depth > 0) {
        return;
    }
    ++depth;
    if (isFillDisplayed()) {
        drawFill(context);
    }
    if (isBorderDisplayed()) {
        drawOutline(context, false);
    }
    if (!context.isSingleColorMode()) {
        const KeywordInserter inserter(&context, getBasePlanPtr(), getPosition());
        mEmbeddedText.prepare(&inserter);
        context.drawRichText(*this);
    }
    --depth;
}

void TextBox::drawSelected(drawingContext& context, int16_t)
{
    const uint32_t flags = mFlags;
    mFlags |= kDisplayBorder;
    drawObject(context);
    mFlags = flags;
}

// --- Stream ------------------------------------------------------------------------------

baseIOStream& TextBox::write(baseIOStream& stream)
{
    BoxInterface::write(stream);
    mEmbeddedText.getSourceText().write(stream);
    for (int k = 0; k < 4; ++k) {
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
    if (v < kVersionRichTextSizes) {
        // Older files kept the scale per twip.
        scale /= 1440.0;
    }
    std::array<double, 4> margins;
    margins.fill(inch());
    if (v >= kVersionTextBoxMargins) {
        for (double& margin : margins) {
            margin = stream.readDouble();
        }
    }
    host::RichDocument document;
    std::string problem;
    if (!text.getRtf().empty() && !host::readRtf(text.getRtf(), document, problem)) {
        // Damaged formatting: the box keeps its characters as plain text.
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kDamagedRichText, nullptr, problem,
                                    MessageValues{problem});
        text = RichTextRenderer::withPlainText(RichText(kDefaultRtf), RichTextRenderer::printableCharacters(text.getRtf()));
    }
    mEmbeddedText.setSourceText(text);
    mEmbeddedText.setSourceTextInchPerLogicalInch(scale);
    mFlags = flags;
    mMargins = margins;
}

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
