/*
 * Drags a stair section with the rest of its staircase, or alone when the preference is nonzero.
 * The start of a drag clones the other members of the run, each update shifts those clones, and
 * the feedback draws them. The real objects are moved in moveObjects, by the section's own move or
 * by moveRun, and the commit discards the clones.
 */
#include "stairs/StairMoveEditBehavior.h"

#include "cad/polyLine.h"
#include "edit/edit.h"
#include "error/VixException.h"
#include "shell/PrefMgr.h"
#include "stairs/stairRunIterator.h"
#include "stairs/stairSection.h"

namespace {

constexpr int kPrefStairEditIndependent = 170;

} // namespace

bool isStairEditedIndependently()
{
    return getPrefMgr().getInt(kPrefStairEditIndependent) != 0;
}

StairMoveEditBehavior::StairMoveEditBehavior(edit* controller) : MoveEditBehavior(controller) {}

StairMoveEditBehavior::~StairMoveEditBehavior()
{
    mCopies.clear();
}

stairSection& StairMoveEditBehavior::editedSection() const
{
    auto* section = dynamic_cast<stairSection*>(getEdit().getObject());
    if (section == nullptr) {
        VIX_THROW(kVixNullPointer, "section");
    }
    return *section;
}

void StairMoveEditBehavior::afterBegin()
{
    // The moved totals restart with the copies, since a remainder from an earlier drag would be
    // subtracted from the first step of this one.
    mCopies.clear();
    mMovedX = 0.0;
    mMovedY = 0.0;
    auto* section = dynamic_cast<stairSection*>(getEdit().getObject());
    if (section == nullptr || isStairEditedIndependently()) {
        return;
    }
    stairRunIterator walk(section, 0);
    while (polyLineS* member = walk.next()) {
        if (member != section) {
            mCopies.emplace_back(member->clone());
        }
    }
}

void StairMoveEditBehavior::afterUpdate()
{
    const Vector2 offset = getDisplacement();
    const double x = offset.dx * offset.length;
    const double y = offset.dy * offset.length;
    for (const auto& copy : mCopies) {
        // The displacement is taken as the total so far, so the copies move only by what is new:
        // totals of 10 and then 15 shift them by 10 and then 5.
        copy->move(Location3(x - mMovedX, y - mMovedY, 0.0));
    }
    mMovedX = x;
    mMovedY = y;
}

void StairMoveEditBehavior::afterCommit()
{
    mCopies.clear();
}

void StairMoveEditBehavior::drawFeedback(drawingContext& context)
{
    MoveEditBehavior::drawFeedback(context);
    for (const auto& copy : mCopies) {
        copy->drawSelected(context, getEdit());
    }
}

void StairMoveEditBehavior::moveObjects(const Vector2& offset)
{
    stairSection& section = editedSection();
    const Location3 by(offset.dx * offset.length, offset.dy * offset.length, 0.0);
    if (isStairEditedIndependently()) {
        section.move(by);
    } else {
        section.moveRun(by);
    }
}
