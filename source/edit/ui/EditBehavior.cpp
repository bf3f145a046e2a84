#include "edit/EditBehavior.h"
#include "edit/EditAreaPolyline.h"

#include "dimensions/DimensionBookkeeping.h"
#include "dimensions/dimenArc.h"
#include "edit/MoveBumpHelper.h"

#include <algorithm>
#include <cmath>

#include "shell/CommandIds.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "shell/statusBar.h"
#include "document/Document.h"
#include "document/DocumentHold.h"
#include "document/basePlan.h"
#include "dimensions/dimenLine.h"
#include "app/basePlanWindow.h"
#include "draw/drawingContext.h"
#include "edit/EditClock.h"
#include "edit/EditInfo.h"
#include "edit/EditProxySet.h"
#include "edit/FlagScope.h"
#include "edit/edit.h"
#include "edit/editEntry.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/GeometryMath.h"
#include "foundation/devTrans3.h"
#include "model/DimensionableInterface.h"
#include "model/FindInfo.h"
#include "model/SnapEngine.h"
#include "host/KeyState.h"
#include "host/PointerSpeed.h"
#include "host/WindowCursor.h"
#include "model/TaggedObjectStream.h"
#include "shape/ShapeObject.h"
#include "shape/Surface.h"

namespace {

// Invalidation modes: an object's area, marked for the next paint; the
// whole window, drawn afresh.
constexpr int32_t kMarkArea = -1;
constexpr int32_t kEditBehaviorRedrawWhole = 2;

void reportUnknown(int line)
{
    getMessagingSystem().assertionFailedMessage(__FILE_NAME__, line, kUnknownExceptionCode);
}

} // namespace

EditBehavior::EditBehavior(edit* owner)
    : mEdit(owner), mSavedMouseSpeed(host::readPointerSpeed()), mBumpHelper(std::make_unique<MoveBumpHelper>(*this)),
      mProxySet(std::make_unique<EditProxySet>())
{
}

EditBehavior::~EditBehavior()
{
    VIX_ASSERT(!mInPotentiallyReentrantRoutine);
    mEditObject = EditObjectCopy();
    restoreMouseSpeed();
}

edit& EditBehavior::getEdit() const
{
    if (mEdit == nullptr) {
        VIX_THROW(kVixNullPointer, "mEdit");
    }
    return *mEdit;
}

bool EditBehavior::tryHandles(int x, int y)
{
    if (hasCustomCursor() && !isFinished()) {
        updateCursor();
        return true;
    }
    selectHandle(-1);
    for (size_t i = 0; i < mHandles.size(); ++i) {
        if (mHandles[i].hitTest(x, y)) {
            selectHandle(static_cast<int>(i));
            updateCursor();
            return true;
        }
    }
    return false;
}

void EditBehavior::updateCursor()
{
    if (hasCustomCursor()) {
        host::setWindowCursor(getCursorId());
    }
}

void EditBehavior::setStartPoint(const Location2& point)
{
    mStartPoint = point;
    mCurrentPoint = point;
}

Location2 EditBehavior::getCurrentPoint() const
{
    const Location2& pointer = getEdit().getPlanPoint();
    if (isControlDown()) {
        return pointer;
    }
    Location2 snapped;
    snapPoint(pointer, snapped);
    return snapped;
}

lobject* EditBehavior::getEditObject2() const
{
    if (mEdit == nullptr) {
        return nullptr;
    }
    if (!mEdit->isSingleObjectEdit()) {
        return mEdit->getEditBoundingBox();
    }
    return mEdit->getObject();
}

lobject* EditBehavior::getDraggedShape() const
{
    lobject* object = getEditObject2();
    if (object == nullptr || !mEdit->isSingleObjectEdit()) {
        return object;
    }
    const std::shared_ptr<FindInfoData> params = mEdit->getSurfaceParams();
    lobject* proxy = mEdit->getEditProxy();
    const bool onSurface = params != nullptr && params != FindInfoData::sharedDefault();
    return onSurface && proxy != nullptr ? proxy : object;
}

lobject* EditBehavior::getEditObject() const
{
    if (mEdit == nullptr) {
        return nullptr;
    }
    if (!mEdit->isSingleObjectEdit()) {
        return mEdit->peekPickedOrBox();
    }
    return mEdit->getObject();
}

