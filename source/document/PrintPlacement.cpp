// Placing a floor on the printed page.
#include <algorithm>
#include <memory>
#include <optional>

#include "cad/picture.h"
#include "document/PlanObjects.h"
#include "document/SheetExtents.h"
#include "document/ValueGuard.h"
#include "document/plan.h"
#include "draw/drawingContext.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/devTrans.h"
#include "foundation/transform.h"
#include "images/PrintSettings.h"
#include "images/pictframe.h"
#include "images/printContext.h"
#include "images/sheetSetup.h"
#include "shell/TovelView.h"

namespace {

constexpr double kPrintPlacementQuarterTurn = 1.5707963267948966;
// Print scales up to this leave the scale to the integer scale code.
constexpr double kSmallestPrintScale = 0.00001;

DoubleRect mappedRect(const devTrans& transform, const DoubleRect& area)
{
    // The transform may reverse an axis, so the mapped corners are sorted again: (0, 50) and (10,
    // 30) become the rectangle from (0, 30) to (10, 50).
    const Location2 a = transform.deviceToPlan(Location2(area.x0, area.y0));
    const Location2 b = transform.deviceToPlan(Location2(area.x1, area.y1));
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

} // namespace

// Picks the rectangle and turn to print, places the context by them, then lets it take the view.
// An area from the caller goes before the sheet frame, and the view's page serves where neither
// applies.
bool plan::setupPrintPlacement(printContext& context, TovelView& view, const PrintSettings& settings,
                               const DoubleRect* area)
{
    // The page of the view is turned back by the view's own turn.
    const double viewRotation = view.getTransform().getTransform().getRotation();
    DoubleRect rect;
    double rotation = 0.0;
    // A given area is printed unturned: rotation stays 0 even when the view is turned.
    if (area != nullptr) {
        rect = mappedRect(context.getTransform(), *area);
    } else if (mPicture != nullptr) {
        const sheetSetup* setup = findSheetSetup();
        // This exit comes before the context is placed, so a bad set-up leaves no half-made
        // placement.
        if (setup == nullptr || !setup->isGood()) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "_sheetSetupInfo.isGood()");
            return false;
        }
        if (settings.printViewPage) {
            rect = context.getPageRect(view);
            rotation = -viewRotation;
        } else {
            // The paper lies along the frame's axis turned by a quarter.
            if (const pictframe* frame = mPicture->findSheetFrame()) {
                rect = uprightFrameRect(*frame);
                rotation = frame->getAxis().getVector().getAngle() + kPrintPlacementQuarterTurn;
            }
        }
    } else {
        rect = context.getPageRect(view);
        rotation = -viewRotation;
    }
    // A rectangle without width or height cannot be scaled to paper, so the view's page replaces
    // it, together with the turn that belongs to that page.
    if (rect.x1 - rect.x0 == 0.0 || rect.y1 - rect.y0 == 0.0) {
        rect = context.getPageRect(view);
        rotation = -viewRotation;
    }
    const bool mirror = view.getTransform().getScaleX() < 0.0;
    // A scale of 0.5 is used as it is for both axes; 0 or a negative scale hands the choice to the
    // scale code.
    if (settings.printScale > kSmallestPrintScale) {
        context.place(rect, settings.printScale, settings.printScale, rotation, mirror);
    } else {
        context.placeWithScaleCode(rect, settings.scaleCode, rotation, mirror);
    }
    {
        // The frame printed with the sheet is a copy marked for printing;
        // the picture keeps its own.
        std::optional<ValueGuard> frameGuard;
        if (mPicture != nullptr) {
            // The guard must exist before the frame is replaced, so that it holds the picture's
            // own frame.
            frameGuard.emplace(makePictureFrameGuard(*mPicture));
            if (context.getFrameOption(0) == 1 && context.getFrameOption(1) == 1) {
                if (std::unique_ptr<pictframe> printed = mPicture->copySheetFrame()) {
                    // Never displayed: the boundary itself is not printed.
                    printed->setHiddenForPrint(true);
                    mPicture->copySheetFrameFrom(*printed);
                }
            }
        }
        // The view has to be taken inside this block, while the marked copy is still in the
        // picture; the guard ends with the block.
        context.takeView(view, settings);
    }
    // The context collects its error code through the steps above, so one test at the end covers
    // both placing and taking the view.
    if (context.getErrorCode() != 0) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, context.getErrorCode());
        return false;
    }
    return true;
}

void plan::preparePrint(const printContext& context, drawingContext& device, devTrans& transform)
{
    // The guards are made before any flag is set, so that they hold the earlier values.
    ValueGuard printMode = makePlanFlagGuard(*this, &plan::getOwnerFlagBit0, &plan::setOwnerFlagBit0);
    // A floor of a document without defaults has no set-up to mark.
    std::optional<ValueGuard> setupPrinting;
    sheetSetup* setup = findSheetSetup();
    if (setup != nullptr) {
        setupPrinting.emplace(makeSheetSetupFlagGuard(*setup, &sheetSetup::isPrinting, &sheetSetup::setPrinting));
    }
    setOwnerFlagBit0(true);
    // No guard covers this flag, so the caller's transform still has it after the return.
    transform.setPrinting(true);
    if (setup != nullptr && context.marksSheetSetup()) {
        setup->setPrinting(true);
    }
    print(context, device, transform);
}

void plan::print(const printContext& /*context*/, drawingContext& device, const devTrans& transform)
{
    // The transform goes in first, so that the visible rectangle is read with it in force.
    device.setTransform(transform);
    const ContextRect& visible = device.getVisibleRect();
    drawSheetObjects(*this, device, DoubleRect{visible.left, visible.top, visible.right, visible.bottom});
}
