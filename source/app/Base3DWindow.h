#pragma once
// The child window of 3D views (elevations, sections, camera and overview
// views): camera navigation by commands and by dragging with the mouse, the
// camera spin that an orbit fling or Start Camera Spin sets going (one step
// after every completed paint, stopped by a key, the wheel, another command
// or deactivation), and the cancel check that long 3D operations poll.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/CadWindow.h"
#include "foundation/Location2.h"

class AviMovie;
class Face;
class FindInfo;
class imageObj;
class edit;
class Location2;
class Location3;

class Base3DWindow : public CadWindow {
public:
    // The two spin steps and Start Camera Spin.
    static constexpr int32_t kSpinLeft = 20148;
    static constexpr int32_t kSpinRight = 20149;
    static constexpr int32_t kStartCameraSpin = 20150;
    // The mouse navigation modes.
    static constexpr int32_t kOrbitMode = 820;
    static constexpr int32_t kPanMode = 821;
    static constexpr int32_t kDollyMode = 822;
    static constexpr int32_t kTiltMode = 20185;
    // Points the camera at what is clicked.
    static constexpr int32_t kCenterCameraMode = 824;
    // The arrow keys, and the camera commands they send.
    static constexpr int32_t kArrowUp = 20143;
    static constexpr int32_t kArrowRight = 20146;
    static constexpr int32_t kSaveActiveCamera = 815;
    // Adjust Material Definition: a click edits the material of the face.
    static constexpr int32_t kMaterialEditMode = 422;
    // The arrow movement while the arrow keys do nothing.
    static constexpr int32_t kNoArrowMovement = 9;

    Base3DWindow(basePlan* plan, std::shared_ptr<Document> document);
    // A window of a 3D view opened from a sheet: its view starts with the
    // transform and the window takes the style flags.
    Base3DWindow(basePlan* plan, std::shared_ptr<Document> document, const devTrans* transform, uint16_t style);
    ~Base3DWindow() override;

    // A window that shows a scene starts as a 3D view of it.
    void onCreate() override;
    bool is3DView() const override { return true; }
    // A window that closes ends the movie it records with the frames it has.
    bool canClose() override;
    bool isVectorView() const override { return true; }
    bool usesDrawCache() const override;
    // The view's 3D transform keeps its projection on the new client size;
    // sizes below 2 pixels are ignored.
    void onSize(int32_t width, int32_t height) override;
    void onDocumentChanged() override { refreshWindow(); }
    // The scene's drawing is stale: drawn again, the edit's feedback too.
    void refreshScene() override;
    // "Elevation" for elevation views, "3D Views" for the others.
    void installAccelerators() override;
    bool updateMenus(wxMenuBar* menuBar) override;
    void onBeforePaint() override;

    bool onLeftButtonDown(const mouseEvent& event) override;
    bool onLeftButtonUp(const mouseEvent& event) override;
    bool onMouseMove(const mouseEvent& event) override;
    bool onMouseWheel(uint16_t keyFlags, int16_t delta, int32_t screenX, int32_t screenY) override;
    int32_t onKeyDown(uint32_t virtualKey, uint32_t keyData) override;
    void onAfterPaint() override;
    // 3D windows take no timer ticks.
    void onTimer(uint32_t id) override;
    void onActivate(bool active) override;
    int32_t onCommand(int16_t id, uint32_t wParam, int32_t lParam) override;

    // Asks the scene's camera to apply the camera command with the amount
    // (the largest double: the camera's own step); whether the camera moved.
    virtual bool moveCamera(int32_t command, double amount);
    // After a camera command moved the camera and after a wheel zoom.
    virtual void afterCameraChange() {}
    // When a navigation drag or a spin starts while the other does not run.
    virtual void beginInteraction() {}
    // When the last of them ends: neither a drag nor a spin runs.
    virtual void endInteraction() {}

    // Whether a long 3D operation should stop: Escape waiting or held
    // (looked at up to 20 times, an 'S' key press ending the look without a
    // cancel). During a spin it only stops the spin.
    bool isCancelRequested();