void EditBehavior::updateKeyState()
{
    using host::Key;
    using host::isKeyDown;
    const bool alt = isKeyDown(Key::Alt);
    const bool z = isKeyDown(Key::Z) || isKeyDown(Key::Slash);
    uint8_t state = mKeyState & kKeyStateSpeedLowered;
    if (isKeyDown(Key::Control)) {
        state |= kKeyStateControl;
    }
    if (alt && !z) {
        state |= kKeyStateAlt;
    }
    if (z && !alt) {
        state |= kKeyStateZ;
    }
    if (z && alt) {
        state |= kKeyStateAltZ;
    }
    const uint8_t altOrZ = kKeyStateAlt | kKeyStateZ | kKeyStateAltZ;
    if ((isKeyDown(Key::X) || isKeyDown(Key::Period)) && (state & altOrZ) == 0) {
        state |= kKeyStateX;
    }
    if ((isKeyDown(Key::C) || isKeyDown(Key::Comma)) && (state & (altOrZ | kKeyStateX)) == 0) {
        state |= kKeyStateC;
    }
    if (isKeyDown(Key::F) && (state & (altOrZ | kKeyStateX | kKeyStateC)) == 0) {
        state |= kKeyStateF;
    }
    mKeyState = state;
    mShiftDown = isKeyDown(Key::Shift);
}

// --- The gesture --------------------------------------------------------------------------

void EditBehavior::prepare()
{
    mEditObject = EditObjectCopy();
    if (getEditObject2() != nullptr) {
        // The copy is of the dragged shape: on a surface each step reshapes
        // a copy of the proxy alone, and the object takes the edit once, at
        // the end.
        mEditObject = getDraggedShape()->makeEditCopy();
        collectTemporaryDimensions();
    } else {
        mEditObject = EditObjectCopy(std::make_shared<nullObject>());
    }
}

void EditBehavior::collectTemporaryDimensions()
{
    mTemporaryDimensions.clear();
    lobject* copy = mEditObject.getFirst().get();
    lobject* source = getEditObject2();
    if (copy == nullptr || source == nullptr || mEdit == nullptr) {
        return;
    }
    for (dimenLine* dimension : mEdit->getTempDimensions()) {
        if (dimension == nullptr) {
            reportInternalErrorCode(__FILE_NAME__, __LINE__, 314000997);
            continue;
        }
        if (!dimension->isShownIn(mEdit->getView())) {
            continue;
        }
        std::unique_ptr<dimenLine> follower(static_cast<dimenLine*>(dimension->clone()));
        follower->retarget(source, copy);
        mTemporaryDimensions.push_back(std::move(follower));
    }
}

bool EditBehavior::guarded(bool (EditBehavior::*step)(), int line)
{
    FlagScope guard(mInPotentiallyReentrantRoutine);
    try {
        return (this->*step)();
    } catch (const VixException& exception) {
        exception.report();
    } catch (...) {
        reportUnknown(line);
    }
    // A commit that failed half way must not keep the document's windows
    // from drawing: the hold goes, and what it held back is drawn.
    if (mDocumentHold != nullptr) {
        releaseDocument();
    }
    abort();
    return false;
}

bool EditBehavior::begin()
{
    return guarded(&EditBehavior::runBegin, __LINE__);
}

bool EditBehavior::runBegin()
{
    if (!hasSelectedHandle()) {
        return false;
    }
    prepare();
    if (!mEditObject.getFirst()) {
        return false;
    }
    notifyEditStart();
    updateKeyState();
    const bool onHandle = mSelectedHandle >= 0 && static_cast<size_t>(mSelectedHandle) < mHandles.size() &&
                          mHandles[static_cast<size_t>(mSelectedHandle)].shape != kHandleShapeWholeWindow;
    setStartPoint(onHandle ? getEdit().toPlanPoint(mHandles[static_cast<size_t>(mSelectedHandle)].devicePoint)
                           : getCurrentPoint());
    if (!mouseDown(mEditObject.getFirst().get())) {
        mEditObject = EditObjectCopy();
        return false;
    }
    return true;
}

bool EditBehavior::update()
{
    return guarded(&EditBehavior::runUpdate, __LINE__);
}

