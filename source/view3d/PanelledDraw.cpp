// Drawing a vector 3D view panel by panel: the picture is cut into columns
// and rows that each hold a bounded number of faces; each panel orders the
// faces that meet it and paints them through a double buffer.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "shell/StatusText.h"
#include "draw/doubleBufferContext.h"
#include "draw/windContext.h"
#include "error/MessagingSystem.h"
#include "foundation/Timers.h"
#include "host/TickCount.h"
#include "shell/PrefMgr.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "view3d/Face.h"
#include "view3d/viewScene.h"

namespace {

constexpr int kPrefUsePanelsForBsp = 219;
constexpr int kPrefPanelColumnFaces = 83;
constexpr int kPrefMergeLinesOnLayouts = 123;
constexpr double kOutlineMergeTolerance = 100000.0 * DBL_EPSILON;
constexpr int kPrefPanelRowFaces = 134;
constexpr int kTextDone = 2896;
constexpr int kTextPanel = 7255;
constexpr int kTextOf = 7256;
constexpr int kTextOptimizing = 7257;
constexpr int kTextTime = 7253;
constexpr int kTextPrepTime = 7261;
constexpr int kMaxBuckets = 500;
constexpr uint32_t kFirstPanel = 0x40;
constexpr uint32_t kLastPanel = 0x80;

int32_t roundPixelHalfAway(double v)
{
    return static_cast<int32_t>(std::lround(v));
}

// Esc is looked for at most every 100 ms.
struct CancelPoll {
    uint32_t last = host::getTickCount();
    bool due()
    {
        const uint32_t now = host::getTickCount();
        if (int32_t(now - last) > 100 || now < last) {
            last = now;
            return true;
        }
        return false;
    }
};

} // namespace

void viewScene::collectFacesInRect(const DeviceRect& rect, std::vector<Face*>& out) const
{
    for (Face* face : mFaces) {
        if (face == nullptr) {
            continue;
        }
        if (face->getProjectedMaxX() < rect[0] || face->getProjectedMinX() > rect[2] ||
            face->getProjectedMaxY() < rect[1] || face->getProjectedMinY() > rect[3]) {
            continue;
        }
        out.push_back(face);
    }
}

void viewScene::collectVisibleFaces(const std::vector<Face*>& list, std::vector<Face*>& out,
                                    const drawingContext& context)
{
    for (Face* face : list) {
        if (face == nullptr) {
            continue;
        }
        const ContextRect bounds{face->getProjectedMinX(), face->getProjectedMinY(), face->getProjectedMaxX(),
                                 face->getProjectedMaxY()};
        if (context.isRectVisible(bounds)) {
            out.push_back(face);
        }
    }
}

void viewScene::drawInContext(drawingContext& context, const DeviceRect& rect)
{
    auto* window = dynamic_cast<windContext*>(&context);
    if (context.getViewPtr() != nullptr && window != nullptr) {
        drawScene(context.getViewPtr(), *window, rect, 0);
    }
}

void viewScene::drawForView(drawingContext& context, TovelView* view, const DeviceRect& rect)
{
    const uint8_t saved = mContextMode;
    mContextMode = context.isSingleColorMode() ? 0 : 1;
    if (auto* window = dynamic_cast<windContext*>(&context)) {
        drawScene(view, *window, rect, 1);
    }
    mContextMode = saved;
}

void viewScene::drawScene(TovelView* view, windContext& context, const DeviceRect& rect, uint32_t flags)
{
    showDrawTime timer(kTextTime);
    const bool useBsp = usesBspOrdering();
    const bool usePanels = getPrefMgr().getFlag(kPrefUsePanelsForBsp);
    if (!useBsp || usePanels) {
        drawInPanels(view, context, rect, flags);
    } else {
        mCancelled = false;
        {
            showDrawTime prep(kTextPrepTime);
            refreshScene();
            buildFaceList(view, mFaces, rect, flags);
            presortFaces(mFaces);
            std::vector<Occluder> occluders;
            selectOccluders(view, mFaces, occluders);
            cullOccludedFaces(mFaces, occluders);
        }
        drawPanel(view, context, rect, flags);
    }
    showStatusText(kTextDone);
}

