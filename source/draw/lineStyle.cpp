/*
 * Stores, compares and measures dash patterns, and makes room in them for texts. The sign of an
 * element's length carries its kind, so sums and scaled lengths take absolute values while the
 * tests look at the sign. Reading fills local values and moves them into the style at the end.
 * Equality looks at the pattern and the solid flag, and lineStyleList uses it to find a style it
 * already holds.
 */
#include "draw/lineStyle.h"

#include <algorithm>
#include <cmath>

#include "document/baseIOStream.h"
#include "draw/windContext.h"
#include "foundation/GeometryMath.h"
#include "foundation/TransformTypes.h"
#include "model/Visitor.h"
#include "shell/PrefMgr.h"

namespace {

// The least stored element: a length, two empty strings and four numbers.
constexpr size_t kLeastElementBytes = 8 + 5 + 5 + 4 * 8;

// A stored number that is no number (a damaged style) is taken as 0, as the
// notation reader takes a number it cannot hold.
double finiteOrZero(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

bool isNearlyZero(double value)
{
    return nearlyEqual(value, 0.0, 1000.0);
}

} // namespace

lineStyle::lineStyle(const lineStyle& other)
    : lobject(other), mElements(other.mElements), mName(other.mName), mDescription(other.mDescription),
      mSolid(other.mSolid)
{
}

lineStyle& lineStyle::operator=(const lineStyle& other)
{
    mElements = other.mElements;
    mName = other.mName;
    mDescription = other.mDescription;
    mSolid = other.mSolid;
    return *this;
}

lineStyle::~lineStyle() = default;

bool lineStyle::accept(BaseVisitor& visitor) const
{
    return visiting::acceptAs<lineStyle, lobject>(*this, visitor);
}

bool lineStyle::accept(BaseVisitor& visitor)
{
    return visiting::acceptAs<lineStyle, lobject>(*this, visitor);
}

baseIOStream& lineStyle::read(baseIOStream& stream)
{
    // The style changes only once the whole of it has been read.
    const int32_t count = stream.readInt32();
    // The count must be checked before it sizes the vector: a negative one would turn into a huge
    // size_t. The least element comes to 8 + 5 + 5 + 32 = 50 bytes.
    stream.checkCount(count, kLeastElementBytes);
    std::vector<lineStyleElement> elements(static_cast<size_t>(count));
    for (lineStyleElement& element : elements) {
        element.length = finiteOrZero(stream.readDouble());
        element.text = stream.readString();
        element.font = stream.readString();
        element.height = finiteOrZero(stream.readDouble());
        element.xOffset = finiteOrZero(stream.readDouble());
        element.yOffset = finiteOrZero(stream.readDouble());
        element.rotation = finiteOrZero(stream.readDouble());
    }
    std::string name = stream.readString();
    std::string description = stream.readString();
    const bool solid = stream.readBool();
    // Nothing before this point touches the members, so an exception thrown while reading leaves
    // the old style intact.
    mElements = std::move(elements);
    mName = std::move(name);
    mDescription = std::move(description);
    mSolid = solid;
    return stream;
}

baseIOStream& lineStyle::write(baseIOStream& stream)
{
    // The order of the fields must match read exactly, as nothing in the stream marks where a
    // field begins.
    stream.writeInt32(static_cast<int32_t>(mElements.size()));
    for (const lineStyleElement& element : mElements) {
        stream.writeDouble(element.length);
        stream.writeString(element.text);
        stream.writeString(element.font);
        stream.writeDouble(element.height);
        stream.writeDouble(element.xOffset);
        stream.writeDouble(element.yOffset);
        stream.writeDouble(element.rotation);
    }
    stream.writeString(mName);
    stream.writeString(mDescription);
    stream.writeBool(mSolid);
    return stream;
}

void lineStyle::drawPreview(drawingContext& context, const IntRect& rectangle)
{
    // A context of another kind draws nothing.
    if (auto* window = dynamic_cast<windContext*>(&context)) {
        window->drawLineStylePreview(*this, rectangle.left, rectangle.top, rectangle.right, rectangle.bottom);
    }
}

bool lineStyle::operator==(const lineStyle& other) const
{
    return mSolid == other.mSolid && mElements == other.mElements;
}

void lineStyle::addElement(const lineStyleElement& element)
{
    mElements.push_back(element);
    // The flag is only cleared here, not set again: after a gap of -0.25, a further dash of 0.5
    // leaves the style not solid.
    if (mSolid && element.length <= 0.0) {
        mSolid = false;
    }
}

double lineStyle::getPatternLength() const
{
    double total = 0.0;
    for (const lineStyleElement& element : mElements) {
        total += std::fabs(element.length);
    }
    return total;
}

double lineStyle::getScaledElementLength(double scale, double dashFactor, double gapFactor, size_t index) const
{
    // Falling back to element 0 needs a style with at least one element. A gap of -0.25 at scale 2
    // and gap factor 3 gives 0.25 * 2 * 3 = 1.5.
    const lineStyleElement& element = mElements[index < mElements.size() ? index : 0];
    return std::fabs(element.length) * scale * (element.isDash() ? dashFactor : gapFactor);
}

double lineStyle::getMaxTextHeight() const
{
    double height = 0.0;
    for (const lineStyleElement& element : mElements) {
        if (element.isText()) {
            height = std::max(height, element.height);
        }
    }
    return height;
}

double lineStyle::getTextMargin(double a, double b) const
{
    // The arguments count only while the preference is on. Otherwise a tallest text of 0.1 gives
    // 0.1 * 1.1 * 96 * 0.5 = 5.28, and a style without texts gives 0 either way.
    const double factor = getPrefMgr().getFlag(kPrefThickLines) ? a * b : 96.0;
    return getMaxTextHeight() * 1.1 * factor * 0.5;
}

bool lineStyle::figureElementHasText(const lineStyleElement& element)
{
    return element.isText();
}

bool lineStyle::hasTextFigureElements() const
{
    return std::any_of(mElements.begin(), mElements.end(), figureElementHasText);
}

std::vector<std::pair<std::string, double>> lineStyle::getTextFonts() const
{
    // Fonts are listed once for each text item, so a font used twice appears twice.
    std::vector<std::pair<std::string, double>> fonts;
    for (const lineStyleElement& element : mElements) {
        if (element.isText()) {
            fonts.emplace_back(element.font, element.height);
        }
    }
    return fonts;
}

void lineStyle::fitTextIntoGaps()
{
    if (mElements.size() < 3) {
        return;
    }
    // The first and last elements are passed over because a text needs a neighbour on both sides.
    // Gaps of -0.5 around a text of 0.4 each become -0.3, since adding half the text to a negative
    // length shortens the gap.
    for (size_t i = 1; i + 1 < mElements.size(); ++i) {
        lineStyleElement& text = mElements[i];
        if (!text.isText() || mElements[i - 1].length > 0.0 || mElements[i + 1].length > 0.0) {
            continue;
        }
        const double half = text.length * 0.5;
        const double d = std::fabs(half);
        const double before = std::fabs(mElements[i - 1].length);
        const double after = std::fabs(mElements[i + 1].length);
        // The tolerance accepts a half that equals both gaps but for rounding; the strict test
        // below could refuse it. If the text fits only one of its gaps, neither is changed.
        const bool fitsExactly = nearlyEqual(d, before, 1000.0) && nearlyEqual(d, after, 1000.0);
        if (!fitsExactly && !(d < before && d < after)) {
            continue;
        }
        mElements[i - 1].length += half;
        mElements[i + 1].length += half;
        // Empty gaps go, the one after first so that the index of the one
        // before stays right.
        if (isNearlyZero(mElements[i + 1].length)) {
            mElements.erase(mElements.begin() + static_cast<long>(i + 1));
        }
        if (isNearlyZero(mElements[i - 1].length)) {
            mElements.erase(mElements.begin() + static_cast<long>(i - 1));
            // The text has moved down one place with the erase, and the index follows it, so that
            // the loop's step lands on the element after the text. With the text at 3, the erase
            // puts it at 2, and the next round looks at 3. The reference taken above is no longer
            // valid here.
            --i;
        }
    }
}

const lineStyle& lineStyle::getDefaultStyle()
{
    // Built on the first call and shared from then on, so the address that a default dashSegment
    // keeps stays good while the program runs. It has no elements and counts as solid.
    static const lineStyle style;
    return style;
}