bool EditBehavior::runUpdate()
{
    if (!hasSelectedHandle()) {
        return false;
    }
    if (rebuildsFeedbackEachUpdate()) {
        prepare();
    }
    if (!mEditObject.getFirst()) {
        abort();
        return false;
    }
    adjustMouseSpeed();
    if (!actsOnClick() && getEdit().isStillClick()) {
        return false;
    }
    if (!mouseDrag(mEditObject.getFirst().get())) {
        mEditObject = EditObjectCopy();
        return false;
    }
    setCurrentPoint(getCurrentPoint());
    updateStatusBar();
    if (const std::shared_ptr<lobject>& copy = mEditObject.getFirst()) {
        // The copy's arrow ends stay on what they point at.
        if (Document* document = getEdit().getDocPtr()) {
            getEdit().updateArrowAttachments(*copy, *document, true);
        }
    }
    return true;
}

bool EditBehavior::end()
{
    return guarded(&EditBehavior::runEnd, __LINE__);
}

bool EditBehavior::runEnd()
{
    if (!hasSelectedHandle()) {
        return false;
    }
    if (!mEditObject.getFirst()) {
        if (isFinished()) {
            abort();
        }
        return false;
    }
    lobject* source = getEditObject2();
    std::vector<lobject*> changed;
    for (const auto& entry : getEdit().getEntries()) {
        if (lobject* object = entry->getEEObj()) {
            changed.push_back(object);
        }
    }
    if (source != nullptr && std::find(changed.begin(), changed.end(), source) == changed.end()) {
        changed.push_back(source);
    }
    // Without a source a null object stands in for it for the commit.
    std::shared_ptr<lobject> standIn;
    if (source == nullptr) {
        standIn = std::make_shared<nullObject>();
        source = standIn.get();
    }
    const std::shared_ptr<lobject> copy = mEditObject.getFirst();
    if (!keepsDocumentLive()) {
        holdDocument();
    }
    // Taken before the commit, which may delete the source.
    auto* editedArea = dynamic_cast<EditAreaPolyline*>(source);
    bool committed = false;
    if (actsOnClick() || !getEdit().isStillClick()) {
        committed = mouseUp(changed, source, copy.get());
    }
    if (changesDocument()) {
        if (committed) {
            // A committed change counts on the document, so that the
            // snapshot the edit takes as it ends records it for undo.
            if (Document* document = getEdit().getDocPtr()) {
                document->noteChange();
            }
            // An edit area carries what lies inside it along with the
            // operation just made on it. A copy gesture leaves the edit on
            // the copy it pasted, which carries the gesture's operation.
            if (editedArea != nullptr && getEdit().isEditArea()) {
                if (auto* area = dynamic_cast<EditAreaPolyline*>(getEdit().getObject())) {
                    area->editEnded(getEdit());
                }
            }
            redrawSelection();
            registerEditProxy();
        }
        if (mProxySet->hasEntries()) {
            mProxySet->commit(getEdit().getBasePlanPtr());
        }
        if (committed) {
            updateDimensionsOfChanged(getEdit().getBasePlanPtr(), changed);
            // An angular dimension that no longer fits its legs went from the
            // plan; the selection lets go of it before it is deleted.
            const auto goneArcs = refitAngularDimensionsOfChanged(getEdit().getBasePlanPtr(), changed);
            if (!goneArcs.empty()) {
                getEdit().clearSelection();
            }
            getEdit().updateTempDimensions();
            getEdit().updateArrowAttachmentsOfSelection();
            releaseAfterCommit();
        } else {
            releaseDocument();
        }
    }
    if (isFinished()) {
        finish();
    }
    return committed;
}

void EditBehavior::registerEditProxy()
{
    lobject* shape = getDraggedShape();
    if (shape == nullptr || shape != getEdit().getEditProxy()) {
        return;
    }
    basePlan* home = shape->getBasePlanPtr() != nullptr ? shape->getBasePlanPtr() : getEdit().getBasePlanPtr();
    shape->registerWithDocument(home, false);
}

void EditBehavior::invalidateSelectionInPlans()
{
    // An object's screen area is measured with the plan defaults (line
    // weights and styles); a document without them has no areas to mark.
    if (mEdit == nullptr || mEdit->getDocPtr() == nullptr || mEdit->getDocPtr()->getGenInfo() == nullptr) {
        return;
    }
    basePlan* fallback = mEdit->getBasePlanPtr();
    const auto mark = [fallback](lobject& object) {
        basePlan* home = object.getBasePlanPtr() != nullptr ? object.getBasePlanPtr() : fallback;
        if (home != nullptr) {
            home->invalidateObject(&object, kMarkArea, false);
        }
    };
    for (lobject* object : mEdit->getSelection()) {
        if (object != nullptr) {
            mark(*object);
        }
    }
    for (dimenLine* dimension : mEdit->getTempDimensions()) {
        if (dimension != nullptr && !dimension->isTemporary()) {
            mark(*dimension);
        }
    }
}

