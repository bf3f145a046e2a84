#pragma once
// Running a printout as the printing framework does, on white paper of a
// printer's size and resolution in memory: its title, its page count and
// the picture of each page it printed.
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/print.h>

namespace testing_support {

struct Printed {
    int pages = 0;
    wxString title;
    std::vector<wxImage> images;
};

inline Printed runPrintout(wxPrintout& printout, int width, int height, int dpi, const wxRect& paper)
{
    Printed printed;
    printed.title = printout.GetTitle();
    wxBitmap sheet(width, height, 24);
    wxMemoryDC dc(sheet);
    printout.SetDC(&dc);
    printout.SetPageSizePixels(width, height);
    printout.SetPPIPrinter(dpi, dpi);
    printout.SetPaperRectPixels(paper);
    printout.OnPreparePrinting();
    int minPage = 0;
    int maxPage = 0;
    int from = 0;
    int to = 0;
    printout.GetPageInfo(&minPage, &maxPage, &from, &to);
    printed.pages = maxPage;
    if (!printout.OnBeginDocument(from, to)) {
        return printed;
    }
    for (int page = from; page <= to && printout.HasPage(page); ++page) {
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        if (printout.OnPrintPage(page)) {
            dc.SelectObject(wxNullBitmap);
            printed.images.push_back(sheet.ConvertToImage());
            dc.SelectObject(sheet);
        }
    }
    printout.OnEndDocument();
    return printed;
}

} // namespace testing_support
