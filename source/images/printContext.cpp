/*
 * Maps a rectangle of the plan onto the printer's pixels, splits the result into tiles and renders
 * each page into a bitmap. A set-up and the printer's page may come in either order, because the
 * set-up is remembered and setDeviceGeometry runs it again. A set-up builds a transform and a
 * print area that must move together, and computeTiles derives the page grid from that area.
 * drawPage leaves this state alone: it shifts a copy of the transform to its tile, draws the plan
 * through a temporary context and adds the alignment marks last.
 */
#include "images/printContext.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "document/PlanObjects.h"
#include "document/ValueGuard.h"
#include "document/basePlan.h"
#include "document/plan.h"
#include "draw/windContext.h"
#include "host/DrawDevice.h"
#include "images/PrintSettings.h"
#include "images/SheetLayout.h"
#include "images/sheetSetup.h"
#include "shell/TovelView.h"

namespace {

constexpr double kCentimetresPerInch = 2.54;
// Spooler results: out of disk space, out of memory.
constexpr int32_t kOutOfDisk = -4;
constexpr int32_t kOutOfMemory = -5;
constexpr int32_t kOutOfDiskMessage = 272012620;
constexpr int32_t kOutOfMemoryMessage = 272012120;
constexpr int32_t kPrintFailedMessage = 272012121;

// The corners may come in either order, so sizes are absolute.
double width(const DoubleRect& r) { return std::fabs(r.x1 - r.x0); }
double height(const DoubleRect& r) { return std::fabs(r.y1 - r.y0); }

// The bounding box of the mapped corners, with x0 <= x1 and y0 <= y1 even when the transform
// mirrors or flips. Scaling y by -100, for example, turns the range 0 to 10 into -1000 to 0.
DoubleRect imageOf(const ::transform& t, const DoubleRect& r)
{
    const Location2 corners[4] = {t.mapPoint(Location2(r.x0, r.y0)), t.mapPoint(Location2(r.x1, r.y0)),
                                  t.mapPoint(Location2(r.x0, r.y1)), t.mapPoint(Location2(r.x1, r.y1))};
    DoubleRect out{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Location2& c : corners) {
        out.x0 = std::min(out.x0, c.x);
        out.y0 = std::min(out.y0, c.y);
        out.x1 = std::max(out.x1, c.x);
        out.y1 = std::max(out.y1, c.y);
    }
    return out;
}

} // namespace