void EditBehavior::holdDocument()
{
    if (!changesDocument() || mEdit == nullptr || mEdit->isRefreshing() ||
        (mEdit->getFlags() & kEditFlagLock) != 0 || mEdit->getDocPtr() == nullptr) {
        return;
    }
    mDocumentHold = std::make_unique<DocumentHold>(*mEdit->getDocPtr());
    invalidateSelectionInPlans();
    mInvalidated = true;
}

void EditBehavior::releaseAfterCommit()
{
    basePlan* plan = mEdit != nullptr ? mEdit->getView().getBasePlanPtr() : nullptr;
    if (plan == nullptr) {
        releaseDocument();
        return;
    }
    invalidateSelectionInPlans();
    // The areas collected under the hold are drawn as it goes; the other
    // windows of the plan catch up with the change, and the plan is drawn
    // as a whole.
    mDocumentHold.reset();
    if (Document* document = mEdit->getDocPtr()) {
        document->refreshPlanViews(plan, &mEdit->getView());
    }
    plan->invalidateObject(nullptr, kEditBehaviorRedrawWhole, false);
    mInvalidated = false;
    if (basePlanWindow* window = mEdit->getView().getWindow()) {
        window->refreshWindow();
    }
}

void EditBehavior::releaseDocument()
{
    mDocumentHold.reset();
    if (mEdit == nullptr) {
        return;
    }
    if (Document* document = mEdit->getDocPtr(); document != nullptr && mInvalidated) {
        document->invalidateViews();
    }
    mInvalidated = false;
    if (basePlanWindow* window = mEdit->getView().getWindow()) {
        window->refreshWindow();
    }
}

void EditBehavior::abort()
{
    if (!hasSelectedHandle()) {
        return;
    }
    selectHandle(-1);
    mEditObject = EditObjectCopy();
    restoreMouseSpeed();
    mKeyState &= static_cast<uint8_t>(~kKeyStateSpeedLowered);
}

void EditBehavior::finish()
{
    selectHandle(-1);
    mEditObject = EditObjectCopy();
    restoreMouseSpeed();
    mKeyState &= static_cast<uint8_t>(~kKeyStateSpeedLowered);
}

void EditBehavior::rebuildHandles()
{
    mHandles.clear();
    try {
        buildHandles();
    } catch (const VixException& exception) {
        exception.report();
        mHandles.clear();
    } catch (...) {
        reportUnknown(__LINE__);
        mHandles.clear();
    }
}

void EditBehavior::drawHandles(drawingContext& context) const
{
    drawingContext::penSelector pen(context, host::PenStyle::Solid, 2, getHandlePenColor());
    drawingContext::brushSelector brush(context, getHandleFillColor());
    // A handle whose point on the edit surface the view does not show (behind
    // a perspective camera or past its depth range) is not drawn.
    const devTrans3* transform = nullptr;
    std::shared_ptr<const Surface> surface;
    if (mEdit != nullptr && mEdit->getView().is3DView()) {
        transform = &mEdit->getView().getDevTrans3();
        surface = mEdit->getEditSurface();
    }
    for (const editHandle& handle : mHandles) {
        if (transform != nullptr && surface && !transform->isInDepthRange(surface->getPoint(handle.position))) {
            continue;
        }
        handle.draw(context);
    }
}

void EditBehavior::setHandlesHidden(bool hidden)
{
    for (editHandle& handle : mHandles) {
        handle.hidden = hidden;
    }
}

// --- Pointer speed ------------------------------------------------------------------------

void EditBehavior::adjustMouseSpeed()
{
    if (!allowsMouseSlowdown()) {
        return;
    }
    updateKeyState();
    const int level = mEdit ? mEdit->getPrecision() : 1;
    if ((mKeyState & kKeyStateSpeedLowered) != 0 && !mShiftDown && level <= 1) {
        restoreMouseSpeed();
        mKeyState &= static_cast<uint8_t>(~kKeyStateSpeedLowered);
    } else if (mShiftDown || level > 1) {
        lowerMouseSpeed();
        mKeyState |= kKeyStateSpeedLowered;
    }
}

