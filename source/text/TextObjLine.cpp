// Drawing plain texts: their lines (plain, wrapped or as table cells at the
// tab stops), the table's outline and rules, their bounds and their hits.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "cad/cadBlockContext.h"
#include "draw/drawingContext.h"
#include "edit/MakeEditSurfaceVisitor.h"
#include "edit/UprightWorkingBox.h"
#include "edit/edit.h"
#include "foundation/BoundingBox.h"
#include "foundation/devTrans.h"
#include "foundation/transform.h"
#include "shell/TovelView.h"
#include "model/FindInfo.h"
#include "model/fillStyle.h"
#include "text/fontClass.h"
#include "text/KeywordInserter.h"
#include "text/fontObj.h"
#include "text/textObj.h"

namespace {

// The offset of the two lines of a doubled row rule, in line pitches.
constexpr double kDoubleRuleOffset = 0.03;

Location2 textStep(const Location2& p, const Vector2& d, double distance)
{
    return Location2(p.x + d.dx * distance, p.y + d.dy * distance);
}

// The direction turned by -90 degrees.
Vector2 down(const Vector2& d)
{
    return Vector2(d.dy, -d.dx, 0.0);
}

// While a text is drawn it holds its words with their macros expanded for
// the context (the drawing scale, the room under the text, the date), so
// that fitting, wrapping and drawing all see what is shown; its own words
// come back however the drawing ends.
class ShownWords {
public:
    ShownWords(std::string& text, drawingContext& context, const Location2& position) : mText(text)
    {
        if (text.find('%') != std::string::npos) {
            mSource = text;
            text = KeywordInserter(&context, nullptr, position).expandAll(text);
        }
    }
    ~ShownWords()
    {
        if (mSource) {
            mText = std::move(*mSource);
        }
    }
    ShownWords(const ShownWords&) = delete;
    ShownWords& operator=(const ShownWords&) = delete;

private:
    std::string& mText;
    std::optional<std::string> mSource;
};

// The text's background: its box filled as its fill says, so that what lies
// below does not show through the words. A solid fill of its own colour
// takes the background's side of black and white: on a black background
// black and white change places. CAD blocks draw no backgrounds of texts.
void drawTextBackground(textObj& text, drawingContext& context)
{
    if (dynamic_cast<const cadBlockContext*>(&context) != nullptr) {
        return;
    }
    const fillStyle saved = text.getFill();
    if (saved.getPattern() == textObj::kBackgroundFillStyle && context.getBackgroundColor() == rgbColor(0, 0, 0)) {
        byLayerColor colour = saved.getStoredColor();
        if (colour.colour == rgbColor(0, 0, 0)) {
            colour.colour = rgbColor(255, 255, 255);
        } else if (colour.colour == rgbColor(255, 255, 255)) {
            colour.colour = rgbColor(0, 0, 0);
        }
        fillStyle shown = saved;
        shown.setColor(colour);
        text.setFill(shown);
    }
    text.drawFill(context);
    text.setFill(saved);
}

} // namespace

void textObj::drawSelected(drawingContext& context, edit& controller)
{
    std::shared_ptr<const Surface> surface = makeEditSurface(*this, controller.getSurfaceParams());
    if (!surface) {
        surface = context.getEditSurface();
    }
    const drawingContext::surfaceSelector selected(context, surface);
    draw(context);
}

