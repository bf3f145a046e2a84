// The framing of one wall in the document's framing pass: its detail is
// emptied, its parts are framed in order (a pony wall's upper part first,
// unless its lower core lies flush with the main core) and the detail stays
// linked to the wall by the one key the plan finds it by.
#include <cmath>
#include <memory>

#include "cad/cadDetail.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "wall/Wall.h"
#include "wall/WallFraming.h"
#include "wall/WallFramingBumpOuts.h"
#include "wall/WallIntersections.h"
#include "wall/wallFrameSpec.h"

namespace {

// Whether the lower part of a pony wall is framed with the main part as one
// wall: its core as thick as the main core and on the same side-0 line.
bool framesPonyAsOne(const Wall& wall)
{
    const double half = framingTolerance() / 2.0;
    const double mainCore = wall.getMainLayerThickness(1);
    const double lower0 = wall.getLayerLineOffset(0, 0, 2);
    const double lower1 = wall.getLayerLineOffset(1, 0, 2);
    const double main0 = wall.getLayerLineOffset(0, 0, 1);
    return std::fabs(mainCore - (lower1 - lower0)) < half && std::fabs(main0 - lower0) < half;
}

} // namespace

bool frameWallPartInto(Wall& wall, int16_t part, const wallFrameSpec& spec, WallFramingInfo& info, cadDetail*& detail)
{
    info.memberType = spec.memberType;
    info.forgetHeadersAndSills();
    FramingLoop outline = buildFramingOutline(wall, part, info);
    std::vector<FramingPanel> panels;
    if (!outline.empty()) {
        prepareFramingPanels(info, std::move(outline), panels);
    }
    if (panels.empty()) {
        clearOpeningRecords(info);
        return false;
    }
    cutRoughOpenings(wall, panels, info, spec);
    if (panels.empty()) {
        clearOpeningRecords(info);
        return false;
    }
    if (detail == nullptr) {
        detail = createWallFramingDetail(wall);
    }
    if (detail == nullptr) {
        return false;
    }
    // The detail is found again by its wall through the same key that made
    // it; never by the wall's slot.
    detail->linkTo(wall);
    picture& drawing = detail->getPicture();
    std::vector<FramingPanel> framed;
    for (size_t i = 0; i < panels.size(); ++i) {
        std::unique_ptr<polyLineS2> shown = makePanelPolyLine(panels[i]);
        polyLineS2* kept = shown.get();
        drawing.addObject(shown.release(), drawing.getObjectList().size(), 1);
        if (frameFramingPanel(panels[i], drawing, spec, info, i + 1 == panels.size())) {
            // The panels are not asked again: the blocking takes them over.
            framed.push_back(std::move(panels[i]));
        } else {
            drawing.removeObject(kept, 1);
            delete kept;
        }
    }
    clearOpeningRecords(info);
    addMidHeightBlocking(spec, info, wall, framed);
    markMembersFinished(*detail);
    // The small walls of the part's bay and bow windows go into the same
    // detail, above the wall's own framing.
    frameBumpOutWindows(*detail, info, spec, wall);
    return true;
}

void Wall::buildFraming(const wallFrameSpec& spec, WallFramingInfo& info, FloorWallIntersections& junctions,
                        bool& framed)
{
    framed = false;
    if (mWallOption15 != 0) {
        framed = true;
        return;
    }
    bool skip = false;
    bool keep = false;
    cadDetail* detail = clearWallFramingDetail(*this, skip, keep);
    framed = keep;
    if (skip) {
        return;
    }
    int16_t part = 0;
    if (isPonyWall() && !framesPonyAsOne(*this)) {
        part = 1;
    }
    // The context is shared by every wall of the pass; the members of the
    // walls framed before stay out of this wall's overlap searches.
    info.verticalMembers.clear();
    info.widestVertical = 0.0;
    info.junctions = &junctions;
    while (getFloor() != nullptr) {
        if (!frameWallPartInto(*this, part, spec, info, detail)) {
            break;
        }
        framed = true;
        if (part != 1) {
            break;
        }
        part = 2;
    }
    info.junctions = nullptr;
}
