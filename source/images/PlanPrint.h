#pragma once
// Printing a plan: the print options' defaults, the print job that names
// what is spooled, the print dialog of plan windows (the toolkit's dialog,
// which picks the printer and makes the print context) and the printout that
// draws each page of the plan through that context.
#include <functional>
#include <memory>
#include <string>

class TovelView;
class wxImage;
class printContext;
class sheetSetup;
class wxPrintData;
class wxPrintDialogData;
class wxPrintout;
class wxWindow;
struct printOptions;

// The options a print dialog opens with: to the drawing scale or fitted
// ("Print to Scale"), "Print in Color", "Print Page Scale", the entire sheet
// when it is shown or previewed; one copy. scale is the sheet's drawing scale
// (1/48 without a sheet set-up, 1/100 in a metric plan).
printOptions makePrintOptions(const TovelView& view);

// The printer's paper and orientation become the sheet's: a plan set up
// for A3 on its side prints on A3 on its side. A sheet of a standard size
// names its paper, any other size is given in millimetres; a sheet without
// paper leaves the printer's as it is.
void takeSheetPaper(wxPrintData& data, const sheetSetup& setup);

// One spooled document: begin names it and opens it on the context (its
// status then 1); end closes it. Nothing starts on a context that is not OK.
class printJob {
public:
    printJob() = default;
    ~printJob() { end(); }
    printJob(const printJob&) = delete;
    printJob& operator=(const printJob&) = delete;
    bool begin(printContext& context, const std::string& title);
    void end();

private:
    printContext* mContext = nullptr;
};

class printPlanDlg {
public:
    // The plan windows' choices (1167) or those of a window's picture (1168:
    // the copies) come before the system's dialog.
    static constexpr int kPlanTemplate = 1167;
    printPlanDlg(TovelView& view, wxWindow* owner, printOptions& options, int templateId = kPlanTemplate);
    ~printPlanDlg();
    printPlanDlg(const printPlanDlg&) = delete;
    printPlanDlg& operator=(const printPlanDlg&) = delete;

    // Above 0 when the user confirmed; the context is then made anew for the
    // chosen printer. The toolkit's own dialog shows as the plan is printed.
    int doModal();
    printContext* getPrintContext() const { return mContext.get(); }
    // At least one page asked for on a printer that can print.
    bool hasPrinter() const;
    // Prints the plan in the open job through the chosen printer: false when
    // nothing was printed; a failure of the job is reported.
    bool printPlan();
    // Prints a picture (a 3D view as its window shows it) on a page of the
    // open job for each of the options' copies, scaled to the page's width:
    // false when nothing was printed.
    bool printPicture(const wxImage& picture);

private:
    bool spool(wxPrintout& printout);

    TovelView& mView;
    wxWindow* mOwner;
    printOptions& mOptions;
    int mTemplateId;
    std::unique_ptr<wxPrintDialogData> mData;
    std::unique_ptr<printContext> mContext;
    bool mToolkitAsks = false;
};

// The printout of the plan's pages through the context: it reads the
// printer's page, sets the plan up on it (at the options' scale or fitted)
// and draws each tile; its title is the context's job title.
std::unique_ptr<wxPrintout> makePlanPrintout(printContext& context, TovelView& view, const printOptions& options);

// In place of the toolkit's print dialog (tests, scripted runs): answers what
// the dialog would, with the data it would edit.
using PrintDialogRunner = std::function<int(wxPrintDialogData& data)>;
PrintDialogRunner setPrintDialogRunner(PrintDialogRunner runner);
// In place of the system's printer: runs the printout and answers whether
// it printed.
using PrintSpooler = std::function<bool(wxPrintout& printout, const wxPrintDialogData& data)>;
PrintSpooler setPrintSpooler(PrintSpooler spooler);