DoubleRect printContext::getPageRect(const TovelView& view) const
{
    const devTrans& transform = view.getTransform();
    // The whole device of the view's window.
    const Location2 a = transform.deviceToPlan(Location2(0.0, 0.0));
    const Location2 b = transform.deviceToPlan(Location2(transform.getXDev(), transform.getYDev()));
    // The transform may reverse an axis, so the two mapped corners are put in order here.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void printContext::place(const DoubleRect& rect, double scaleX, double scaleY, double rotation, bool mirror)
{
    // The placement records what was asked for, and stays recorded even when printAtScale returns
    // early for want of a resolution or a positive scale.
    mPlacement = Placement{true, rect, scaleX, scaleY, -1, rotation, mirror};
    printAtScale(rect, scaleX, scaleY, rotation, mirror);
}

void printContext::placeWithScaleCode(const DoubleRect& rect, int32_t scaleCode, double rotation, bool mirror)
{
    mPlacement = Placement{true, rect, 0.0, 0.0, scaleCode, rotation, mirror};
    // The scale code serves as the percentage of the largest size that fits, so 100 fills the
    // sheet in its tighter direction.
    printFitToPaper(rect, scaleCode, rotation, mirror);
}

void printContext::takeView(TovelView& view, const PrintSettings&)
{
    // Only the pointer is kept, so the view must outlive the pages drawn from it.
    mView = &view;
}

void printContext::setDeviceGeometry(int32_t printableWidth, int32_t printableHeight, const DoubleRect& physicalPage,
                                     int32_t dpiX, int32_t dpiY)
{
    // The origin is the printable area's corner, so a sheet with unprintable margins starts at
    // negative coordinates: a margin of 75 pixels puts mPhysicalPage.x0 at -75.
    mPrintableArea = DoubleRect{0.0, 0.0, static_cast<double>(printableWidth), static_cast<double>(printableHeight)};
    mPhysicalPage = physicalPage;
    mDpiX = dpiX;
    mDpiY = dpiY;
    mHasGeometry = true;
    // Paper larger than the program prints on is refused once, with the
    // warning, and nothing is printed on it.
    mPaperFits = dpiX > 0 && dpiY > 0 &&
                 checkPaperSize(physicalPage.x0 / dpiX, physicalPage.y0 / dpiY, physicalPage.x1 / dpiX,
                                physicalPage.y1 / dpiY, mMetric);
    // The page transform is made for the page: a set-up made on an earlier
    // page is made again on this one.
    const SetUp last = mSetUp;
    // The set-up functions overwrite mSetUp, so they are given a copy rather than references into
    // the member they replace. They also read the page and resolution, which must be stored by
    // now.
    if (last.kind == SetUp::kAtScale) {
        printAtScale(last.planRect, last.scaleX, last.scaleY, last.angle, last.mirror);
    } else if (last.kind == SetUp::kFitToPaper) {
        printFitToPaper(last.planRect, last.percent, last.angle, last.mirror);
    } else {
        computeTiles();
    }
}

bool printContext::isOK() const
{
    // Until the printer's page is read only the job's status counts.
    return mStatus > 0 && (!mHasGeometry || (mPaperFits && mDpiX > 0 && mDpiY > 0 && width(mPrintableArea) >= 1.0 &&
                                             height(mPrintableArea) >= 1.0));
}

int32_t printContext::getErrorMessageCode() const
{
    // A status of 0 has no message although isOK already refuses it: the job stops without an
    // error to report.
    if (mStatus >= 0) {
        return 0;
    }
    if (mStatus == kOutOfDisk) {
        return kOutOfDiskMessage;
    }
    return mStatus == kOutOfMemory ? kOutOfMemoryMessage : kPrintFailedMessage;
}

::transform printContext::pageTransform(const DoubleRect& planRect, double factor, bool mirror,
                                        DoubleRect& image) const
{
    const double unitsPerInch = mMetric ? kCentimetresPerInch : 1.0;
    // Pixels per plan unit. At 300 dpi and a factor of 1/48 a plan in inches gets 300 / 48 = 6.25;
    // a metric plan gets that divided by 2.54, about 2.46.
    const double kx = mDpiX * factor * mStretchX / unitsPerInch;
    const double ky = mDpiY * factor * mStretchY / unitsPerInch;
    ::transform page;
    // Plan y grows up and page y grows down, hence the negative factor. The image is taken before
    // any shift, so the callers use it to work out how far to move the page.
    page.applyOperation(::transform::kScale, mirror ? -kx : kx, -ky);
    image = imageOf(page, planRect);
    return page;
}

void printContext::install(const ::transform& page, const DoubleRect& planRect, double angle)
{
    ::transform turned;
    // The callers place the page from the image of the unturned rectangle. Turning about the
    // centre keeps that point where they put it, whatever the angle.
    if (angle != 0.0) {
        const Location2 centre((planRect.x0 + planRect.x1) / 2.0, (planRect.y0 + planRect.y1) / 2.0);
        turned.setRotationAbout(centre, std::cos(-angle), std::sin(-angle));
    }
    ::transform whole;
    whole.makeProduct(page, turned);
    devTrans installed(width(mPrintableArea), height(mPrintableArea), width(mPrintableArea), height(mPrintableArea));
    installed.setPlanTransform(whole);
    mTransform = installed;
}

void printContext::printAtScale(const DoubleRect& planRect, double scaleX, double scaleY, double angle, bool mirror)
{
    // Stored before the checks below, so that a set-up asked for before the printer's page is
    // known can be carried out once it is.
    mSetUp = SetUp{SetUp::kAtScale, planRect, scaleX, scaleY, 0.0, angle, mirror};
    // Written as a negated comparison so that a scale that is not a number is refused along with
    // zero and negative ones.
    if (mDpiX <= 0 || mDpiY <= 0 || !(scaleX > 0.0) || !(scaleY > 0.0)) {
        return;
    }
    DoubleRect image;
    ::transform page = pageTransform(planRect, scaleY, mirror, image);
    // The rectangle's top-left corner on the sheet's.
    const double dx = mPhysicalPage.x0 - image.x0;
    const double dy = mPhysicalPage.y0 - image.y0;
    page.applyOperation(::transform::kTranslate, dx, dy);
    install(page, planRect, angle);
    // The print area gets the same shift as the transform; the tiles would be counted for the
    // wrong place if the two differed.
    mPrintArea = DoubleRect{image.x0 + dx, image.y0 + dy, image.x1 + dx, image.y1 + dy};
    computeTiles();
}

void printContext::printFitToPaper(const DoubleRect& planRect, double percent, double angle, bool mirror)
{
    mSetUp = SetUp{SetUp::kFitToPaper, planRect, 0.0, 0.0, percent, angle, mirror};
    // An empty rectangle would make the divisions below divide by zero.
    if (mDpiX <= 0 || mDpiY <= 0 || !(width(planRect) > 0.0) || !(height(planRect) > 0.0)) {
        return;
    }
    // The largest inches per plan unit that keep the rectangle on the sheet,
    // then the share of it asked for, the rest left around it in equal parts
    // from the sheet's top-left corner.
    const double sheetWidth = width(mPhysicalPage) / mDpiX;
    const double sheetHeight = height(mPhysicalPage) / mDpiY;
    // The tighter direction decides. A 40 by 20 plan on a 10 by 7.5 inch sheet gives min(0.25,
    // 0.375) = 0.25 inches per unit, and 80 percent then prints at 0.2.
    const double largest = std::min(sheetWidth / width(planRect), sheetHeight / height(planRect));
    const double share = percent * 0.01;
    // pageTransform divides by the units per inch, but the factor found here is already in inches
    // per plan unit. Multiplying first cancels that division.
    const double unitsPerInch = mMetric ? kCentimetresPerInch : 1.0;
    DoubleRect image;
    ::transform page = pageTransform(planRect, largest * share * unitsPerInch, mirror, image);
    // Half of the unused share of the full-size image. In the example above at 300 dpi, the image
    // is 2400 of 3000 pixels wide and the inset is 0.1 * 40 * 0.25 * 300 = 300. Downwards the
    // inset is 150, and the sheet's spare height stays below the image.
    const double insetX = (1.0 - share) / 2.0 * width(planRect) * largest * mDpiX * mStretchX;
    const double insetY = (1.0 - share) / 2.0 * height(planRect) * largest * mDpiY * mStretchY;
    page.applyOperation(::transform::kTranslate, mPhysicalPage.x0 + insetX - image.x0,
                        mPhysicalPage.y0 + insetY - image.y0);
    install(page, planRect, angle);
    // The whole sheet counts as printed, not just the image. The centring in computeTiles asks for
    // an area smaller than the sheet, so it does not apply and the insets stay as set.
    mPrintArea = mPhysicalPage;
    computeTiles();
}

// The share is the part of the printable area by which one tile advances to the next, and the
// remainder is the overlap. With a share of 0.9, a printable width of 2400 pixels would step by
// 2160 and overlap by 240.
void printContext::computeTiles()
{
    const double share = printOverlapShare();
    mTileStepX = share * width(mPrintableArea);
    mTileStepY = share * height(mPrintableArea);
    if (mDpiX <= 0 || mDpiY <= 0 || !(width(mPrintArea) > 0.0) || !(height(mPrintArea) > 0.0)) {
        // No tiles means a page count of 0, which makes drawPage return before it divides by
        // mTilesDown.
        mTilesAcross = 0;
        mTilesDown = 0;
        return;
    }
    // Sizes are passed in inches, so the resolution is divided out of each.
    mTilesAcross = tileCount(share, width(mPrintArea) / mDpiX, width(mPrintableArea) / mDpiX,
                             width(mPhysicalPage) / mDpiX);
    mTilesDown = tileCount(share, height(mPrintArea) / mDpiY, height(mPrintableArea) / mDpiY,
                           height(mPhysicalPage) / mDpiY);
    // A printout smaller than the sheet both ways goes to its middle: its
    // centre onto the sheet's, so that computing the tiles again moves
    // nothing.
    if (mTilesAcross == 1 && mTilesDown == 1 && width(mPrintArea) < width(mPhysicalPage) &&
        height(mPrintArea) < height(mPhysicalPage)) {
        // The difference of the two centres. A sheet from -75 to 2475 has its centre at 1200 and
        // an area from -75 to 925 has it at 425, so the shift is 775 and the area becomes 700 to
        // 1700.
        const double dx = (mPhysicalPage.x0 + mPhysicalPage.x1 - mPrintArea.x0 - mPrintArea.x1) / 2.0;
        const double dy = (mPhysicalPage.y0 + mPhysicalPage.y1 - mPrintArea.y0 - mPrintArea.y1) / 2.0;
        mTransform.translate(dx, dy);
        mPrintArea = DoubleRect{mPrintArea.x0 + dx, mPrintArea.y0 + dy, mPrintArea.x1 + dx, mPrintArea.y1 + dy};
    }
}

int32_t printContext::getPageCount(int32_t copies) const
{
    // Fewer than one copy counts as one; drawPage applies the same rule, so both agree on which
    // indexes exist.
    return mTilesAcross * mTilesDown * std::max(copies, 1);
}

int32_t printContext::tileMarkFlags(int32_t column, int32_t row) const
{
    // The bits add up: the middle tile of a 3 by 3 grid gets 15, while a single tile gets 0 and so
    // no marks.
    int32_t flags = 0;
    if (column > 0) {
        flags |= 1;
    }
    if (column < mTilesAcross - 1) {
        flags |= 4;
    }
    if (row > 0) {
        flags |= 2;
    }
    if (row < mTilesDown - 1) {
        flags |= 8;
    }
    return flags;
}

void printContext::drawTileMarks(PagePicture& page, int32_t flags) const
{
    if (flags == 0 || page.width <= 0 || page.height <= 0) {
        return;
    }
    const double share = printOverlapShare();
    const int32_t w = page.width;
    const int32_t h = page.height;
    // The marks outline a centred box as large as the tile step, so neighbouring pages meet along
    // them. With w = 2400 and a share of 0.9, e is 2160, x0 is 120 and x1 is 2279; the next tile's
    // left mark lies at 120 + 2160 = 2280, the very next pixel.
    const int32_t e = static_cast<int32_t>(std::lround(share * w));
    const int32_t f = static_cast<int32_t>(std::lround(share * h));
    const int32_t x0 = static_cast<int32_t>(std::lround((w - e) / 2.0));
    const int32_t y0 = static_cast<int32_t>(std::lround((h - f) / 2.0));
    const int32_t x1 = x0 + e - 1;
    const int32_t y1 = y0 + f - 1;
    // A quarter inch.
    const int32_t mx = mDpiX / 4;
    const int32_t my = mDpiY / 4;
    const auto set = [&page](int32_t x, int32_t y) {
        // Points off the page are dropped. The check uses the page's size and not the vector's, so
        // pixels must already hold width * height values.
        if (x >= 0 && y >= 0 && x < page.width && y < page.height) {
            page.pixels[static_cast<size_t>(y) * static_cast<size_t>(page.width) + static_cast<size_t>(x)] = 0;
        }
    };
    // Lines from the first point towards the second, the second left out.
    const auto across = [&set](int32_t xa, int32_t xb, int32_t y) {
        for (int32_t x = xa; x != xb; x += xb > xa ? 1 : -1) {
            set(x, y);
        }
    };
    const auto down = [&set](int32_t x, int32_t ya, int32_t yb) {
        for (int32_t y = ya; y != yb; y += yb > ya ? 1 : -1) {
            set(x, y);
        }
    };
    // Each flagged side gets two strokes that start at the box's corners and run towards each
    // other. Where two flagged sides meet, the strokes form a corner mark.
    if ((flags & 2) != 0) {
        across(x0, x0 + mx, y0);
        across(x1, x1 - mx, y0);
    }
    if ((flags & 1) != 0) {
        down(x0, y0, y0 + my);
        down(x0, y1, y1 - my);
    }
    if ((flags & 4) != 0) {
        down(x1, y0, y0 + my);
        down(x1, y1, y1 - my);
    }
    if ((flags & 8) != 0) {
        across(x0, x0 + mx, y1);
        across(x1, x1 - mx, y1);
    }
}

printContext::PagePicture printContext::drawPage(int32_t index, int32_t copies) const
{
    PagePicture page;
    copies = std::max(copies, 1);
    basePlan* sheet = mView != nullptr ? mView->getBasePlanPtr() : nullptr;
    if (sheet == nullptr || index < 0 || index >= getPageCount(copies) || !isOK()) {
        return page;
    }
    // Copies of one tile follow each other, and tiles run down a column before the next one
    // starts. With 3 tiles down and 2 copies, index 7 is tile 3, which is column 1, row 0.
    const int32_t tile = index / copies;
    const int32_t column = tile / mTilesDown;
    const int32_t row = tile % mTilesDown;
    page.width = static_cast<int32_t>(std::ceil(width(mPrintableArea)));
    page.height = static_cast<int32_t>(std::ceil(height(mPrintableArea)));
    auto paper = std::make_shared<host::Bitmap>(page.width, page.height);
    std::fill(paper->pixels.begin(), paper->pixels.end(), 0xFFFFFFu);
    {
        // The device draws into the shared bitmap, which is also held outside this block. The
        // context and the view's conversion end with the block, before the pixels are moved out.
        auto holder = std::make_shared<host::DCHolder>(std::make_unique<host::Device>(paper));
        windContext context(mView, holder);
        context.setPrinting(true);
        context.setPrintInColor(mPrintInColor);
        devTrans tileTransform = mTransform;
        // Moving the plan left and up by whole steps brings this tile's part onto the page. The
        // shift is made on a copy, since each tile starts from the same mTransform.
        tileTransform.translate(-column * mTileStepX, -row * mTileStepY);
        context.setTransform(tileTransform);
        // Line weights as they are on paper: at the sheet's drawing scale,
        // for as long as the page draws, since every transform set while it
        // draws works the weights out again.
        PrintSettings& settings = sheet->getPrintSettings();
        // settings refers to the sheet's own object, so the old scale has to be captured before it
        // is changed below.
        const ValueGuard scaleBack([&settings, savedScale = settings.printScale] { settings.printScale = savedScale; });
        if (const sheetSetup* setup = sheet->findSheetSetup()) {
            settings.printScale = setup->getDrawingScale();
        }
        context.setShowsLineWeights(true);
        // Whatever draws through the view draws onto this page too.
        TovelView::selectConv conversion(mView, tileTransform);
        const DoubleRect clip{0.0, 0.0, static_cast<double>(page.width), static_cast<double>(page.height)};
        context.setVisibleRect(ContextRect{clip.x0, clip.y0, clip.x1, clip.y1});
        if (plan* floor = dynamic_cast<plan*>(sheet)) {
            floor->preparePrint(*this, context, tileTransform);
        } else {
            drawSheetObjects(*sheet, context, clip);
        }
    }
    page.pixels = std::move(paper->pixels);
    // The marks need the finished pixels in the page, and drawing them last keeps the plan from
    // covering them.
    drawTileMarks(page, tileMarkFlags(column, row));
    return page;
}