void viewScene::prepareObjectOutline(TovelView* view, const ObjectOutlineCollector& collector, bool layout)
{
    mCancelled = false;
    const DeviceRect everywhere{-DBL_MAX, -DBL_MAX, DBL_MAX, DBL_MAX};
    buildFaceList(view, mFaces, everywhere, 0);
    DeviceRect area{};
    getFacesRect(mFaces, everywhere, area);
    showDrawTime timer(kTextTime);
    if (usesBspOrdering()) {
        refreshScene();
        buildFaceList(view, mFaces, area, 0);
        std::vector<Face*> local;
        orderCollectedFaces(view, area, nullptr, local);
        clearFaceList(local);
    }
    if (layout && getPrefMgr().getInt(kPrefMergeLinesOnLayouts) == 0) {
        return;
    }
    if (collector) {
        collector(area, kOutlineMergeTolerance);
    }
}

void viewScene::orderCollectedFaces(TovelView* view, const DeviceRect& area, const LayerOwner* layers,
                                    std::vector<Face*>& ordered)
{
    presortFaces(mFaces);
    std::vector<Occluder> occluders;
    selectOccluders(view, mFaces, occluders);
    cullOccludedFaces(mFaces, occluders);
    collectFacesInRect(area, ordered);
    prepareFaceEdges(ordered, view, layers);
    sortFaces(view, ordered, area.data());
}

bool viewScene::prepareFaces(TovelView* view, windContext* context, std::vector<Face*>& list, const DeviceRect& rect,
                             uint32_t flags, std::vector<double>& widths, std::vector<std::vector<double>>& heights)
{
    refreshScene();
    buildFaceList(view, list, rect, flags);
    if (context != nullptr) {
        std::vector<Face*> visible;
        collectVisibleFaces(list, visible, *context);
        list.swap(visible);
    }
    presortFaces(list);
    std::vector<Occluder> occluders;
    selectOccluders(view, list, occluders);
    cullOccludedFaces(list, occluders);
    planPanelColumns(list, rect, widths, heights);
    return !mCancelled;
}

void viewScene::planPanelColumns(const std::vector<Face*>& faces, const DeviceRect& rect, std::vector<double>& widths,
                                 std::vector<std::vector<double>>& heights)
{
    std::array<double, 4> bounds{};
    getFacesRect(faces, rect, bounds);
    const double xOffset = bounds[0] - rect[0];
    const double yOffset = bounds[1] - rect[1];
    const double w = bounds[2] - bounds[0];
    const int32_t u = std::max(roundPixelHalfAway(std::ceil(w)) + 1, 1);
    const int32_t b = std::min(u, kMaxBuckets);
    const double s = double(b) / double(u);
    const int32_t origin = roundPixelHalfAway(std::floor(s * bounds[0]));
    std::vector<std::vector<Face*>> starts(static_cast<size_t>(b));
    CancelPoll poll;
    for (Face* face : faces) {
        if (poll.due() && isCancelRequested()) {
            mCancelled = true;
            return;
        }
        const int32_t first = roundPixelHalfAway(s * face->getProjectedMinX()) - origin;
        const int32_t last = roundPixelHalfAway(s * face->getProjectedMaxX()) - origin;
        if (first >= 0 && first < b) {
            starts[size_t(first)].push_back(face);
        } else if (first < 0 && last >= 1) {
            starts[0].push_back(face);
        }
    }
    const int32_t limit = getPrefMgr().getInt(kPrefPanelColumnFaces);
    std::vector<Face*> column;
    int32_t t = 0;
    for (int32_t c = 0; c < b; ++c) {
        column.insert(column.end(), starts[size_t(c)].begin(), starts[size_t(c)].end());
        if (int32_t(column.size()) <= limit && c != b - 1) {
            continue;
        }
        double width = double(c - t + 1) / s;
        if (widths.empty()) {
            width += xOffset;
        }
        widths.push_back(width);
        heights.emplace_back();
        const double right = c / s + bounds[0];
        const DeviceRect columnRect = {right - width, bounds[1], right, bounds[3]};
        planPanelRows(column, columnRect, yOffset, heights.back());
        if (mCancelled) {
            return;
        }
        column.clear();
        t = c;
    }
}

