#pragma once
// The layout of a printed sheet: the paper (inches, or millimetres when
// metric), its orientation, the printable part of the page, the drawing scale
// at which plan lengths go onto paper, and whether a plan window shows the
// sheet and where its pages meet, and the unit in which line weights are
// given. It is stored inside the header of plans and layouts.
#include <string>

#include "model/lobject.h"


// A drawing scale: so much paper (in the paper's unit) stands for so much
// plan (in the plan's unit).
class drawingScale {
public:
    // A quarter inch to the foot; in the metric unit system a millimetre to
    // 50 millimetres.
    drawingScale();
    drawingScale(double paperLength, const std::string& paperUnit, double planLength, const std::string& planUnit)
        : mPaperLength(paperLength > 0.0 ? paperLength : 1.0), mPaperUnit(paperUnit),
          mPlanLength(planLength > 0.0 ? planLength : 1.0), mPlanUnit(planUnit)
    {
    }

    double getPaperLength() const { return mPaperLength; }
    double getPlanLength() const { return mPlanLength; }
    const std::string& getPaperUnit() const { return mPaperUnit; }
    const std::string& getPlanUnit() const { return mPlanUnit; }
    // Lengths that are not above 0 are ignored.
    void setPaperLength(double length)
    {
        if (length > 0.0) {
            mPaperLength = length;
        }
    }
    void setPlanLength(double length)
    {
        if (length > 0.0) {
            mPlanLength = length;
        }
    }
    // The paper length in the plan's unit divided by the plan length; 1
    // when that is not positive. Units the unit table does not know count
    // as the same unit; the built-in units serve where the unit table
    // (filled from the units file) has none.
    double getFactor() const;
    // The scale as it is written on a sheet: paper length and unit, " = ",
    // plan length and unit, the lengths as fractions ("1/4 in = 1 ft").
    std::string format() const;

    // Paper length, plan length, paper unit and plan unit. A length that is
    // not above 0 reads as 1, as the constructor takes it.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

private:
    double mPaperLength = 0.25;
    std::string mPaperUnit;
    double mPlanLength = 1.0;
    std::string mPlanUnit;
};

// The unit line weights are counted in: 1/value of the unit. Hundredths of a
// millimetre by default.
class lineWeightScale {
public:
    lineWeightScale();
    lineWeightScale(double value, const std::string& unit) : mValue(value), mUnit(unit) {}

    double getValue() const { return mValue; }
    const std::string& getUnit() const { return mUnit; }
    // Line-weight units per inch; 600 when the unit cannot be converted to
    // inches or the value is not above 0.
    double getPerInch() const;

    // The value, then the unit.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

private:
    double mValue = 100.0;
    std::string mUnit;
};

class sheetSetup : public lobject {
public:
    // Left, top, right and bottom, in inches.
    struct InchRect {
        double left = 0.0;
        double top = 0.0;
        double right = 0.0;
        double bottom = 0.0;
        double width() const { return right - left; }
        double height() const { return bottom - top; }
    };

    sheetSetup() = default;
    sheetSetup(const sheetSetup& other) : lobject(other) { copyValues(other); }
    sheetSetup& operator=(const sheetSetup& other)
    {
        copyValues(other);
        return *this;
    }
    ~sheetSetup() override = default;

    // The whole page and the printable area (four doubles each), the paper
    // (width, height, metric byte, name), the four orientation and display
    // bytes, then from version 999 the drawing scale and from 1013 the line
    // weights; older streams leave those as they are. All is read before
    // anything is taken, so a damaged or cut record leaves the set-up as it
    // was. The writer writes every part.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    void writeValues(baseIOStream& stream) const;

    // A sheet is usable once it has a paper width.
    bool isGood() const { return mPaperWidth > 0.0; }
    double getPaperWidth() const { return mPaperWidth; }
    void setPaperWidth(double width) { mPaperWidth = width; }
    double getPaperHeight() const { return mPaperHeight; }
    void setPaperHeight(double height) { mPaperHeight = height; }
    // The paper's size is given in millimetres.
    bool isPaperMetric() const { return mPaperMetric; }
    void setPaperMetric(bool metric) { mPaperMetric = metric; }
    // The paper's name as lists show it.
    const std::string& getPaperName() const { return mPaperName; }
    void setPaperName(const std::string& name) { mPaperName = name; }
    bool isLandscape() const { return mLandscape; }
    void setLandscape(bool landscape) { mLandscape = landscape; }
    // The orientation the printer reported.
    bool isPrinterLandscape() const { return mPrinterLandscape; }
    void setPrinterLandscape(bool landscape) { mPrinterLandscape = landscape; }
    // The paper in inches, width and height exchanged in landscape.
    double getPaperWidthInches() const;
    double getPaperHeightInches() const;

