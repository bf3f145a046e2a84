#pragma once
// The context every printout of a plan goes through: it knows the printer's
// page (the printable area, the whole sheet and the resolution), maps a
// rectangle of the plan onto the paper at a drawing scale or fitted to the
// sheet, splits output larger than one sheet into overlapping tiles with
// quarter-inch alignment marks, draws each page of the plan and keeps the
// last result of the print job, so that a failed job stops the printing and
// is reported. It also keeps where the sheet went (the part of the plan
// printed, its turn, its scale and whether it is mirrored).
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/TransformTypes.h"
#include "foundation/devTrans.h"

class TovelView;
struct PrintSettings;
struct printOptions;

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

    // One page's pixels (0x00RRGGBB, rows top-down) over the printable area.
    struct PagePicture {
        int32_t width = 0;
        int32_t height = 0;
        std::vector<uint32_t> pixels;
    };

    printContext() = default;
    virtual ~printContext() = default;

    // The printer's page in its device pixels, origin at the printable
    // area's top-left corner: the printable size, the whole sheet and the
    // resolution. A set-up made before is made again on the new page, and
    // the tiles with it (none before a set-up). A sheet larger than the
    // largest paper is warned about and makes the context not OK.
    void setDeviceGeometry(int32_t printableWidth, int32_t printableHeight, const DoubleRect& physicalPage,
                           int32_t dpiX, int32_t dpiY);
    const DoubleRect& getPrintableArea() const { return mPrintableArea; }
    const DoubleRect& getPhysicalPage() const { return mPhysicalPage; }
    const DoubleRect& getPrintArea() const { return mPrintArea; }
    int32_t getDpiX() const { return mDpiX; }
    int32_t getDpiY() const { return mDpiY; }
    // Extra factors on the plan-to-paper scale.
    void setStretch(double x, double y)
    {
        mStretchX = x;
        mStretchY = y;
    }
    // Plan units are inches, or centimetres in a metric plan.
    void setMetric(bool metric) { mMetric = metric; }
    void setPrintInColor(bool on) { mPrintInColor = on; }
    bool isPrintInColor() const { return mPrintInColor; }

    // The last result of the print job: positive while it goes well.
    int32_t getStatus() const { return mStatus; }
    void setStatus(int32_t status) { mStatus = status; }
    // The job may go on: a good status and a page the printer can mark.
    bool isOK() const;
    // 0 while the status is not negative, else the message of the failure:
    // out of disk space, out of memory, any other failure.
    int32_t getErrorMessageCode() const;
    // The name of the print job.
    const std::string& getJobTitle() const { return mJobTitle; }
    void setJobTitle(const std::string& title) { mJobTitle = title; }

    // Sets up printing the plan rectangle at a scale (paper length per plan
    // length), turned by -angle about its centre: its top-left corner on the
    // sheet's, or centred on the sheet when it fits on one page.
    void printAtScale(const DoubleRect& planRect, double scaleX, double scaleY, double angle, bool mirror);
    // Sets up printing the plan rectangle at percent of the largest size that
    // fits the sheet, on one page.
    void printFitToPaper(const DoubleRect& planRect, double percent, double angle, bool mirror);
    int32_t getTilesAcross() const { return mTilesAcross; }
    int32_t getTilesDown() const { return mTilesDown; }
    double getTileStepX() const { return mTileStepX; }
    double getTileStepY() const { return mTileStepY; }
    // Pages of the printout: each tile as many times as copies, columns
    // outermost.
    int32_t getPageCount(int32_t copies) const;
    // Page index (from 0) of the printout: the tile's plan drawn on white
    // paper with the marks of the sides that have neighbours. An empty
    // picture for a page that does not exist or without a view to draw.
    PagePicture drawPage(int32_t index, int32_t copies) const;
    // The flags of the alignment marks of a tile: 1 a tile to its left, 4 to
    // its right, 2 above, 8 below.
    int32_t tileMarkFlags(int32_t column, int32_t row) const;
    // Draws those marks on a picture of the printable area.
    void drawTileMarks(PagePicture& page, int32_t flags) const;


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
    // Whether the sheet's set-up is marked as printing while a floor
    // prints through this context.
    bool marksSheetSetup() const { return mMarksSheetSetup; }
    void setMarksSheetSetup(bool on) { mMarksSheetSetup = on; }
    // The transform from the printed page to the plan.
    devTrans& getTransform() { return mTransform; }
    const devTrans& getTransform() const { return mTransform; }
    // 0, or the message code of what went wrong.
    int32_t getErrorCode() const { return mErrorCode != 0 ? mErrorCode : getErrorMessageCode(); }
    void setErrorCode(int32_t code) { mErrorCode = code; }

private:
    // The plan-to-page transform of a plan rectangle: per axis the
    // resolution times the factor (and stretch) per plan unit, x negated
    // when mirrored, y growing down; the rectangle's image is answered.
    ::transform pageTransform(const DoubleRect& planRect, double factor, bool mirror, DoubleRect& image) const;
    // Turns the plan by -angle about the rectangle's centre before the page
    // transform, then installs it.
    void install(const ::transform& page, const DoubleRect& planRect, double angle);
    void computeTiles();

    // The last set-up, made again when the printer's page changes.
    struct SetUp {
        enum Kind { kNone, kAtScale, kFitToPaper } kind = kNone;
        DoubleRect planRect;
        double scaleX = 0.0;
        double scaleY = 0.0;
        double percent = 0.0;
        double angle = 0.0;
        bool mirror = false;
    };
    SetUp mSetUp;

    Placement mPlacement;
    TovelView* mView = nullptr;
    int32_t mFrameOptions[2] = {0, 0};
    bool mMarksSheetSetup = false;
    devTrans mTransform;
    int32_t mErrorCode = 0;
    int32_t mTilesAcross = 0;
    int32_t mTilesDown = 0;
    double mTileStepX = 0.0;
    double mTileStepY = 0.0;
    DoubleRect mPrintArea;
    DoubleRect mPrintableArea;
    DoubleRect mPhysicalPage;
    int32_t mDpiX = 0;
    int32_t mDpiY = 0;
    int32_t mStatus = 1;
    double mStretchX = 1.0;
    double mStretchY = 1.0;
    bool mMetric = false;
    bool mHasGeometry = false;
    bool mPaperFits = true;
    bool mPrintInColor = true;
    std::string mJobTitle;
};
