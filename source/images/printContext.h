#pragma once
// Where a sheet goes on the printed page: the part of the plan printed, its
// turn, its scale and whether it is mirrored. The print code prints from this
// placement; the context answers the page a view shows and reports what it
// could not do as a message code.
#include <cstdint>

#include "foundation/TransformTypes.h"
#include "foundation/devTrans.h"

class TovelView;
struct PrintSettings;

class printContext {
public:
    struct Placement {
        bool placed = false;
        DoubleRect rect;
        double scaleX = 0.0;
        double scaleY = 0.0;
        // The integer scale code used in place of the scales; -1 when the
        // scales were given.
        int32_t scaleCode = -1;
        double rotation = 0.0;
        bool mirror = false;
    };

    virtual ~printContext() = default;

    // The plan rectangle the view's window shows.
    virtual DoubleRect getPageRect(const TovelView& view) const;
    // Places the rectangle with a scale in each direction, or with an
    // integer scale code.
    void place(const DoubleRect& rect, double scaleX, double scaleY, double rotation, bool mirror);
    void placeWithScaleCode(const DoubleRect& rect, int32_t scaleCode, double rotation, bool mirror);
    const Placement& getPlacement() const { return mPlacement; }
    // Takes the view printed from and its print settings.
    virtual void takeView(TovelView& view, const PrintSettings& settings);
    const TovelView* getView() const { return mView; }

    // The two frame options: both 1 print the sheet's frame as a frame of
    // its own.
    int32_t getFrameOption(int which) const { return which == 0 ? mFrameOptions[0] : mFrameOptions[1]; }
    void setFrameOptions(int32_t first, int32_t second)
    {
        mFrameOptions[0] = first;
        mFrameOptions[1] = second;
    }
    // The transform from the printed page to the plan.
    devTrans& getTransform() { return mTransform; }
    const devTrans& getTransform() const { return mTransform; }
    // 0, or the message code of what went wrong.
    int32_t getErrorCode() const { return mErrorCode; }
    void setErrorCode(int32_t code) { mErrorCode = code; }

private:
    Placement mPlacement;
    TovelView* mView = nullptr;
    int32_t mFrameOptions[2] = {0, 0};
    devTrans mTransform;
    int32_t mErrorCode = 0;
};
