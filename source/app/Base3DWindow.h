#pragma once
// The child window of 3D views (elevations, sections, camera and overview
// views): camera navigation by commands and by dragging with the mouse, the
// camera spin that an orbit fling or Start Camera Spin sets going (one step
// after every completed paint, stopped by a key, the wheel, another command
// or deactivation), and the cancel check that long 3D operations poll.
#include <cstdint>
#include <memory>
#include <string>

#include "app/CadWindow.h"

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

    Base3DWindow(basePlan* plan, std::shared_ptr<Document> document);
    // A window of a 3D view opened from a sheet: its view starts with the
    // transform and the window takes the style flags.
    Base3DWindow(basePlan* plan, std::shared_ptr<Document> document, const devTrans* transform, uint16_t style);
    ~Base3DWindow() override;

    // A window that shows a scene starts as a 3D view of it.
    void onCreate() override;
    bool is3DView() const override { return true; }
    bool isVectorView() const override { return true; }
    bool usesDrawCache() const override;
    // The view's 3D transform keeps its projection on the new client size;
    // sizes below 2 pixels are ignored.
    void onSize(int32_t width, int32_t height) override;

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

    // Whether a long 3D operation should stop: Escape waiting or held
    // (looked at up to 20 times, an 'S' key press ending the look without a
    // cancel). During a spin it only stops the spin.
    bool isCancelRequested();

    bool isSpinning() const { return mSpinning; }
    bool isNavigationDragActive() const { return mDragActive; }
    int32_t getSpinCommand() const { return mSpinCommand; }
    double getSpinAmount() const { return mSpinAmount; }
    void startSpin();
    void stopSpin();

protected:
    void collectCommandTables(std::vector<const CommandTable*>& tables) const override;

private:
    static bool isNavigationMode(int32_t mode);
    void onStartCameraSpin();
    void hideOverlay();
    void showOverlay();

    int32_t mSpinCommand = 0;
    bool mDragActive = false;
    bool mSpinning = false;
    double mDragStartX = 0.0;
    double mDragStartY = 0.0;
    double mDragDx = 0.0;
    double mDragDy = 0.0;
    double mSpinAmount = 0.0;
    // Tick count of the drag start or of the last navigation step, when
    // there is one.
    bool mHasLastMove = false;
    uint32_t mLastMoveTime = 0;
};

// Makes and shows a 3D window for the view's plan of the document; null when
// it could not be made. The native window owns the result.
Base3DWindow* createBase3DWindow(basePlan* plan, const std::shared_ptr<Document>& document);
