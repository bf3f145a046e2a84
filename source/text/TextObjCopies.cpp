// Plain texts: construction, copies, equality, the creation functions and
// their answers to the shared plan object operations.
#include <cctype>
#include <cmath>
#include <typeinfo>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "foundation/lengthFormat.h"
#include "foundation/transform.h"
#include "text/fontObj.h"
#include "text/textObj.h"

namespace {

constexpr int kDefaultTextKind = 27;
constexpr int kDefaultRoomLabelKind = 32;
// Both the first stop and the gap between stops, in average character widths: 10, 20, 30 and so
// on.
constexpr int16_t kFirstStop = 10;
constexpr int kRoomLabelStopCount = 10;

} // namespace

// The identity is not taken here: a text made to be read keeps the number
// it was saved with, and one made otherwise takes its number when it joins
// a plan.
textObj::textObj(Document*)
{
    // No height yet, but the direction is kept as a unit vector pointing down, so the baseline
    // already reads to the right.
    setAxis(pvector(Location2(0.0, 0.0), Vector2(0.0, -1.0, 0.0)));
    setWidth(0.0);
    // Half an average character on each side, the same margins fitToText sets. The top and bottom
    // margins are not touched here.
    mLeftMargin = mRightMargin = getAverageCharWidth() / 2.0;
    mTabStops.reserve(kDefaultStopCount);
    for (int i = 1; i <= kDefaultStopCount; ++i) {
        mTabStops.push_back(int16_t(kFirstStop * i));
    }
}

textObj::textObj(const textObj& other) : BoxInterface(other), rootTextObject(other), mViewAngle(other.mViewAngle)
{
    copyTextPart(other);
}

textObj& textObj::operator=(const textObj& other)
{
    if (this != &other) {
        BoxInterface::operator=(other);
        rootTextObject::operator=(other);
        copyTextPart(other);
    }
    return *this;
}

textObj::~textObj() = default;

// Takes over the text's own members only. The copy constructor and the assignment copy the two
// base parts themselves before calling it.
void textObj::copyTextPart(const textObj& other)
{
    mText = other.mText;
    mTabColumns = other.mTabColumns;
    mTabStops = other.mTabStops;
    mJustification = other.mJustification;
    // Only these three flags go over; any other bit is cleared in the copy.
    mFitFlags = uint8_t(other.mFitFlags & (kHidden | kFitWidth | kFitHeight));
    mTextFlags = other.mTextFlags;
    mLeftMargin = other.mLeftMargin;
    mTopMargin = other.mTopMargin;
    mRightMargin = other.mRightMargin;
    mBottomMargin = other.mBottomMargin;
    mHyperlink = other.mHyperlink;
    // The copy carries the same object id as its source until it is given another.
    mObjectId = other.mObjectId;
    mNeverDisplayed = other.mNeverDisplayed;
    // A copied text never carries its own arrow.
    dropEndRecord();
}

lobject* textObj::clone() const
{
    // A derived object would be cut down to a plain text here, so any other exact type gets a null
    // pointer and callers must check for it.
    if (typeid(*this) != typeid(textObj)) {
        return nullptr;
    }
    auto* copy = new textObj(*this);
    // A clone of a room label is a plain text. The copy constructor by itself keeps the flag, so
    // code that needs the label copied as a label must not go through here.
    copy->mTextFlags = uint8_t(copy->mTextFlags & ~kRoomLabel);
    return copy;
}

bool textObj::isEqualTo(const lobject& other) const
{
    // Both sides must be exactly plain texts. Sizes and margins are compared without a tolerance.
    // The object id is not compared here, so texts with different ids can be equal, while a room
    // label differs from its own clone because the text flags count.
    if (typeid(*this) != typeid(textObj) || typeid(other) != typeid(textObj)) {
        return false;
    }
    const auto& theirs = static_cast<const textObj&>(other);
    return isSameBoxPart(other) && getTextSize() == theirs.getTextSize() &&
           getTextFont() == theirs.getTextFont() && isUpright() == theirs.isUpright() && mText == theirs.mText &&
           mTextFlags == theirs.mTextFlags && mFitFlags == theirs.mFitFlags && mTabStops == theirs.mTabStops &&
           mJustification == theirs.mJustification && mHyperlink == theirs.mHyperlink &&
           mLeftMargin == theirs.mLeftMargin && mTopMargin == theirs.mTopMargin &&
           mRightMargin == theirs.mRightMargin && mBottomMargin == theirs.mBottomMargin;
}