    // The sheet shows in its plan's windows.
    bool showsSheet() const { return mShowSheet; }
    void setShowsSheet(bool on) { mShowSheet = on; }
    // The plan's windows mark where the pages of the printout meet.
    bool showsPageDivisions() const { return mShowPageDivisions; }
    // Set while the sheet is printed, when the printout asks for it; a
    // state of this set-up only, neither stored nor copied.
    bool isPrinting() const { return mPrinting; }
    void setPrinting(bool on) { mPrinting = on; }
    void setShowsPageDivisions(bool on) { mShowPageDivisions = on; }

    // The printable part of a page, from its top-left corner, and the whole
    // page relative to that corner.
    const InchRect& getPrintableArea() const { return mPrintableArea; }
    void setPrintableArea(const InchRect& area) { mPrintableArea = area; }
    const InchRect& getPhysicalPage() const { return mPhysicalPage; }
    void setPhysicalPage(const InchRect& page) { mPhysicalPage = page; }

    // The drawing scale (a quarter inch to the foot by default), and its
    // factor: inches of paper per plan inch. Setting a factor makes the
    // scale so many inches to the inch.
    const drawingScale& getScale() const { return mDrawingScale; }
    void setScale(const drawingScale& scale) { mDrawingScale = scale; }
    double getDrawingScale() const { return mDrawingScale.getFactor(); }
    void setDrawingScale(double scale);
    const lineWeightScale& getLineWeights() const { return mLineWeights; }
    void setLineWeights(const lineWeightScale& weights) { mLineWeights = weights; }

    // The pages needed across and down to print the whole paper, each page
    // giving the share of its printable size that does not overlap the next.
    int32_t getPagesAcross(double share) const;
    int32_t getPagesDown(double share) const;

private:
    void copyValues(const sheetSetup& other);

    double mPaperWidth = 0.0;
    double mPaperHeight = 0.0;
    bool mPaperMetric = false;
    std::string mPaperName;
    bool mLandscape = false;
    bool mPrinterLandscape = false;
    bool mShowSheet = true;
    bool mShowPageDivisions = true;
    bool mPrinting = false;
    InchRect mPrintableArea;
    InchRect mPhysicalPage;
    drawingScale mDrawingScale;
    lineWeightScale mLineWeights;
};

// The sheet set-up new plans (or layouts) start from: the default sheet lying
// on its side, a printer page of 36 by 24 inches, the sheet hidden on plans
// and shown on layouts, and a quarter inch to the foot on plans and full size
// on layouts; with metric units the ISO sheet at 1 to 50 on plans and 1 to 1
// on layouts, in metres.
sheetSetup makeDefaultSheetSetup(bool layout, bool metric);

// A sheet set-up kept as a preference.
struct sheetSetupPreference {
    sheetSetup value;
    void read(baseIOStream& stream) { value.read(stream); }
    void write(baseIOStream& stream) const { value.writeValues(stream); }
};

// The pages a length of total inches takes on pages whose printable length
// is printable (physical the whole page), each page giving the share of its
// printable length that does not overlap the next: one when the length is
// the page's own within a tenth of an inch; otherwise the count rounded to
// tenths before it is rounded up.
int32_t tileCount(double share, double total, double printable, double physical);

// The largest paper printed on: 12 inches wide by 18 high (a page lying on
// its side counts as the same size).
bool getMaxPaperSize(double& width, double& height);
// Whether a printer page (its rectangle in inches) fits the largest paper,
// each side rounded to whole inches; when it does not, the warning naming
// the largest size (in millimetres when metric) is shown and false answered.
bool checkPaperSize(double left, double top, double right, double bottom, bool metric);

// The share of a page's printable size that the next page does not overlap,
// for the "Print Overlap" preference (per cent, held to 0 .. 20).
double pageShareForOverlap(int32_t overlapPercent);
