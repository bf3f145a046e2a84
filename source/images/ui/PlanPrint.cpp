#include "images/PlanPrint.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <wx/bitmap.h>
#include <wx/cmndata.h>
#include <wx/dc.h>
#include <wx/paper.h>
#include <wx/image.h>
#include <wx/print.h>

#include "document/basePlan.h"
#include "document/plan.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "images/PrintSettings.h"
#include "images/WindowImagePrint.h"
#include "images/printContext.h"
#include "images/printOptions.h"
#include "images/ui/printOptionsDlg.h"
#include "images/sheetSetup.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"

namespace {

// Pages are drawn at no more dots per inch than this: a finer printer gets
// the picture scaled up to its own resolution.
constexpr int kMostDrawnDpi = 300;
// Print scales up to this fit the paper instead.
constexpr double kPlanPrintSmallestPrintScale = 0.00001;

PrintDialogRunner& installedDialogRunner()
{
    static PrintDialogRunner runner;
    return runner;
}

PrintSpooler& installedSpooler()
{
    static PrintSpooler spooler;
    return spooler;
}

class PlanPrintout : public wxPrintout {
public:
    PlanPrintout(printContext& context, TovelView& view, const printOptions& options)
        : wxPrintout(wxString::FromUTF8(context.getJobTitle())), mContext(context), mView(view), mOptions(options)
    {
    }

    void OnPreparePrinting() override
    {
        int dpiX = 0;
        int dpiY = 0;
        GetPPIPrinter(&dpiX, &dpiY);
        int width = 0;
        int height = 0;
        GetPageSizePixels(&width, &height);
        const wxRect paper = GetPaperRectPixels();
        const int most = std::max(dpiX, dpiY);
        mFactor = most > kMostDrawnDpi ? static_cast<double>(kMostDrawnDpi) / most : 1.0;
        const auto scaled = [this](double v) { return static_cast<int32_t>(std::lround(v * mFactor)); };
        const DoubleRect sheet{paper.x * mFactor, paper.y * mFactor, (paper.x + paper.width) * mFactor,
                               (paper.y + paper.height) * mFactor};
        mContext.setDeviceGeometry(scaled(width), scaled(height), sheet, scaled(dpiX), scaled(dpiY));
        mReady = setUp();
    }

    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override
    {
        const int pages = pageCount();
        *minPage = 1;
        *maxPage = pages;
        *pageFrom = pages > 0 ? 1 : 0;
        *pageTo = pages;
    }

    bool HasPage(int page) override { return page >= 1 && page <= pageCount(); }

    bool OnBeginDocument(int startPage, int endPage) override
    {
        // A context refused before the job (paper too large) has said why.
        if (!mContext.isOK()) {
            return false;
        }
        if (!wxPrintout::OnBeginDocument(startPage, endPage)) {
            if (mContext.getStatus() > 0) {
                mContext.setStatus(-1);
            }
            return false;
        }
        return true;
    }

    bool OnPrintPage(int page) override
    {
        wxDC* dc = GetDC();
        if (dc == nullptr || !mContext.isOK()) {
            return false;
        }
        const printContext::PagePicture picture = mContext.drawPage(page - 1, mOptions.copies);
        const wxImage image = imageFromPixels(picture.width, picture.height, picture.pixels);
        if (!image.IsOk()) {
            return false;
        }
        double userX = 1.0;
        double userY = 1.0;
        dc->GetUserScale(&userX, &userY);
        dc->SetUserScale(userX / mFactor, userY / mFactor);
        dc->DrawBitmap(wxBitmap(image), 0, 0);
        dc->SetUserScale(userX, userY);
        return true;
    }

private:
    int pageCount() const { return mReady ? mContext.getPageCount(mOptions.copies) : 0; }

