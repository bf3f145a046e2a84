#pragma once
// The child window that shows a sheet of a document in 2D: a floor plan, a
// layout sheet or a CAD detail. It paints the sheet (background, then the
// plan's objects), zooms with the wheel about the pointer, scrolls, keeps the
// window title and the auto-save timer of its view, and carries the sheet
// commands of its command table.
#include <cstdint>
#include <optional>
#include <string>

#include "app/basePlanWindow.h"

class drawingContext;
class editGrid;
struct ContextRect;
struct PictureBounds;
struct SheetPlacement;

class CadWindow : public basePlanWindow {
public:
    CadWindow(basePlan* plan, std::shared_ptr<Document> document, const devTrans* transform, uint16_t windowFlags);
    ~CadWindow() override;

    // --- The plan window's operations -------------------------------------------------
    bool is3DView() const override { return false; }
    void hitTest(FindInfo& info) override;
    void refreshWindow() override;
    // The plan comes from the draw cache when it holds one.
    void refreshFeedback() override;

    // --- What a document asks of its windows -----------------------------------------
    bool isCreated() const override { return getNativeFrame() != nullptr; }
    bool isPlanWindow() const override { return true; }
    bool requestClose() override { return closeWindow(); }
    void closeNow() override;
    // A plan without paper takes the sheet set-up new plans start from.
    void initPageSetup() override;
    void showViewFacts() override;

    // --- The child window's operations ------------------------------------------------
    void onCreate() override;
    void onSize(int32_t width, int32_t height) override;
    bool canClose() override;
    bool onDoubleClickRelease(const mouseEvent& event) override;
    bool onButtonDown(const mouseEvent& event) override;
    bool onMouseWheel(uint16_t keyFlags, int16_t delta, int32_t screenX, int32_t screenY) override;
    int32_t onKeyUp(uint32_t virtualKey, uint32_t keyData) override;
    void onBeforePaint() override;
    void onAfterPaint() override;
    void draw(windContext& context, const WindowRect& update) override;
    void onScroll(uint32_t code, uint32_t position, uint32_t message) override;
    void scrollBy(int32_t dx, int32_t dy) override;
    void onTimer(uint32_t id) override;
    void onActivate(bool active) override;
    void installAccelerators() override;
    int32_t onOtherMessage(uint32_t message, uint32_t wParam, int32_t lParam) override;
    bool updateMenus(wxMenuBar* menuBar) override;
    void deleteSelection() override;
    bool onMiddleButtonDownExtra(const mouseEvent& event) override;
    void onIdle() override;

    // --- Sheet operations -------------------------------------------------------------
    // Fits the whole plan into the window, remembering the view it leaves.
    virtual void fillWindow();
    void fitPlanToWindow(bool keepEdit) override;
    // Zooms by the factor (above 1 shows more of the plan) about the point
    // dx, dy pixels from the window centre.
    bool zoomByFactor(double factor, int32_t dx, int32_t dy);
    // The factor of a wheel turn: a notch towards the user shows 10 % more
    // of the plan, a notch away 10 % less; never below 0.1.
    static double wheelZoomFactor(int16_t delta);
    void draw2D(windContext& context, const WindowRect& update);
    // What the edit overlay shows over the painted rectangle.
    void drawEditFeedback(windContext& context, const WindowRect& update);
    // Background colour (or paper) and reference grids under the plan.
    void drawBackground(drawingContext& context, const ContextRect& rect);
    // The paper of the plan's page setup centred on the picture's bounds,
    // turned by the angle.
    void drawPaper(drawingContext& context, const PictureBounds& bounds, double angle);
    // The paper where it lies, its shadow, the meeting lines of its pages
    // and the outline of what its printout covers.
    void drawPaperSheet(drawingContext& context, const SheetPlacement& sheet, double share);
    // One grid over the device rectangle, drawn so that drawing it again
    // restores the pixels; nothing for a grid that is off or too fine.
    void drawReferenceGrid(const editGrid& grid, TovelView& view, const ContextRect& rect, drawingContext& context);
    // Display Reference Grid: the plan's reference grid shows or goes, with
    // its menu item.
    void toggleReferenceGrid();
    // The accelerator table name of the window's view.
    std::string getWindowName() const;
    static bool isWallDrawingMode(int32_t mode);

protected:
    void collectCommandTables(std::vector<const CommandTable*>& tables) const override;

private:
    // The toolkit gives a new child its size only after it is shown, in
    // steps: the fit made at creation is made again at each new size until
    // the user zooms, scrolls or presses a button.
    bool mFitPending = false;
    int32_t mFitWidth = 0;
    int32_t mFitHeight = 0;
};