void textObj::drawObject(drawingContext& context)
{
    const ShownWords shown(mText, context, getPosition());
    // The view's turn is kept first, so that an upright text reads level in
    // the view it is drawn in from its first drawing there on: its box,
    // background, words and rules are all drawn turned with it.
    mViewAngle = context.getTransform().getTransform().getRotation();
    const UprightWorkingBox upright(*this);
    if ((mFitFlags & (kFitWidth | kFitHeight)) != 0) {
        fitToText();
    }
    drawTextBackground(*this, context);
    const bool singleColour = context.isSingleColorMode();
    const bool mirrored = context.getTransform().getScaleX() < 0.0;
    const bool ruled = singleColour || (mTextFlags & kGrid) != 0;
    const double s = getTextSize();
    const double c = getAverageCharWidth();
    const double pitch = kLinePitchRatio * s;
    const double w = getWidth();
    const double avail = availableWidth();
    Vector2 a = baseline();
    if (mirrored) {
        a = Vector2(-a.dx, -a.dy, 0.0);
    }
    Vector2 h = down(a);
    if (mirrored) {
        h = Vector2(-h.dx, -h.dy, 0.0);
    }
    const Location2 o = getAxis().getStart();
    const Location2 corner = textStep(o, a, -w / 2.0);
    if (!mText.empty()) {
        const fontClass style(context, getTextFont(), 0, context.getColor(), 0, getReadingAngleDegrees(), s);
        Location2 u = textStep(textStep(o, a, -(w / 2.0 - mLeftMargin)), h, mTopMargin);
        const std::vector<std::string> lines = mTabColumns != 0 ? splitLines() : wrapText();
        for (size_t i = 0; i < lines.size(); ++i) {
            if (!singleColour) {
                const std::string& line = lines[i];
                if (mTabColumns == 0 || (i == 0 && (mTextFlags & kHeading) != 0)) {
                    textRecord record;
                    record.text = line;
                    record.size = s;
                    record.position = u;
                    record.width = avail;
                    record.alignment = mTabColumns == 0 ? mJustification : kJustifyCentre;
                    context.drawText(record);
                } else {
                    const std::vector<std::string> cells = splitCells(line);
                    for (size_t j = 0; j < cells.size(); ++j) {
                        const double x0 = j == 0 ? 0.0 : getTabStop(int32_t(j) - 1) * c;
                        const double x1 = j + 1 == cells.size() ? avail : getTabStop(int32_t(j)) * c;
                        textRecord record;
                        record.text = cells[j];
                        record.size = s;
                        record.position = textStep(u, a, x0);
                        record.width = x1 - mRightMargin - (x0 + mLeftMargin);
                        record.alignment = mJustification;
                        context.drawText(record);
                    }
                }
            }
            u = textStep(u, h, pitch);
            if (ruled && mTabColumns != 0 && i > 0) {
                const Location2 r = textStep(corner, h, pitch * double(i));
                const bool doubled = (i == 1 && (mTextFlags & (kColumnTitles | kHeading)) != 0) ||
                                     (i == 2 && (mTextFlags & kColumnTitles) != 0 && (mTextFlags & kHeading) != 0);
                if (doubled) {
                    for (const double offset : {-kDoubleRuleOffset, kDoubleRuleOffset}) {
                        const Location2 from = textStep(r, h, pitch * offset);
                        context.drawStyledLine(from, textStep(from, a, w));
                    }
                } else {
                    context.drawStyledLine(r, textStep(r, a, w));
                }
            }
        }
    }
    if (!ruled) {
        return;
    }
    drawOutline(context, false);
    Location2 top = corner;
    const Location2 bottom = textStep(corner, h, getLength());
    if ((mTextFlags & kHeading) != 0) {
        top = textStep(top, h, pitch);
    }
    for (int k = 0; k < mTabColumns; ++k) {
        const double x = getTabStop(k) * c;
        context.drawStyledLine(textStep(top, a, x), textStep(bottom, a, x));
    }
}

void textObj::addToBounds(TovelView* view, BoundingBox& box) const
{
    const double height = getLength() + (isRoomLabel() ? 1.2 * getTextSize() : 0.0);
    Vector2 b = baseline();
    Location2 o = getAxis().getStart();
    if (isUpright() && view != nullptr) {
        // An upright text covers its box as the view shows it: turned back by
        // the view's turn about the text's position, as it is drawn.
        const double angle = -view->getTransform().getTransform().getRotation();
        ::transform turn;
        turn.setRotationAbout(getPosition(), std::cos(angle), std::sin(angle));
        o = turn.mapPoint(o);
        b = turn.mapVector(b);
    }
    const Location2 bottom = textStep(o, down(b), height);
    for (const Location2& p : {o, bottom}) {
        box.extendXY(textStep(p, b, getWidth() / 2.0));
        box.extendXY(textStep(p, b, -getWidth() / 2.0));
    }
}

void textObj::refineHit(FindInfo& info, FindInfoResult& result)
{
    BoxInterface::refineHit(info, result);
    // The box's own hit distance is the distance to its nearest side: inside
    // a text large on the screen that is more than the tolerance, and a
    // click on its words would miss it.
    if ((info.mMode == 2 || info.mMode == 5) && isNearPoint(info.mPoint, info.mTolerance)) {
        // The sign stays: positive inside, negative outside.
        const double capped = std::min(std::fabs(result.mDistance), info.getToleranceBelow(4));
        result.mDistance = result.mDistance < 0.0 ? -capped : capped;
    }
}