    // The plan's own print set-up; any other sheet prints what its window
    // shows.
    bool setUp()
    {
        basePlan* sheet = mView.getBasePlanPtr();
        if (sheet == nullptr) {
            return false;
        }
        PrintSettings settings = sheet->getPrintSettings();
        settings.printScale = mOptions.scale;
        settings.scaleCode = mOptions.fitPercent;
        settings.printViewPage = mOptions.printCurrentScreen != 0;
        if (plan* floor = dynamic_cast<plan*>(sheet)) {
            return floor->setupPrintPlacement(mContext, mView, settings, nullptr);
        }
        const DoubleRect rect = mContext.getPageRect(mView);
        const bool mirror = mView.getTransform().getScaleX() < 0.0;
        if (mOptions.scale > kPlanPrintSmallestPrintScale) {
            mContext.place(rect, mOptions.scale, mOptions.scale, 0.0, mirror);
        } else {
            mContext.placeWithScaleCode(rect, mOptions.fitPercent, 0.0, mirror);
        }
        mContext.takeView(mView, settings);
        return true;
    }

    printContext& mContext;
    TovelView& mView;
    printOptions mOptions;
    double mFactor = 1.0;
    bool mReady = false;
};

} // namespace

printOptions makePrintOptions(const TovelView& view)
{
    printOptions options;
    const basePlan* sheet = view.getBasePlanPtr();
    const bool metric = sheet != nullptr && sheet->isMetricDocument();
    const sheetSetup* setup = sheet != nullptr ? sheet->findSheetSetup() : nullptr;
    PrefMgr& prefs = getPrefMgr();
    if (prefs.getInt(kPrintToScalePref) == 0) {
        options.scale = 0.0;
    } else if (setup != nullptr) {
        options.scale = setup->getDrawingScale();
    } else {
        options.scale = metric ? 0.01 : 1.0 / 48.0;
    }
    options.printInColor = prefs.getInt(kPrintInColorPref) != 0;
    options.fitPercent = static_cast<int16_t>(std::clamp(prefs.getInt(kPrintPageScalePref), 20, 200));
    const bool wholeSheet = (setup != nullptr && setup->showsSheet()) || view.isPrintPreview();
    options.printCurrentScreen = wholeSheet ? 0 : 1;
    return options;
}

void takeSheetPaper(wxPrintData& data, const sheetSetup& setup)
{
    if (!setup.isGood()) {
        return;
    }
    // The paper in portrait order, in tenths of a millimetre as the paper
    // database holds sizes.
    const double toMillimetres = setup.isPaperMetric() ? 1.0 : 25.4;
    const double width = setup.getPaperWidth() * toMillimetres;
    const double height = setup.getPaperHeight() * toMillimetres;
    const wxSize tenths(static_cast<int>(std::lround(std::min(width, height) * 10.0)),
                        static_cast<int>(std::lround(std::max(width, height) * 10.0)));
    const wxPaperSize paper = wxThePrintPaperDatabase != nullptr ? wxThePrintPaperDatabase->GetSize(tenths)
                                                                : wxPAPER_NONE;
    data.SetPaperId(paper);
    if (paper == wxPAPER_NONE) {
        data.SetPaperSize(wxSize(static_cast<int>(std::lround(std::min(width, height))),
                                 static_cast<int>(std::lround(std::max(width, height)))));
    }
    // A sheet given wider than high lies on its side as well.
    const bool across = setup.isLandscape() != (width > height);
    data.SetOrientation(across ? wxLANDSCAPE : wxPORTRAIT);
}

bool printJob::begin(printContext& context, const std::string& title)
{
    end();
    if (!context.isOK()) {
        return false;
    }
    context.setJobTitle(title);
    context.setStatus(1);
    mContext = &context;
    return true;
}

void printJob::end()
{
    mContext = nullptr;
}

printPlanDlg::printPlanDlg(TovelView& view, wxWindow* owner, printOptions& options, int templateId)
    : mView(view), mOwner(owner), mOptions(options), mTemplateId(templateId)
{
}

