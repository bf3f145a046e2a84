#pragma once
// The editing overlay of one plan window: the edit feedback (rubber bands,
// handles, objects being drawn) and the cross-hair are drawn into an
// off-screen picture of their own, kept from one draw to the next, and shown
// over the plan window either as a translucent layer or, with "Use XOR Edit
// Feedback", combined into the plan window's pixels by exclusive-or, so that
// drawing the same picture again takes it away. The plan itself is never
// drawn into the picture.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/OverlayWindow.h"

class MemoryContext;
class basePlanWindow;
class rgbColor;
class windContext;

class EditingOverlayWindow : public OverlayWindow {
public:
    EditingOverlayWindow();
    ~EditingOverlayWindow() override;

    // Lays the overlay over the plan window's client area and shows it; the
    // main frame must exist (the program's null-pointer error otherwise).
    void createFor(basePlanWindow* planWindow);
    // Follows the plan window's client area and "Overlay Transparency";
    // draws again at once with redraw.
    void reposition(bool redraw);
    // Whether the plan window's client area has moved from under the overlay.
    bool isMisplaced() const;
    // Draws even while the overlay is hidden.
    void forceDraw();
    bool Show(bool show = true) override;
    void drawOverlay() override;

    // The plan window's paint over the rectangle of its freshly painted
    // plan: with exclusive-or feedback the feedback picture is combined into
    // the context there (a paint of the whole window draws the feedback
    // again first); otherwise the translucent layer is blended over it.
    void paintInto(windContext& context, const WindowRect& area);
    // Whether the plan window's pixels hold anything of the overlay.
    bool isShownInPlanWindow() const;

    basePlanWindow* getPlanWindow() const { return mPlanWindow; }
    bool isForcedDraw() const { return mForcedDraw; }
    MemoryContext* getCache() const { return mCachedMemoryContext.get(); }
    // How many times the feedback picture was made anew.
    int32_t getCacheBuilds() const { return mCacheBuilds; }
    // The colour that stands for "nothing here" in the layer: the plan
    // background with its red one step up (254 for 255).
    static rgbColor getKeyColour();

protected:
    void layerChanged(const std::vector<WindowRect>& areas) override;

private:
    using TransformValues = std::array<double, 4>;
    TransformValues viewTransformValues() const;
    bool isPlanWindowReady() const;
    // The feedback picture for the area, all of it the background: kept
    // while the area, the view's scale and offset and the background stay,
    // made anew otherwise.
    void prepareCache(const WindowRect& area, uint32_t background);
    // The feedback and the cross-hair into the picture, over the background
    // put back where the last draw left something: the boxes drawn into.
    std::vector<WindowRect> drawFeedback(MemoryContext& context, uint32_t background);
    // The feedback picture drawn into the areas (and what was combined
    // there before) combined into the device by exclusive-or, so that the
    // device shows the new picture where it showed the old; where the
    // combined picture changed.
    std::vector<WindowRect> combineXor(host::Device* target, const host::Bitmap& picture,
                                       const std::vector<WindowRect>& drawn);
    // Takes the combined picture out of the device again (when there is
    // one) and forgets it: where it was.
    std::vector<WindowRect> removeXor(host::Device* target);
    WindowRect clientArea() const { return WindowRect{0, 0, mWidth, mHeight}; }

    basePlanWindow* mPlanWindow = nullptr;
    std::unique_ptr<MemoryContext> mCachedMemoryContext;
    TransformValues mCachedTransform{};
    bool mForcedDraw = false;
    // Where the overlay lies on the screen and its size.
    int32_t mX = 0;
    int32_t mY = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    WindowRect mCacheRect;
    uint32_t mCacheBackground = 0;
    int32_t mCacheBuilds = 0;
    // Where the feedback picture holds anything but its background.
    std::vector<WindowRect> mDrawnAreas;
    // With exclusive-or feedback: the picture combined into the plan
    // window's pixels (0 where nothing is), its size and the boxes of what
    // it holds.
    std::vector<uint32_t> mXorPicture;
    int32_t mXorWidth = 0;
    int32_t mXorHeight = 0;
    std::vector<WindowRect> mXorAreas;
};
