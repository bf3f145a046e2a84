#pragma once
// The sheet boundary: a box on a plan or layout showing where the sheet of
// paper lies at the drawing scale. The plan shows it (and lets it be picked
// and snapped to) only while its sheet set-up shows the sheet, and always in
// print preview; a copy marked hidden for printing stands in for it while a
// sheet is printed on a single page, so that the boundary is not printed.
#include <cstdint>

#include "cad/BoxInterface.h"

class picture;
class sheetSetup;

class pictframe : public BoxInterface {
public:
    static constexpr const char* kClassName = "pictframe";
    static constexpr int16_t kType = 38;
    // "Sheet Boundary".
    static constexpr int32_t kTypeNameId = 6038;
    // The palette colour the boundary is drawn in.
    static constexpr int kFrameColorIndex = 3;

    pictframe();
    // The geometry of any box; a frame's hidden-for-printing mark with it.
    explicit pictframe(const BoxInterface& box);
    pictframe(const pictframe& other);
    // The axis as given (start, direction and length) and the width across it.
    pictframe(const pvector& axis, double width);
    // The same, taken into the picture's list at its first free slot after
    // the last (the picture owns it then).
    pictframe(const pvector& axis, double width, picture& owner);
    pictframe& operator=(const pictframe& other);
    ~pictframe() override;

    VISITABLE_AS(pictframe, BoxInterface)
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }
    lobject* clone() const override { return new pictframe(*this); }
    int32_t getTypeNameStringId() const override { return kTypeNameId; }
    int32_t getTypeNameStringId2() const override { return kTypeNameId; }
    bool isManagedObject() const override { return true; }

    bool isHiddenForPrint() const { return mHiddenForPrint; }
    // A frame covers a sheet once it has length and width; the frame a new
    // plan holds until its sheet is fitted has no width and is never shown.
    bool coversSheet() const { return getWidth() > 0.0 && getLength() > 0.0; }
    void setHiddenForPrint(bool hidden) { mHiddenForPrint = hidden; }

    // --- Display ----------------------------------------------------------------
    bool alwaysDisplayed() const override { return true; }
    // Shown only on a plan whose sheet set-up shows the sheet, and never as
    // the stand-in of a printout or before it covers a sheet.
    bool neverDisplayed() const override;
    // Hidden in a 3D view that is not drawn as vectors and in a drawing
    // written out (the DXF export's context, or a metafile export); shown in
    // print preview whatever the sheet set-up says.
    bool isHiddenIn(const drawingContext& context) const override;
    bool isManagedIn(const Document& document) const override;
    // The automatic dimensions of boxes, only where the frame shows.
    void addDimensionPoints(dimenLine& line, TovelView& view) override;
    // The colour is set first, so that the pen the drawing takes is the
    // boundary's own.
    void draw(drawingContext& context) override;
    // Nothing without a view, where the frame is hidden, or on a context
    // that draws no plan objects (previews); else the box in its colour.
    void drawObject(drawingContext& context) override;
    // Selected, the boundary shows its outline in the selection pen; a box's
    // highlighted area would cover the whole sheet and everything drawn on
    // it. Nothing where the frame is hidden.
    using BoxInterface::drawSelected;
    void drawSelected(drawingContext& context, int16_t handle) override;

    // The box with a paper margin at the plan's drawing scale: 3/8 of the
    // nominal unit (an inch, or 2.5 cm with metric units) on the right and
    // at the bottom, 1/8 on the left and at the top. Nothing for bounds of
    // kind 2.
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    // Only where the boundary is shown: in print preview or while the plan
    // shows its sheet.
    bool hitTest(TovelView& view, const BoundingBox& pickBox, int16_t kind) override;
    void findHit(FindInfo& info, FindInfoResult& result) override;
    // No snap points while the plan hides its sheet.
    bool getSnapGeometry(int32_t kind, const Location2& point, double tolerance, SnapExtensionList& extensions,
                         Location2& result) const override;

    // --- Edits ----------------------------------------------------------------------
    bool canDragEdges() const override { return false; }
    bool isOwnerValid() const override { return false; }
    bool isSelectable() const override { return false; }
    bool canResize() const override { return false; }
    bool isClosed2() const override { return false; }
    // Runs the page set-up of the view's window: 1 when the user confirmed
    // it, else 0 (also without a window).
    int32_t openDialog(edit& controller) override;

    // --- Persistence ----------------------------------------------------------------
    // The box; the frame always lies on layer 0.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

private:
    // Hidden in the view (or, without one, never displayed).
    bool isHiddenInView(const TovelView* view) const;
    // Whether the frame covers a sheet and its plan shows the sheet; false
    // without a plan.
    bool planShowsSheet() const;
    void takeFrameColor();

    bool mHiddenForPrint = false;
};

// The frame of a sheet at its drawing scale: the paper's width and height
// (in inches, millimetres divided by 25.4 first; exchanged in landscape) in
// plan units divided by the drawing scale factor. An existing frame keeps
// its width axis and vertical middle: a copy of it takes the new height as
// its axis length (reversed for a negative height) and the new width, moved
// by half the change of length along -y. Without one, a new frame's axis
// starts at (w / 2, 0) and runs |h| along -y (+y for no height). The caller
// owns the result.
pictframe* makePageFrame(const sheetSetup& setup, const pictframe* existing);