void textObj::setText(const std::string& text, bool refit)
{
    mText = text;
    // Without a refit the box, the margins and the tab column count stay as they were for the old
    // text.
    if (refit) {
        fitToText();
    }
}

void textObj::setFitWidth(bool on)
{
    mFitFlags = uint8_t(on ? (mFitFlags | kFitWidth) : (mFitFlags & ~kFitWidth));
}

void textObj::setMargins(double left, double top, double right, double bottom)
{
    mLeftMargin = left;
    mTopMargin = top;
    mRightMargin = right;
    mBottomMargin = bottom;
}

void textObj::setTrailingNumber(double value)
{
    if (mText.empty()) {
        return;
    }
    // Everything from the first sign or digit to the end is replaced, not just a number: "Area
    // 12.5 m" keeps "Area " and loses the unit. A text without digits or signs gets the value
    // appended, and an empty text stays empty. The box is not refitted.
    const size_t at = mText.find_first_of("-+0123456789");
    if (at != std::string::npos) {
        mText.erase(at);
    }
    mText += lengthFormat().format(value);
}

bool textObj::isOpenableLink(const std::string& link)
{
    std::string lower;
    for (const char c : link) {
        // The cast matters: tolower is undefined for a negative char, and bytes above 0x7F would
        // be negative where char is signed.
        const auto byte = static_cast<unsigned char>(c);
        // One space or control character anywhere refuses the whole link.
        if (byte <= 0x20 || byte == 0x7F) {
            return false;
        }
        lower += char(std::tolower(byte));
    }
    for (const char* scheme : {"http://", "https://"}) {
        const std::string prefix(scheme);
        if (lower.size() > prefix.size() && lower.compare(0, prefix.size(), prefix) == 0) {
            return true;
        }
    }
    return false;
}

Vector2 textObj::baseline() const
{
    // The axis direction turned by a quarter: (0, -1) gives (1, 0). The length is left at zero, so
    // callers use only the two components.
    const Vector2 d = getAxisDirection(STARTV);
    return Vector2(-d.dy, d.dx, 0.0);
}

// --- The room label's reading --------------------------------------------------------------

const std::string& textObj::getFontFace() const
{
    return getTextFont().getFaceName();
}

void textObj::setFontFace(const std::string& face)
{
    textFont().setFaceName(face);
}

void textObj::setPosition(const Location2& position)
{
    const pvector& axis = getAxis();
    const Vector2 d = getAxisDirection(STARTV);
    // The position is the middle of the axis, so the start lies half a length back. With direction
    // (0, -1), length 4 and position (5, 5) the start becomes (5, 7).
    const double half = axis.getVector().length / 2.0;
    setAxis(pvector(Location2(position.x - d.dx * half, position.y - d.dy * half), axis.getVector()));
}

double textObj::getDirection() const
{
    const Vector2 d = getAxisDirection(STARTV);
    return std::atan2(d.dy, d.dx);
}

void textObj::setDirection(double radians)
{
    // Centre and length are read before the axis is replaced, so the text turns about its middle
    // and keeps its height.
    const Location2 centre = getPosition();
    const double length = getLength();
    const Vector2 d(std::cos(radians), std::sin(radians), 0.0);
    setAxis(pvector(Location2(centre.x - d.dx * length / 2.0, centre.y - d.dy * length / 2.0),
                    Vector2(d.dx, d.dy, length)));
}

void textObj::setTextHeight(double height)
{
    setTextSize(height);
}

double textObj::getReadingAngleDegrees() const
{
    // The axis stands a quarter turn behind the reading direction: pointing down it has -90
    // degrees, which reads as 0. The loops bring the result into the range from 0 up to but not
    // including 360.
    double degrees = getDirection() * 180.0 / M_PI + 90.0;
    while (degrees < 0.0) {
        degrees += 360.0;
    }
    while (degrees >= 360.0) {
        degrees -= 360.0;
    }
    return degrees;
}

void textObj::addExtentTo(double range[2]) const
{
    // Text can stick out of its box, so the larger of box and laid-out text counts in both
    // directions.
    const double w = std::max(getWidth(), getWidestLine());
    const double h = std::max(getLength(), getBoxHeight());
    const Vector2 b = baseline();
    // Half the x extent of a turned rectangle: 10 wide and 4 high reaches 5 either way unturned,
    // and 2 after a quarter turn. The range is only ever widened, so the caller must start it with
    // usable values.
    const double reach = std::fabs(b.dx) * w / 2.0 + std::fabs(b.dy) * h / 2.0;
    const Location2 centre = getPosition();
    range[0] = std::min(range[0], centre.x - reach);
    range[1] = std::max(range[1], centre.x + reach);
}

