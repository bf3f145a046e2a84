// Fitting a sheet's drawing scale and its paper frame to what it shows.
#include <cmath>
#include <memory>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/SheetExtents.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "foundation/TransformTypes.h"
#include "images/pictframe.h"
#include "images/sheetSetup.h"
#include "shell/TovelView.h"
#include "shell/WindowShell.h"

namespace {

// The page has no width or no height.
constexpr long long kEmptyPage = 314002357;

// The box of the sheet's objects as the view shows them; false when it is
// empty or has no width or no height.
bool sheetExtent(basePlan& sheet, TovelView* view, BoundingBox& box)
{
    sheet.invalidateBounds();
    sheet.addToBounds(view, box);
    return box.isValid() && box.maxX - box.minX > 0.0 && box.maxY - box.minY > 0.0;
}

DoubleRect toRect(const BoundingBox& box) { return {box.minX, box.minY, box.maxX, box.maxY}; }

// Doubling and halving keep lengths above 1 whole.
double doubled(double length) { return length * 2.0 > 1.0 ? std::ceil(length * 2.0) : length * 2.0; }
double halved(double length) { return length / 2.0 > 1.0 ? std::floor(length / 2.0) : length / 2.0; }

} // namespace

void basePlan::fitPictureFrame(const sheetSetup& setup)
{
    picture* frames = getSheetPicture();
    if (frames == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "cad != NULL");
        return;
    }
    // The frame keeps its middle when the paper or the scale changes. A new
    // picture's frame, the one-unit stub down from the origin, keeps its
    // middle too: a new plan's sheet lies round the origin, in the middle of
    // what its window first shows.
    const pictframe* existing = frames->ensureSheetFrame();
    const std::unique_ptr<pictframe> fitted(makePageFrame(setup, existing));
    frames->copySheetFrameFrom(*fitted);
}

sheetSetup* plan::findSheetSetup() const
{
    return getGenInfo() != nullptr ? &getSheetSetup() : nullptr;
}

printerSetupInfo* plan::findPrinterSetup() const
{
    return getGenInfo() != nullptr ? &getPrinterSetup() : nullptr;
}

void plan::fitPictureFrame(const sheetSetup& setup)
{
    if (mDocument == nullptr) {
        basePlan::fitPictureFrame(setup);
        return;
    }
    mDocument->forEachFloor([&setup](plan& floor) { floor.basePlan::fitPictureFrame(setup); });
}

void basePlan::fitScaleToSheet(TovelView* view)
{
    picture* frames = getSheetPicture();
    sheetSetup* setup = findSheetSetup();
    if (frames == nullptr || setup == nullptr || !setup->isGood()) {
        return;
    }
    BoundingBox extent(0);
    if (!sheetExtent(*this, view, extent)) {
        return;
    }
    const DoubleRect b = toRect(extent);
    const drawingScale r = setup->getScale();
    const pictframe* frame = frames->findSheetFrame();
    const DoubleRect page = frame != nullptr ? uprightFrameRect(*frame) : DoubleRect{};
    if (page.x1 - page.x0 <= 0.0 || page.y1 - page.y0 <= 0.0) {
        reportInternalErrorCode(__FILE_NAME__, __LINE__, kEmptyPage);
        return;
    }
    const double e = r.getFactor();
    drawingScale q = r;
    auto fits = [&](const drawingScale& scale) { return !isBoxMuchLarger(b, page, e / scale.getFactor()); };

    drawingScale result = r;
    if (isBoxMuchLarger(b, page, 1.0)) {
        // Too large at the present scale: double the plan length until it fits.
        double d = std::ceil(q.getPlanLength());
        q.setPlanLength(d);
        while (!fits(q)) {
            d *= 2.0;
            q.setPlanLength(d);
        }
        result = q;
    } else {
        // It fits: halve the plan length, then double the paper length, as
        // long as it still fits; the last scale that fitted stays.
        drawingScale p = r;
        double d = std::floor(q.getPlanLength());
        q.setPlanLength(d);
        bool fitting = fits(q);
        for (;;) {
            if (d < 1.0) {
                if (fitting) {
                    q.setPlanLength(1.0);
                    d = q.getPaperLength();
                    if (d > 1.0) {
                        d = std::ceil(d);
                    }
                    q.setPaperLength(d);
                    while (fits(q)) {
                        p = q;
                        d = doubled(d);
                        q.setPaperLength(d);
                    }
                }
                break;
            }
            if (!fitting) {
                break;
            }
            p = q;
            d = halved(d);
            q.setPlanLength(d);
            fitting = fits(q);
        }
        result = p;
    }
    setup->setScale(result);
    fitPictureFrame(*setup);
    centreOnSheet(view);
}

void basePlan::centreOnSheet(TovelView* view)
{
    picture* frames = getSheetPicture();
    sheetSetup* setup = findSheetSetup();
    if (frames == nullptr || setup == nullptr || !setup->isGood()) {
        return;
    }
    if (view != nullptr && view->getWindow() != nullptr) {
        windowEndCurrentMode(*view->getWindow());
    }
    BoundingBox extent(0);
    sheetExtent(*this, view, extent);
    if (!extent.isValid()) {
        return;
    }
    // A floor lies in the sheet's own plane: its corners map by x and y.
    BoundingBox mapped(0);
    for (const Location3& corner : extent.getCorners()) {
        mapped.extendXY(Location2(corner.x, corner.y));
    }
    const DoubleRect q = toRect(mapped);
    if (!(q.x1 - q.x0 > 0.0 && q.y1 - q.y0 > 0.0)) {
        return;
    }
    pictframe* frame = frames->findSheetFrame();
    if (frame == nullptr) {
        return;
    }
    const DoubleRect page = uprightFrameRect(*frame);
    const double dx = (q.x0 + q.x1) / 2.0 - (page.x0 + page.x1) / 2.0;
    const double dy = (q.y0 + q.y1) / 2.0 - (page.y0 + page.y1) / 2.0;
    frame->moveBy(Vector2(dx, dy));
}