void EditBehavior::lowerMouseSpeed()
{
    const int saved = mSavedMouseSpeed;
    if (saved == -1) {
        return;
    }
    const int level = mEdit ? mEdit->getPrecision() : 1;
    if (level <= 1) {
        host::writePointerSpeed(1);
        return;
    }
    const int c = std::min(level, 10);
    const int speed = static_cast<int>(std::lround((11.0 - c) / 10.0 * saved));
    host::writePointerSpeed(std::clamp(speed, 1, std::max(saved, 1)));
}

void EditBehavior::restoreMouseSpeed() const
{
    if (mSavedMouseSpeed != -1) {
        host::writePointerSpeed(mSavedMouseSpeed);
    }
}

// --- Snapping -----------------------------------------------------------------------------

void EditBehavior::adjustSnapAlgorithms(SnapAlgorithmList&) {}

SnapEngine* EditBehavior::planWindowSnapEngine() const
{
    if (mEdit == nullptr) {
        return nullptr;
    }
    basePlanWindow* window = mEdit->getView().getWindow();
    EditInfo* info = mEdit->getEditInfo();
    if (window == nullptr || !window->isPlanWindow() || info == nullptr) {
        return nullptr;
    }
    return info->getSnapEngine();
}

void EditBehavior::markSnapRay(const Location2& point, double angleDegrees, bool force) const
{
    if (!force && !getPrefMgr().getFlag(kPrefCadRestricted)) {
        return;
    }
    if (SnapEngine* engine = planWindowSnapEngine()) {
        engine->addTrackingLine(mEdit->getEditSurface()->getPoint(point), normalizeAngleDegrees(angleDegrees), force);
    }
}

void EditBehavior::configureSnapQuery(SnapQuery&) {}

void EditBehavior::collectSnapCandidates(SnapQuery&) {}

bool EditBehavior::provideSnap(const SnapQuery&, SnapSettings&)
{
    return false;
}

std::optional<Location3> EditBehavior::projectMousePoint(TovelView& view, const Location2& devicePoint,
                                                         const std::shared_ptr<const Surface>& surface) const
{
    if (!surface) {
        return std::nullopt;
    }
    return projectDevicePoint(view, devicePoint, *surface);
}

std::optional<Location3> projectDevicePoint(TovelView& view, const Location2& devicePoint, const Surface& surface)
{
    const segment3 ray = view.getDevTrans3().getViewRay(Location3(devicePoint, 0.0));
    const std::optional<Location2> onSurface = surface.intersectRay(ray.getStart(), ray.getOffset());
    if (!onSurface) {
        return std::nullopt;
    }
    return surface.getPoint(*onSurface);
}

// --- Feedback, points and the rest of the base ------------------------------------------

namespace {

constexpr double kFeedbackBudgetSeconds = 0.025;
constexpr int32_t kSelectStateValue = 23449;

const editHandle& zeroHandle()
{
    static const editHandle handle = [] {
        editHandle zero;
        zero.cursorId = 0;
        zero.shape = 0;
        return zero;
    }();
    return handle;
}

// Feedback copies are shown as their controller shows its selection.
void drawSelectedFor(lobject& object, drawingContext& context, edit* controller)
{
    if (controller != nullptr) {
        object.drawSelected(context, *controller);
    } else {
        object.drawSelected(context, int16_t(-1));
    }
}

} // namespace

void EditBehavior::drawFeedback(drawingContext& context)
{
    try {
        const EditBudgetTimer timer;
        for (size_t i = 0; i < mFeedbackCopies.size(); ++i) {
            const std::shared_ptr<lobject>& object = mFeedbackCopies[i].getFirst();
            if (!object) {
                VIX_THROW(kVixNullPointer, "iter->mObject");
            }
            if (mFeedbackLimit == 0 && timer.elapsed() >= kFeedbackBudgetSeconds) {
                mFeedbackLimit = static_cast<uint32_t>(i);
            }
            if (mFeedbackLimit != 0 && i >= mFeedbackLimit) {
                break;
            }
            drawSelectedFor(*object, context, mEdit);
        }
        if (const std::shared_ptr<lobject>& copy = mEditObject.getFirst()) {
            drawSelectedFor(*copy, context, mEdit);
            // The extent dimensions of the segment being reshaped.
            auto* dimensionable = dynamic_cast<DimensionableInterface*>(copy.get());
            if (dimensionable != nullptr && mEdit != nullptr && showsExtentDimensions()) {
                dimensionable->drawDimensionEditFeedback(*mEdit);
            }
        }
        // The dimensions tied to the copy stand where it stands now.
        for (const std::unique_ptr<dimenLine>& dimension : mTemporaryDimensions) {
            dimension->rebuild();
            if (dimension->markCheck() != 1) {
                dimension->drawObject(context);
            }
        }
    } catch (const VixException& exception) {
        exception.report();
        abort();
    } catch (...) {
        reportUnknown(__LINE__);
        abort();
    }
}

