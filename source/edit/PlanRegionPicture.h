#pragma once
// The picture of a boxed area of a plan view: the plan objects inside a
// rectangle of the view's window, drawn off-screen by the ordinary drawing
// contexts at the size the user asks for. It goes to the clipboard or into a
// file as an SVG document holding the drawn picture.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TovelView;
class basePlan;
class devTrans;

// The sizes a picture of a plan area is kept at, as an enhanced metafile
// keeps them: the frame in hundredths of a millimetre, the logical extent in
// the picture's own units (first the size at the asked resolution, then the
// pixel size of the drawing) and the viewport extent in pixels of the
// reference device. Each is rounded up to a whole number.
struct MetafileGeometry {
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    int32_t logicalWidth = 0;
    int32_t logicalHeight = 0;
    int32_t viewportWidth = 0;
    int32_t viewportHeight = 0;
};
// The geometry of a picture width x height inches at the resolution, over a
// reference device of the resolution given in dots per inch (0: none, and
// the viewport is the logical extent).
MetafileGeometry metafileGeometry(double widthInches, double heightInches, int32_t dotsPerInch,
                                  int32_t referenceDotsPerInch);

class PlanRegionPicture {
public:
    PlanRegionPicture(int32_t width, int32_t height);

    int32_t getWidth() const { return mWidth; }
    int32_t getHeight() const { return mHeight; }
    // 0x00RRGGBB, rows top-down.
    const std::vector<uint32_t>& getPixels() const { return mPixels; }
    std::vector<uint32_t>& pixels() { return mPixels; }
    uint32_t pixelAt(int32_t x, int32_t y) const { return mPixels[static_cast<size_t>(y) * mWidth + x]; }

    // The metafile sizes of the picture; without them the picture is its
    // pixels at 96 dots per inch.
    const MetafileGeometry& getGeometry() const { return mGeometry; }
    void setGeometry(const MetafileGeometry& geometry) { mGeometry = geometry; }

    // The SVG document of the picture, as wide and high as its frame, its
    // pixels filling it; empty when it cannot be written.
    std::string toSvg() const;
    // Writes the SVG document to the path, replacing the file only once it
    // is complete; false when it could not be written.
    bool writeSvg(const std::string& path) const;

private:
    int32_t mWidth;
    int32_t mHeight;
    std::vector<uint32_t> mPixels;
    MetafileGeometry mGeometry;
};

// The size the user gives the picture: its width in inches, its resolution
// and the line weight of a vector view.
struct PictureSize {
    double widthInches = 6.0;
    int32_t dotsPerInch = 600;
    uint16_t lineWeight = 1;
};

// Answers the size dialog in place of the user (tests, scripted runs): true
// for OK with the size changed, false for Cancel.
using PictureSizeHook = std::function<bool(TovelView* view, double heightRatio, PictureSize& size)>;
PictureSizeHook setPictureSizeHook(PictureSizeHook hook);

// The picture of the rectangle (device pixels of the view's window) of the
// plan. None for a view that is not a plan view, a rectangle without
// height, one narrower than 12 plan units, or when the user cancels the size
// dialog; only the last sets cancelled.
std::unique_ptr<PlanRegionPicture> renderPlanRegionPicture(basePlan* plan, int32_t left, int32_t top, int32_t right,
                                                           int32_t bottom, TovelView* view, bool& cancelled);

// The plan drawn through the transform onto a white picture of width x
// height pixels, without asking anything.
std::unique_ptr<PlanRegionPicture> drawPlanPicture(basePlan& plan, TovelView& view, const devTrans& transform,
                                                   int32_t width, int32_t height, uint16_t lineWeight);