void viewScene::planPanelRows(const std::vector<Face*>& faces, const DeviceRect& column, double yOffset,
                              std::vector<double>& heights)
{
    const int32_t u = std::max(roundPixelHalfAway(std::ceil(column[3] - column[1])) + 1, 1);
    const int32_t b = std::min(u, kMaxBuckets);
    const double s = double(b) / double(u);
    const int32_t origin = roundPixelHalfAway(std::floor(column[1]) * s);
    std::vector<int32_t> counts(static_cast<size_t>(b), 0);
    CancelPoll poll;
    for (Face* face : faces) {
        if (poll.due() && isCancelRequested()) {
            mCancelled = true;
            return;
        }
        const int32_t first = roundPixelHalfAway(s * face->getProjectedMinY()) - origin;
        const int32_t last = roundPixelHalfAway(s * face->getProjectedMaxY()) - origin;
        if (first >= 0 && first < b) {
            ++counts[size_t(first)];
        } else if (first < 0 && last >= 1) {
            ++counts[0];
        }
    }
    const int32_t limit = getPrefMgr().getInt(kPrefPanelRowFaces);
    int32_t running = 0;
    int32_t t = 0;
    for (int32_t i = 0; i < b; ++i) {
        running += counts[size_t(i)];
        if (running <= limit && i != b - 1) {
            continue;
        }
        double height = double(i - t + 1) / s;
        if (heights.empty()) {
            height += yOffset;
        }
        heights.push_back(height);
        running = 0;
        t = i;
    }
}

void viewScene::drawInPanels(TovelView* view, windContext& context, const DeviceRect& rect, uint32_t flags)
{
    mCancelled = false;
    mLastDrawRect = rect;
    showStatusText(kTextOptimizing);
    std::vector<double> widths;
    std::vector<std::vector<double>> heights;
    if (!prepareFaces(view, &context, mFaces, rect, flags, widths, heights)) {
        return;
    }
    const size_t columns = std::max<size_t>(widths.size(), 1);
    if (widths.empty()) {
        widths.push_back(rect[2] - rect[0]);
        heights.assign(1, {rect[3] - rect[1]});
    }
    size_t total = 0;
    for (const auto& rows : heights) {
        total += rows.size();
    }
    size_t k = 0;
    double left = rect[0];
    for (size_t i = 0; i < columns && !mCancelled; ++i) {
        double right = i + 1 == columns ? rect[2] : left + widths[i] + (i == 0 ? 1.0 : 0.0);
        const std::vector<double>& rows = heights[i];
        if (rows.empty()) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "numHeights > 0");
            left = right;
            continue;
        }
        double top = rect[1];
        for (size_t j = 0; j < rows.size() && !mCancelled; ++j) {
            const double bottom = j + 1 == rows.size() ? rect[3] : top + rows[j] + (j == 0 ? 1.0 : 0.0);
            ++k;
            setMainStatusText(loadResourceString(kTextPanel) + std::to_string(k) + loadResourceString(kTextOf) +
                              std::to_string(total));
            uint32_t panelFlags = flags;
            if (k == 1) {
                panelFlags |= kFirstPanel;
            }
            if (k == total) {
                panelFlags |= kLastPanel;
            }
            const DeviceRect panel = {left, top, std::min(right, rect[2]), bottom};
            const ContextRect visible{panel[0], panel[1], panel[2], panel[3]};
            if (context.isRectVisible(visible)) {
                drawingContext::clipRectSelector clip(context, visible);
                const host::DevRect device{int32_t(std::floor(panel[0])), int32_t(std::floor(panel[1])),
                                           int32_t(std::ceil(panel[2])), int32_t(std::ceil(panel[3]))};
                doubleBufferContext buffer(context, device, kPrefDoubleBuffer3D, true);
                drawPanel(view, buffer, panel, panelFlags);
            }
            top = bottom;
        }
        left = right;
    }
}

void viewScene::drawPanel(TovelView* view, drawingContext& target, const DeviceRect& panel, uint32_t flags)
{
    std::vector<Face*> local;
    collectFacesInRect(panel, local);
    prepareFaceEdges(local, view, &target);
    const double rect[4] = {panel[0], panel[1], panel[2], panel[3]};
    sortFaces(view, local, rect);
    if (!mCancelled) {
        drawAttachedPlanObjects(target, true);
        drawFaces(view, local, target, flags);
        drawAttachedPlanObjects(target, false);
    }
    clearFaceList(local);
}
