/*
 * Decides where the sheet boundary of a plan is drawn, picked, snapped to and counted in the
 * bounds, and builds the box that matches a sheet of paper at the drawing scale. The display tests
 * go from the frame through the picture holding it to that picture's plan and ask the plan's sheet
 * set-up; a break in that chain means the sheet is not shown. Drawing and dimensioning share one
 * view test, which lets print preview override the set-up, while picking makes the preview
 * exception itself. makePageFrame stands apart: it needs just a set-up and, optionally, the frame
 * to replace.
 */
#include "images/pictframe.h"

#include <cmath>
#include <utility>

#include "cad/picture.h"
#include "document/basePlan.h"
#include "document/baseIOStream.h"
#include "draw/drawingContext.h"
#include "dwg/DWGDirectContext.h"
#include "edit/edit.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "images/sheetSetup.h"
#include "model/FindInfo.h"
#include "shell/LegacyPalette.h"
#include "shell/TovelView.h"
#include "shell/WindowShell.h"

namespace {

// The paper margin around the frame, in nominal units: the printers' own
// margins on the right and at the bottom are the wider ones.
constexpr double kFrameMarginWide = 0.375;
constexpr double kFrameMarginNarrow = 0.125;
// Plan units of the nominal unit: an inch, or 2.5 cm with metric units.
constexpr double kNominalImperial = 1.0;
constexpr double kNominalMetric = 2.5;
// Bounds of this kind leave the frame out.
constexpr int32_t kFramelessBounds = 2;
constexpr double kFrameMillimetresPerInch = 25.4;

// The plan whose picture holds the frame; null for a loose frame.
const basePlan* framePlanOf(const pictframe& frame)
{
    const picture* holder = frame.getPicture();
    return holder != nullptr ? holder->getOwner() : nullptr;
}

const sheetSetup* frameSheetOf(const pictframe& frame)
{
    const basePlan* plan = framePlanOf(frame);
    return plan != nullptr ? plan->findSheetSetup() : nullptr;
}

} // namespace

pictframe::pictframe()
{
    takeFrameColor();
}

// The argument may be a frame seen through its base type, so the mark is looked up at run time; a
// plain box leaves it false.
pictframe::pictframe(const BoxInterface& box) : BoxInterface(box)
{
    if (const auto* frame = dynamic_cast<const pictframe*>(&box)) {
        mHiddenForPrint = frame->mHiddenForPrint;
    }
    takeFrameColor();
}

pictframe::pictframe(const pictframe& other) : BoxInterface(other), mHiddenForPrint(other.mHiddenForPrint) {}

pictframe::pictframe(const pvector& axis, double width)
{
    setAxis(axis);
    setWidth(width);
    takeFrameColor();
}

// The delegated constructor has set axis, width and colour before the picture gets the pointer.
// The picture owns the frame from then on, so the caller must not delete it.
pictframe::pictframe(const pvector& axis, double width, picture& owner) : pictframe(axis, width)
{
    owner.addObject(this, -1, 1);
}

pictframe& pictframe::operator=(const pictframe& other)
{
    if (this != &other) {
        BoxInterface::operator=(other);
        mHiddenForPrint = other.mHiddenForPrint;
    }
    return *this;
}

pictframe::~pictframe() = default;

void pictframe::takeFrameColor()
{
    byLayerColor colour;
    colour.setFromColorIndex(kFrameColorIndex, false);
    setByLayerColor(colour);
}

bool pictframe::planShowsSheet() const
{
    const sheetSetup* setup = frameSheetOf(*this);
    return coversSheet() && setup != nullptr && setup->showsSheet();
}

// Both conditions must hold for the frame to show: a plan that shows its sheet and a clear
// hidden-for-printing mark. A loose frame has no plan, so it is never displayed.
bool pictframe::neverDisplayed() const
{
    return !(planShowsSheet() && !mHiddenForPrint);
}

bool pictframe::isHiddenIn(const drawingContext& context) const
{
    // The boundary is shown where the plan is looked at, on the screen and in
    // print preview; a drawing written out (a DXF drawing or a metafile) is
    // the plan's content, which the boundary is no part of.
    if (DWGDirectToolkit::isDWGDirectContext(context) || context.isMetafileExport()) {
        return true;
    }
    return isHiddenInView(context.getViewPtr());
}

// The order of the tests decides the answer. A frame without size is hidden everywhere; a 3D view
// not drawn as vectors hides it even in print preview; print preview then shows it without looking
// at the set-up or the hidden-for-printing mark. What is left, a null view included, falls to
// neverDisplayed.
bool pictframe::isHiddenInView(const TovelView* view) const
{
    if (!coversSheet()) {
        return true;
    }
    if (view != nullptr) {
        if (view->is3DView() && !view->isVectorView()) {
            return true;
        }
        if (view->isPrintPreview()) {
            return false;
        }
    }
    return neverDisplayed();
}

bool pictframe::isManagedIn(const Document&) const
{
    return !neverDisplayed();
}

void pictframe::addDimensionPoints(dimenLine& line, TovelView& view)
{
    if (!isHiddenInView(&view)) {
        BoxInterface::addDimensionPoints(line, view);
    }
}

void pictframe::draw(drawingContext& context)
{
    takeFrameColor();
    BoxInterface::draw(context);
}