printPlanDlg::~printPlanDlg() = default;

int printPlanDlg::doModal()
{
    auto data = std::make_unique<wxPrintDialogData>();
    // One page offered, all pages asked for: the printout knows how many
    // sheets the plan takes only once the printer's page is known.
    data->SetMinPage(1);
    data->SetMaxPage(1);
    data->SetAllPages(true);
    data->SetNoCopies(1);
    data->EnableSelection(false);
    if (const basePlan* sheet = mView.getBasePlanPtr()) {
        if (const sheetSetup* setup = sheet->findSheetSetup()) {
            takeSheetPaper(data->GetPrintData(), *setup);
        }
    }
    // The toolkit's print dialog and its print operation are one: without
    // a stand-in the dialog asks for the printer when the job starts.
    // The program's own choices come first, then the system's dialog
    // picks the printer when the job starts.
    int answer = 1;
    mToolkitAsks = !installedDialogRunner();
    if (!mToolkitAsks) {
        answer = installedDialogRunner()(*data);
    } else if (mTemplateId == printImageDlg::kTemplateId) {
        printImageDlg choices(&mView, dynamic_cast<coreWindow*>(mOwner), mOptions);
        answer = choices.doModal();
    } else {
        printOptionsDlg choices(&mView, dynamic_cast<coreWindow*>(mOwner), mOptions, mOptions.rasterize);
        answer = choices.doModal();
    }
    if (answer <= 0) {
        return answer;
    }
    mData = std::move(data);
    mContext = std::make_unique<printContext>();
    mContext->setStretch(mOptions.stretchX, mOptions.stretchY);
    mContext->setPrintInColor(mOptions.printInColor);
    const basePlan* sheet = mView.getBasePlanPtr();
    mContext->setMetric(sheet != nullptr && sheet->isMetricDocument());
    return answer;
}

bool printPlanDlg::hasPrinter() const
{
    return mData != nullptr && mData->GetPrintData().IsOk() &&
           (mData->GetAllPages() || mData->GetToPage() >= mData->GetFromPage());
}

bool printPlanDlg::printPlan()
{
    if (mContext == nullptr || mData == nullptr || !mContext->isOK()) {
        return false;
    }
    const std::unique_ptr<wxPrintout> printout = makePlanPrintout(*mContext, mView, mOptions);
    return spool(*printout);
}

bool printPlanDlg::printPicture(const wxImage& picture)
{
    if (mContext == nullptr || mData == nullptr || !mContext->isOK() || !picture.IsOk()) {
        return false;
    }
    const std::unique_ptr<wxPrintout> printout = makeImagePrintout(picture, mContext->getJobTitle(), mOptions.copies);
    return spool(*printout);
}

bool printPlanDlg::spool(wxPrintout& printout)
{
    bool printed = false;
    if (installedSpooler()) {
        printed = installedSpooler()(printout, *mData);
    } else {
        wxPrinter printer(mData.get());
        printed = printer.Print(mOwner, &printout, mToolkitAsks);
        // A cancel in the toolkit's dialog prints nothing and is no failure.
        if (!printed && wxPrinter::GetLastError() == wxPRINTER_ERROR && mContext->getStatus() > 0) {
            mContext->setStatus(-1);
        }
    }
    if (const int32_t code = mContext->getErrorMessageCode(); code != 0) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, code);
        return false;
    }
    return printed;
}

std::unique_ptr<wxPrintout> makePlanPrintout(printContext& context, TovelView& view, const printOptions& options)
{
    return std::make_unique<PlanPrintout>(context, view, options);
}

PrintDialogRunner setPrintDialogRunner(PrintDialogRunner runner)
{
    return std::exchange(installedDialogRunner(), std::move(runner));
}

PrintSpooler setPrintSpooler(PrintSpooler spooler)
{
    return std::exchange(installedSpooler(), std::move(spooler));
}