bool EditBehavior::start()
{
    abort();
    if (mEdit == nullptr) {
        return false;
    }
    EditInfo* info = mEdit->getEditInfo();
    if (info == nullptr) {
        return false;
    }
    // A cancelled drag leaves no snap behind: the pointer is snapped again
    // where it stands.
    mEdit->resetSnap(true);
    info->snapAt(mEdit->getCurrentDevicePoint());
    Location2 snapped;
    return mEdit->getSnappedPoint(snapped);
}

bool EditBehavior::isControlDown() const
{
    return host::isKeyDown(host::Key::Control);
}

bool EditBehavior::acceptsSnapTarget(const SnapCandidate&)
{
    return true;
}

const editHandle& EditBehavior::getSelectedHandleRay() const
{
    if (mSelectedHandle >= 0 && static_cast<size_t>(mSelectedHandle) < mHandles.size()) {
        return mHandles[static_cast<size_t>(mSelectedHandle)];
    }
    return zeroHandle();
}

Location2 EditBehavior::getHandlePoint() const
{
    const editHandle& ray = getSelectedHandleRay();
    // The direction carries the ray's length already: the far end lies the
    // ray's length along its unit direction.
    return ray.position + Vector2(ray.direction.dx, ray.direction.dy, ray.length);
}

void EditBehavior::snapPoint(const Location2& in, Location2& out) const
{
    out = in;
    if (mEdit != nullptr) {
        mEdit->getSnappedPoint(out);
    }
}

void EditBehavior::updateStatusBar()
{
    const Location2 current = getCurrentPoint();
    statusBar::showSegment(getStartPoint(), current, 0.0);
    statusBar::showCoordinates(Location3(current, 0.0));
}

double EditBehavior::getBumpDistance() const
{
    return getEdit().bumpDistanceAtCurrentPoint();
}

Vector2 EditBehavior::getDisplacement() const
{
    return getCurrentPoint() - getStartPoint();
}

bool EditBehavior::isNotCopyMode() const
{
    return mEdit == nullptr || mEdit->getMode() != kCommandCopyMode;
}

void EditBehavior::redrawSelection()
{
    if (mEdit != nullptr) {
        mEdit->invalidateSelectedObjects();
    }
}

bool EditBehavior::isClickPointUsable() const
{
    if (!usesClickPoint() || mEdit == nullptr || !mEdit->hasMovedSinceFeedback()) {
        return false;
    }
    const EditInfo* info = mEdit->getEditInfo();
    if (info == nullptr || info->getEdit() != mEdit) {
        return false;
    }
    if (usesClickPointOverObjects()) {
        return true;
    }
    FindInfoResult result(nullptr);
    return !mEdit->pickAt(mEdit->getCurrentDevicePoint(), result);
}

void EditBehavior::setEditObject(lobject* object)
{
    mEditObject = object ? object->makeEditCopy() : EditObjectCopy();
    collectTemporaryDimensions();
}

void EditBehavior::makeFeedbackCopies()
{
    if (mEdit == nullptr || mEdit->isSingleObjectEdit()) {
        return;
    }
    const EditBudgetTimer timer;
    for (lobject* object : mEdit->getSelection()) {
        if (timer.elapsed() >= kFeedbackBudgetSeconds) {
            break;
        }
        if (object == nullptr) {
            VIX_THROW(kVixNullPointer, "(*iter)");
        }
        addFeedbackCopy(object->makeEditCopy());
    }
}

void EditBehavior::addFeedbackCopy(const EditObjectCopy& record)
{
    if (record.getFirst()) {
        mFeedbackCopies.push_back(record);
    }
}

bool EditBehavior::isCreationSuppressed() const
{
    if ((mKeyState & kKeyStateAlt) != 0 || mMouseButton == 1) {
        return true;
    }
    const uint8_t keys = kKeyStateZ | kKeyStateAltZ | kKeyStateX | kKeyStateC | kKeyStateF;
    return mMouseButton == 0 && (mKeyState & keys) == 0 &&
           getPrefMgr().values().getInt(kPrefCadState) == kSelectStateValue;
}
