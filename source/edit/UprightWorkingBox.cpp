#include "edit/UprightWorkingBox.h"

#include <cmath>

#include "foundation/transform.h"
#include "text/textObj.h"

namespace {

// The box's axis turned about the box's position.
pvector turnedAxisOfUprightText(const textObj& text, double angle)
{
    ::transform turn;
    turn.setRotationAbout(text.getPosition(), std::cos(angle), std::sin(angle));
    return turn.mapSegment(text.getAxis());
}

} // namespace

UprightWorkingBox::UprightWorkingBox(textObj& text) : mText(text), mUpright(text.isUpright())
{
    if (!mUpright) {
        return;
    }
    mText.setUpright(false);
    // The view turns the plan by the angle: the box turned back by it reads
    // level on the screen.
    mTurn = -text.getViewAngle();
    mStored = text.getAxis();
    if (mTurn != 0.0) {
        mText.setAxis(turnedAxisOfUprightText(text, mTurn));
    }
    mTurned = text.getAxis();
}

UprightWorkingBox::~UprightWorkingBox()
{
    if (!mUpright) {
        return;
    }
    if (mTurn != 0.0) {
        // A box the work left as it was gets its stored axis back exactly,
        // so that drawing again and again does not move it by rounding.
        const pvector& now = mText.getAxis();
        const Vector2& v = now.getVector();
        const Vector2& w = mTurned.getVector();
        if (now.getStart() == mTurned.getStart() && v.dx == w.dx && v.dy == w.dy && v.length == w.length) {
            mText.setAxis(mStored);
        } else {
            mText.setAxis(turnedAxisOfUprightText(mText, -mTurn));
        }
    }
    mText.setUpright(true);
}