// --- Plan object answers --------------------------------------------------------------------------

void textObj::getTypeLayerId(LayerID& id) const
{
    id = LayerID(isRoomLabel() ? kRoomLabelLayer : kTextLayer);
}

int32_t textObj::getTypeNameStringId() const
{
    return isRoomLabel() ? kRoomLabelTypeName : kTextTypeName;
}

void textObj::transform(const ::transform& matrix)
{
    // Any text not marked upright follows the matrix as a box does.
    if (!isUpright()) {
        BoxInterface::transform(matrix);
        return;
    }
    // An upright text keeps its direction and size; only its reference
    // point, the middle of its left side, follows the transform.
    const Location2 s = getAxis().getStart();
    const Vector2 d = getAxisDirection(STARTV);
    const double half = getLength() / 2.0;
    const Location2 r(s.x + d.dy * half, s.y - d.dx * half);
    const Location2 moved = matrix.mapPoint(r);
    moveBy(Vector2(moved.x - r.x, moved.y - r.y));
}

void textObj::scale(const Location2& centre, double sx, double sy)
{
    BoxInterface::scale(centre, sx, sy);
    // The text size and all four margins follow the x factor alone, while the box above took both
    // factors.
    scaleTextSize(sx);
    mLeftMargin *= sx;
    mTopMargin *= sx;
    mRightMargin *= sx;
    mBottomMargin *= sx;
    // Measured only now, since the layout depends on the new width, text size and margins. A box
    // taller than its text is shortened to it with the top edge in place; a box that is too short
    // is not lengthened here.
    const double h = getBoxHeight();
    if (h < getLength()) {
        setAxis(pvector(getAxis().getStart(), Vector2(getAxisDirection(STARTV).dx, getAxisDirection(STARTV).dy, h)));
    }
}

// --- Creation ----------------------------------------------------------------------------------------

namespace {

textObj* copyOfDefault(Document* document, int kind)
{
    // A missing document, missing plan info or a default that is not a text all lead to a freshly
    // constructed text. A default is copied with the copy constructor, so its flags come along.
    // The caller gets the new object's pointer in either case.
    genPlanInfo* info = document != nullptr ? document->getGenInfo() : nullptr;
    if (const auto* prototype = info != nullptr ? dynamic_cast<const textObj*>(info->getDefault(kind)) : nullptr) {
        return new textObj(*prototype);
    }
    return new textObj(document);
}

} // namespace

textObj* createTextObject(const std::string& text, const Location2& point, double size, Document* document)
{
    textObj* made = copyOfDefault(document, kDefaultTextKind);
    made->dropEndRecord();
    made->setText(text);
    // Zero or a negative size keeps the size of the default.
    if (size > 0.0) {
        made->setTextSize(size);
    }
    // Read back from the object so that a kept default size works too. Size 2 gives a box 40 wide
    // and 3 high, and the given point is the middle of its top edge.
    const double s = made->getTextSize();
    made->setWidth(20.0 * s);
    made->setAxis(pvector(point, Vector2(0.0, -1.0, 1.5 * s)));
    return made;
}

textObj* createDefaultText(Document* document)
{
    return new textObj(document);
}

textObj* createDefaultRoomLabel(Document* document)
{
    textObj* label = createDefaultText(document);
    label->setFillStyleNumber(textObj::kBackgroundFillStyle);
    // The fill is changed in a local copy and then set back, after the style number above has been
    // set.
    fillStyle fill = label->getFill();
    fill.setFlags(uint8_t(fill.getFlags() | fillStyle::kBackgroundColor));
    label->setFill(fill);
    // The fit flags and the centring must be set before fitToText below: the flags let the box
    // shrink to the text as well as grow, and centring leaves the axis start where it is.
    label->setFitFlags(uint8_t(label->getFitFlags() | textObj::kFitWidth | textObj::kFitHeight));
    label->setJustification(textObj::kJustifyCentre);
    label->setLayerId(LayerID(textObj::kRoomLabelLayer));
    // Writes stops 10 to 100; setTabStop appends those not stored yet.
    for (int i = 0; i < kRoomLabelStopCount; ++i) {
        label->setTabStop(i, int16_t(kFirstStop * (i + 1)));
    }
    label->setTextFlags(uint8_t(label->getTextFlags() | textObj::kRoomLabel));
    // Last, as it uses the settings above. The label has no text yet, so its box keeps zero width
    // and height until text is set and fitted.
    label->fitToText();
    return label;
}
