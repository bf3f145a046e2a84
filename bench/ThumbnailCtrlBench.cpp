// Filling a thumbnail grid with many items and showing it.
//
// BM_ThumbnailAppendPaint/N: N items appended to a wxThumbnailCtrl of
//   600 x 400 pixels inside one freeze, then the thaw's repaint run by the
//   toolkit's events (the visible tiles drawn into the control's buffer and
//   copied to the screen). The items of the last run are cleared untimed.
// BM_BitmapTiles/N: the anchor: the same N items made and kept in a plain
//   array, and the tiles that a 600 x 400 view shows drawn straight into a
//   bitmap with wx (fill, bevel and each item's picture).
//
// Both draw the same pictures: a square of the item's colour with a cross.
// Needs a display (run it under Xvfb).
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/evtloop.h>
#include <wx/settings.h>

#include "common/TestSupport.h"
#include "dialogwidgets/wxThumbnailCtrl.h"

namespace {

const wxSize kView(600, 400);
// Tiles of the default picture size: 80 and a margin of 3 each side.
constexpr int kTile = 86;
constexpr int kSpacing = 3;

int gDrawn = 0;

void drawPicture(wxDC& dc, const wxRect& rect, int index)
{
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(wxBrush(wxColour((index * 40) % 200 + 30, 255 - (index * 25) % 200, 120)));
    dc.DrawRectangle(rect);
    dc.DrawLine(rect.GetTopLeft(), rect.GetBottomRight());
    dc.DrawLine(rect.GetTopRight(), rect.GetBottomLeft());
    ++gDrawn;
}

class CrossItem : public wxThumbnailItem {
public:
    explicit CrossItem(int index) : mIndex(index) {}
    bool draw(wxDC& dc, wxThumbnailCtrl*, const wxRect& rect, int) override
    {
        drawPicture(dc, rect, mIndex);
        return true;
    }
    int index() const { return mIndex; }

private:
    int mIndex;
};

wxFrame* frame()
{
    static wxFrame* made = [] {
        testing_support::ensureGui();
        auto* f = new wxFrame(nullptr, wxID_ANY, "Bench", wxPoint(0, 0), wxSize(700, 500));
        f->Show();
        testing_support::pumpEventsUntil([f] { return f->IsShownOnScreen(); }, 3000);
        return f;
    }();
    return made;
}

void BM_ThumbnailAppendPaint(benchmark::State& state)
{
    const auto count = int(state.range(0));
    wxFrame* owner = frame();
    auto* ctrl = new wxThumbnailCtrl(owner, wxID_ANY, wxPoint(0, 0), kView, wxVSCROLL);
    // The toolkit paints only a window that is on the screen.
    testing_support::pumpEventsUntil([ctrl] { return ctrl->IsShownOnScreen(); }, 3000);
    int tiles = 0;
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    for (auto _ : state) {
        state.PauseTiming();
        ctrl->clear();
        ctrl->Update();
        gDrawn = 0;
        state.ResumeTiming();
        ctrl->freeze();
        for (int i = 0; i < count; ++i) {
            ctrl->append(new CrossItem(i));
        }
        ctrl->thaw();
        ctrl->Update();
        // The toolkit runs the paint from its own events.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (gDrawn == 0 && std::chrono::steady_clock::now() < deadline) {
            while (loop.Pending()) {
                loop.Dispatch();
            }
        }
        tiles = gDrawn;
        if (tiles == 0) {
            state.SkipWithError("the control painted no tile");
            break;
        }
    }
    ctrl->Destroy();
    state.counters["tiles"] = tiles;
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
}

void BM_BitmapTiles(benchmark::State& state)
{
    const auto count = int(state.range(0));
    frame();
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const int pitch = kSpacing + kTile;
    const int perRow = std::max(1, kView.x / pitch);
    for (auto _ : state) {
        gDrawn = 0;
        std::vector<std::unique_ptr<CrossItem>> items;
        items.reserve(size_t(count));
        for (int i = 0; i < count; ++i) {
            items.push_back(std::make_unique<CrossItem>(i));
        }
        wxBitmap bitmap(kView.x, kView.y);
        {
            wxMemoryDC dc(bitmap);
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(face));
            dc.DrawRectangle(wxRect(kView).Inflate(2));
            const int rows = kView.y / pitch + 1;
            const int shown = std::min(count, rows * perRow);
            for (int i = 0; i < shown; ++i) {
                const wxRect tile(kSpacing + pitch * (i % perRow), kSpacing + pitch * (i / perRow), kTile, kTile);
                dc.SetPen(wxPen(face));
                dc.SetBrush(wxBrush(face));
                dc.DrawRectangle(tile);
                dc.SetPen(*wxWHITE_PEN);
                dc.DrawLine(tile.GetTopLeft(), tile.GetTopRight());
                dc.DrawLine(tile.GetTopLeft(), tile.GetBottomLeft());
                dc.SetPen(*wxBLACK_PEN);
                dc.DrawLine(tile.GetTopRight(), tile.GetBottomRight());
                dc.DrawLine(tile.GetBottomLeft(), tile.GetBottomRight());
                items[size_t(i)]->draw(dc, nullptr, wxRect(tile).Deflate(3), 0);
            }
        }
        benchmark::DoNotOptimize(bitmap.IsOk());
    }
    state.counters["tiles"] = gDrawn;
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
}

} // namespace

BENCHMARK(BM_ThumbnailAppendPaint)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BitmapTiles)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