    // The face under a device point that the filter (when given) accepts:
    // the front-most face of the vector view's scene (a rendered window
    // casts rays); null when none.
    virtual Face* pickObject(const Location2& devicePoint, const std::function<bool(const Face&)>& filter = {});
    // Makes the view ready to be picked in before its first frame: a click
    // can come before the window's size reached its view (and with it the
    // fit to the scene), and it must find what the window shows under it.
    void prepareForPick();
    // Whether the view's transform stands for a device of the size.
    bool viewHasDeviceSize(int32_t width, int32_t height) const;
    // The objects under the query's point: the object whose face the view
    // shows there (the query's point mapped back through the view's
    // surface); without one, the plan's objects at the point.
    void hitTest(FindInfo& info) override;
    // The query's point from the device point, as the plan window makes it;
    // the window remembers which device point it came from.
    bool preparePickQuery(FindInfo& query, const Location2& devicePoint) override;
    // The point of the face under a device point; false when the view's ray
    // misses it.
    bool pointOnFace(const Location2& devicePoint, const Face& face, Location3& point);
    // Turns the scene's camera towards the point of the face under a device
    // point; false when nothing is hit.
    bool pointCameraAt(const Location2& devicePoint);
    // The camera movement of the arrow keys: 9 (none) unless the window
    // shows a camera or overview, then orbit (0) for a camera that is not
    // perspective, else "Camera Arrow Mode".
    int32_t getArrowMode() const;
    // Opens the material of the face under a device point for editing
    // (faces of kinds 90 and 113 are passed over); true when it was changed.
    bool editMaterialAt(const Location2& devicePoint);

    bool isSpinning() const { return mSpinning; }
    bool isNavigationDragActive() const { return mDragActive; }
    int32_t getSpinCommand() const { return mSpinCommand; }
    double getSpinAmount() const { return mSpinAmount; }
    // Sets the spin going, unless an active edit that is not locked keeps
    // the camera where it is.
    void startSpin();
    void stopSpin();

    // Fill Window: an orthographic view zooms its picture to the scene's
    // faces as a plan window fits its plan; a perspective camera steps back
    // along its viewing direction until every face is in sight.
    void fillWindow() override;
    // A new view is zoomed to its contents: an orthographic one as Fill
    // Window does; a perspective camera keeps where it was placed.
    void zoomToContents();
    // A scroll moves the view's picture and takes the view over from the
    // fit made at opening. A rendered window draws its whole picture anew;
    // a vector window moves its pixels and draws the strip uncovered.
    void scrollBy(int32_t dx, int32_t dy) override;
    // Whether the view shows the document's backdrop picture: the plan
    // settings must show it for the camera's rendering technique and for
    // the view's kind (elevations and sections; orthographic or perspective
    // overviews; other perspective cameras), and the picture file they name
    // must exist.
    bool showsBackdrop() const override;
    // Print: the print dialog, then the view as the window shows it, on one
    // page of a job named after the program and the document.
    bool printView() override;
    // The picture of the whole client area as the window drew it last (drawn
    // again first when asked); null when the window has no picture.
    virtual std::unique_ptr<imageObj> captureClient(bool update);
    // The window's walk-through recorder: while it records, each repaint
    // becomes a frame of its movie.
    AviMovie& getMovie() { return *mMovie; }
    const AviMovie& getMovie() const { return *mMovie; }

protected:
    void collectCommandTables(std::vector<const CommandTable*>& tables) const override;

private:
    // The device point a query's point came from: the one the window
    // prepared it from, else through the active edit's surface, else the
    // view's own surface.
    std::optional<Location2> devicePointOfQuery(const FindInfo& info);
    std::optional<std::pair<Location2, Location2>> mPreparedPick;
    static bool isNavigationMode(int32_t mode);
    const edit* activeEdit();
    // An active edit without the sub-behaviour lock: the window's own
    // navigation gives way to it.
    bool hasUnlockedEdit();
    // Such an edit that does not let the camera move.
    bool editForbidsViewChange();
    void onStartCameraSpin();
    void onArrowKey(int32_t key);
    void onSaveActiveCamera();
    void hideOverlay();
    void showOverlay();

    int32_t mSpinCommand = 0;
    bool mDragActive = false;

    // A new view is fitted to its contents before its window has its size:
    // the fit is made again at each new size until the view is navigated
    // or filled.
    bool mContentsFitPending = false;
    int32_t mContentsFitWidth = 0;
    int32_t mContentsFitHeight = 0;
    bool mSpinning = false;
    std::unique_ptr<AviMovie> mMovie;
    double mDragStartX = 0.0;
    double mDragStartY = 0.0;
    double mDragDx = 0.0;
    double mDragDy = 0.0;
    double mSpinAmount = 0.0;
    // Tick count of the drag start or of the last navigation step, when
    // there is one.
    bool mHasLastMove = false;
    uint32_t mLastMoveTime = 0;

public:
    // --- The vector view's picture (view3d/PanelledDrawWindow.cpp) ----------------------
    // A vector view paints its scene back to front, hidden surfaces removed,
    // panel by panel; Esc in the window stops the drawing.
    void draw(windContext& context, const WindowRect& update) override;
};

// Makes and shows a 3D window for the view's plan of the document; null when
// it could not be made. The native window owns the result.
Base3DWindow* createBase3DWindow(basePlan* plan, const std::shared_ptr<Document>& document);