void pictframe::drawSelected(drawingContext& context, int16_t)
{
    // isHiddenIn accepts a null view, so the view has to be tested on its own.
    if (context.getViewPtr() == nullptr || isHiddenIn(context)) {
        return;
    }
    drawOutline(context, false);
}

void pictframe::drawObject(drawingContext& context)
{
    // The context's preview flag is set for drawing on the screen and on
    // paper and cleared for previews (library and dialog pictures).
    if (context.getViewPtr() == nullptr || isHiddenIn(context) || !context.isPreview()) {
        return;
    }
    takeFrameColor();
    BoxInterface::drawObject(context);
}

void pictframe::addToBounds(TovelView* view, BoundingBox& box) const
{
    // Apart from the kind, only the size counts here: a frame that its plan hides still widens the
    // bounds.
    if (box.kind == kFramelessBounds || !coversSheet()) {
        return;
    }
    // The frame is measured in a box of its own, so that the margins widen the frame alone and not
    // what the caller's box already holds.
    BoundingBox own(box.kind);
    BoxInterface::addToBounds(view, own);
    if (!own.isValid()) {
        return;
    }
    const sheetSetup* setup = frameSheetOf(*this);
    const double factor = setup != nullptr ? setup->getDrawingScale() : 1.0;
    const double nominal = gUseMetric != 0 ? kNominalMetric : kNominalImperial;
    // Margins are paper lengths, so dividing by the scale turns them into plan units: at 1/48 with
    // inches the unit is 48, which gives 6 on the narrow sides and 18 on the wide ones. Without a
    // set-up the factor is 1, and a factor of zero or less leaves the nominal unit undivided.
    const double unit = factor > 0.0 ? nominal / factor : nominal;
    own.minX -= kFrameMarginNarrow * unit;
    own.maxY += kFrameMarginNarrow * unit;
    own.maxX += kFrameMarginWide * unit;
    own.minY -= kFrameMarginWide * unit;
    box.extendBox(own);
}

bool pictframe::hitTest(TovelView& view, const BoundingBox& pickBox, int16_t kind)
{
    // Print preview skips planShowsSheet and the size test within it, so the size is tested
    // separately.
    if (!coversSheet() || (!view.isPrintPreview() && !planShowsSheet())) {
        return false;
    }
    return BoxInterface::hitTest(view, pickBox, kind);
}

void pictframe::findHit(FindInfo& info, FindInfoResult& result)
{
    const bool preview = info.mView != nullptr && info.mView->isPrintPreview();
    if (!coversSheet() || (!preview && !planShowsSheet())) {
        return;
    }
    BoxInterface::findHit(info, result);
}

bool pictframe::getSnapGeometry(int32_t kind, const Location2& point, double tolerance,
                                SnapExtensionList& extensions, Location2& result) const
{
    // Unlike picking, snapping makes no exception for print preview.
    return planShowsSheet() && BoxInterface::getSnapGeometry(kind, point, tolerance, extensions, result);
}

int32_t pictframe::openDialog(edit& controller)
{
    basePlanWindow* window = controller.getView().getWindow();
    return window != nullptr && windowRunPageSetup(*window) ? 1 : 0;
}

baseIOStream& pictframe::read(baseIOStream& stream)
{
    BoxInterface::read(stream);
    // Set after the base has read, so that it replaces whatever layer the reading left.
    setLayerNumber(0);
    return stream;
}

baseIOStream& pictframe::write(baseIOStream& stream)
{
    // The hidden-for-printing mark is neither written nor read here, so a frame read into a new
    // object starts with it clear.
    return BoxInterface::write(stream);
}

pictframe* makePageFrame(const sheetSetup& setup, const pictframe* existing)
{
    const double factor = setup.getDrawingScale();
    double paperWidth = setup.getPaperWidth();
    double paperHeight = setup.getPaperHeight();
    if (setup.isPaperMetric()) {
        paperWidth /= kFrameMillimetresPerInch;
        paperHeight /= kFrameMillimetresPerInch;
    }
    // With one plan unit to the inch, 8.5 by 11 paper at 1/48 gives w = 8.5 * 48 = 408 and h = 11
    // * 48 = 528; landscape then exchanges them.
    double w = paperWidth * gUnitsPerInch / factor;
    double h = paperHeight * gUnitsPerInch / factor;
    if (setup.isLandscape()) {
        std::swap(w, h);
    }
    if (existing != nullptr) {
        // The work is done on a copy, so the existing frame stays as it was and its
        // hidden-for-printing mark passes to the result.
        pictframe frame(*existing);
        const double oldLength = frame.getLength();
        const pvector& axis = frame.getAxis();
        Vector2 along = axis.getVector();
        along.setLength(h);
        frame.setAxis(pvector(axis.getStart(), along));
        frame.setWidth(w);
        // For an axis running down from y = 0, a change from 528 to 408 moves the frame down by
        // 60: it then spans -60 to -468, and its middle stays at -264. A longer sheet gives a
        // negative distance and moves it up.
        frame.moveBy(Vector2(0.0, -1.0, (oldLength - h) / 2.0));
        return new pictframe(frame);
    }
    const double direction = h == 0.0 ? 1.0 : -1.0;
    return new pictframe(pvector(Location2(w / 2.0, 0.0), Vector2(0.0, direction, std::fabs(h))), w);
}
