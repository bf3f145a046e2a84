// A road's settings: its kind and its defaults, the corner radii, the curb
// it asks about, its offsets, its material parts and its own stored fields.
#include <algorithm>
#include <cmath>
#include <set>

#include "document/baseIOStream.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "cad/Spline.h"
#include "draw/drawingContext.h"
#include "edit/edit.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "model/FindInfo.h"
#include "shell/StringTable.h"
#include "terrain/Road.h"

namespace TerrainSpace {

namespace {

// Kinds of the plan's default materials that roads use.
constexpr int kRoadSlabMaterialKind = 7;
constexpr int kRoadAsphaltMaterialKind = 34;

// The names of the kinds.
constexpr int32_t kRoadName = 6380;
constexpr int32_t kPathName = 6390;
constexpr int32_t kDrivewayName = 6397;
constexpr int32_t kMedianName = 6361;
// The material part names of the kinds, comma-separated.
constexpr int32_t kRoadPartNames = 6387;
constexpr int32_t kMedianPartNames = 6389;

// The unit system is looked up on each call, so a road made after a switch gets the other set of
// sizes. The pairs used here differ by a factor of 2.5, for example 360 and 144.
double metricOr(double metric, double imperial)
{
    return gUseMetric != 0 ? metric : imperial;
}

} // namespace

// When path and driveway are both asked for, path wins and the driveway flag stays unset.
Road::Road(genPlanInfo* info, bool path, bool driveway, bool defaultsTemplate)
    : mCurb(std::make_unique<Curb>(this)), mInfo(info)
{
    if (path) {
        setRoadFlag(kTerrainPath, true);
        setWidth(defaultPathWidth());
    } else if (driveway) {
        setRoadFlag(kDriveway, true);
        setWidth(metricOr(300.0, 120.0));
    } else {
        setWidth(metricOr(360.0, 144.0));
    }
    mCurb->setEnabled(false);
    setRoadFlag(kRoundStart | kRoundEnd, false);
    // The kind flags must be set before this, because the default material depends on the kind.
    // Without plan info the material is 0 at once; the road's own plan is not asked here.
    mSurfaceMaterial = info != nullptr ? getDefaultMaterialNumber(0) : 0;
    mCornerRadius[0] = mCornerRadius[1] = metricOr(60.0, 24.0);
    setElevation(1.0);
    setRoadFlag(kDefaultsTemplate, defaultsTemplate);
}

// The copy gets a curb object of its own, bound to itself, and only the settings are carried over.
// Inner loops are not copied here; the two constructors below add them.
Road::Road(const Road& other)
    : TypedObject(other), mCurb(std::make_unique<Curb>(this)), mSurfaceMaterial(other.mSurfaceMaterial)
{
    copyRoadSettings(other);
}

Road::Road(const Road& other, bool withLoops) : Road(other)
{
    if (withLoops) {
        copyLoopsOf(other);
    }
}

Road::Road(const Road& other, const polyLine& shape)
    : TypedObject(other, shape, false), mCurb(std::make_unique<Curb>(this)), mSurfaceMaterial(other.mSurfaceMaterial)
{
    copyRoadSettings(other);
    copyLoopsOf(other);
    // Comes last, once shape and loops are in place. For an area road this recalculates the
    // outline, otherwise the centre line.
    getDefiningLine().recalculate();
}

// Uses the plain copy, so the result has the settings and the given outline but none of this
// road's inner loops.
RoadPolyLine* Road::cloneWithShape(const polyLine& shape) const
{
    auto* copy = new Road(*this);
    copy->takeShape(shape);
    copy->setFillStyleNumber(0);
    return copy;
}

void Road::copyRoadSettings(const Road& other)
{
    // A copy may go to another document (the plan's defaults are copied by
    // the road tools and the clipboard): it asks the plan it joins for its
    // defaults, never the source's.
    setRoadFlag(kDefaultsTemplate, false);
    mCurb->copySettings(*other.mCurb);
    mCornerRadius[0] = other.mCornerRadius[0];
    mCornerRadius[1] = other.mCornerRadius[1];
}

void Road::copyLoopsOf(const Road& other)
{
    // Stepping on from a loop leads to the next loop of the same outer road. Without this check, a
    // copy of one loop would take its following siblings as loops of its own.
    if (other.isContained()) {
        return;
    }
    for (const Road* loop = other.getNextRoadLoop(); loop != nullptr; loop = loop->getNextRoadLoop()) {
        addContained(new Road(*loop), true);
    }
}

Road::~Road() = default;

double Road::defaultPathWidth()
{
    return metricOr(90.0, 36.0);
}

// The tests run in order of precedence: a median that is also flagged as a path is named a path.
int32_t Road::getTypeNameStringId() const
{
    if (isPath()) {
        return kPathName;
    }
    if (isDriveway()) {
        return kDrivewayName;
    }
    return isMedian() ? kMedianName : kRoadName;
}

// A path matches only a path and a driveway only a driveway. All other roads count as one kind, so
// a median and a plain road are the same kind here.
bool Road::isSameRoadKind(const lobject& other) const
{
    const auto* road = dynamic_cast<const Road*>(&other);
    if (road == nullptr) {
        return false;
    }
    if (isPath() || road->isPath()) {
        return isPath() && road->isPath();
    }
    if (isDriveway() || road->isDriveway()) {
        return isDriveway() && road->isDriveway();
    }
    return true;
}

// A curb lowers the surface by its height: elevation 1 with a curb 6 high gives -5, and without a
// curb 1.
double Road::getSurfaceOffset() const
{
    return getElevation() - (mCurb->hasCurb() ? mCurb->getHeight() : 0.0);
}

// Differs from the surface offset only for a negative elevation, which counts as 0: elevation -4
// with a curb 6 high gives -6 here, but -10 for the surface.
double Road::getBaseOffset() const
{
    return std::max(getElevation(), 0.0) - (mCurb->hasCurb() ? mCurb->getHeight() : 0.0);
}

// A median has no surface material of its own in use: whatever part is asked for, the curb's
// material answers. With useDefault false, the not-set marker itself can come back, so callers
// must expect it.
int16_t Road::getRoadMaterial(int32_t part, bool useDefault) const
{
    const bool curbPart = part == 1 || isMedian();
    const int16_t stored = curbPart ? mCurb->getMaterial() : mSurfaceMaterial;
    return stored == Curb::kMaterialNotSet && useDefault ? getDefaultMaterialNumber(part) : stored;
}

// Chooses between curb and surface by the same test as getRoadMaterial, so a value set for a part
// is read back for that part. The two tests must change together.
void Road::setMaterialNumber(int32_t part, int16_t material)
{
    if (part == 1 || isMedian()) {
        mCurb->setMaterial(material);
    } else {
        mSurfaceMaterial = material;
    }
}

// The info given at construction comes before that of the road's plan. A road with neither, such
// as a copy not yet in a plan, gets 0.
int16_t Road::getDefaultMaterialNumber(int32_t part) const
{
    const genPlanInfo* info = mInfo;
    if (info == nullptr && getBasePlanPtr() != nullptr) {
        info = getBasePlanPtr()->getGenInfo();
    }
    if (info == nullptr) {
        return 0;
    }
    // Only the surface (part 0) of a plain road takes the asphalt default. Its curb, and each part
    // of a path, driveway or median, takes the slab default.
    const bool plainRoad = !isMedian() && !isPath() && !isDriveway();
    return info->getDefaultMaterialNumber(part == 0 && plainRoad ? kRoadAsphaltMaterialKind : kRoadSlabMaterialKind);
}

std::string Road::getMaterialPartName(int32_t part) const
{
    int32_t names = kRoadPartNames;
    if (isPath()) {
        names = kPathName;
    } else if (isDriveway()) {
        names = kDrivewayName;
    } else if (isMedian()) {
        names = kMedianPartNames;
    }
    return part >= 0 && part < numMaterialParts() ? getStringListItem(names, size_t(part), ',') : std::string();
}

void Road::getTypeLayerId(LayerID& id) const
{
    id = isPath() ? kSidewalksLayer : kRoadsLayer;
}

// Names the layers the road has parts on, whether or not they are displayed. It should stay in
// step with drawObject, which draws the centre line under the same showsCentreLine condition.
void Road::addToLayerList(std::set<LayerID>& layers) const
{
    RoadPolyLine::addToLayerList(layers);
    if (mCurb->hasCurb()) {
        layers.insert(kCurbsLayer);
    }
    if (showsCentreLine()) {
        layers.insert(kCenterLinesLayer);
    }
}

bool Road::showsCentreLine() const
{
    return !isAreaRoad() && !isPath() && !isDriveway();
}

// Each part is drawn independently: hiding the road's own layer still leaves the curb and the
// centre line to be drawn.
void Road::drawObject(drawingContext& context)
{
    if (context.isLayerDisplayed(getEffectiveLayerId())) {
        polyLineS2::drawObject(context);
    }
    mCurb->draw(context);
    if (showsCentreLine() && !getCentreLine().getEdges().empty() && context.isLayerDisplayed(kCenterLinesLayer)) {
        const drawingContext::layerSelector layer(context, kCenterLinesLayer);
        getCentreLine().polyLineS2::drawObject(context);
    }
}

void Road::drawSelected(drawingContext& context, edit& controller)
{
    RoadPolyLine::drawSelected(context, controller);
    RoadCenterLine& centre = getCentreLine();
    if (isAreaRoad() || !centre.isSpline()) {
        return;
    }
    spline* curve = centre.getSplinePtr();
    if (curve == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "getCenterLine()->getSplinePtr()");
        return;
    }
    // Where the centre line shows, the road's own drawing above drew the
    // curve already: drawn a second time in the selection's exclusive-or
    // it would vanish.
    if (showsCentreLine() && context.isLayerDisplayed(kCenterLinesLayer)) {
        return;
    }
    // The curve selected, as a spline polyline shows it. The edit's selected
    // edge names a centre-line edge, not a piece of the curve: no piece is
    // marked for it.
    const int32_t selected = controller.getSelectedEdge();
    // Index and line are both saved before the index is cleared, and both are put back after the
    // curve is drawn, so the edit keeps its selection.
    Line* selectedLine = controller.getSelectedEdgeLine();
    controller.setSelectedEdge(-1);
    static_cast<polyLine*>(curve)->drawSelected(context, controller);
    controller.setSelectedEdge(selected);
    controller.setEdgeLine(selectedLine);
}

void Road::setOwner(picture* owner, bool join)
{
    RoadPolyLine::setOwner(owner, join);
    mCurb->setOwner(owner, join);
}

void Road::addToBounds(TovelView* view, BoundingBox& box) const
{
    RoadPolyLine::addToBounds(view, box);
    const RoadCurbLine* line = mCurb->getCurbLine();
    // An empty curb line must stop here, or the corners of a box that no edge has filled would be
    // added to the road's bounds.
    if (!mCurb->hasCurb() || line == nullptr || line->getEdges().empty()) {
        return;
    }
    BoundingBox across(box.kind);
    line->addToBounds(view, across);
    // Only the plan extent grows by the curb line; its heights are left out of the box.
    box.extendXY(Location2(across.minX, across.minY));
    box.extendXY(Location2(across.maxX, across.maxY));
}

void Road::addDimensionPoints(dimenLine& line, TovelView& view)
{
    if (!wantsDimensionTargets(view) || !isVisibleIn(view)) {
        return;
    }
    RoadPolyLine::addDimensionPoints(line, view);
    mCurb->collectDimensionTargets(line, view);
    const basePlan* plan = getBasePlanPtr();
    if (showsCentreLine() && plan != nullptr && plan->isLayerDisplayed(kCenterLinesLayer)) {
        offerEdgesToDimension(getCentreLine(), line, view);
    }
}

// The curb line and the centre line compete only in mode 3; in other modes the result of
// RoadPolyLine stands unchanged.
void Road::findHit(FindInfo& info, FindInfoResult& result)
{
    RoadPolyLine::findHit(info, result);
    if (info.mMode != 3) {
        return;
    }
    const auto nearer = [&](polyLineS2& line) {
        FindInfoResult hit(&line);
        line.polyLine::findHit(info, hit);
        // Distances are compared by size without their sign, and a tie keeps the earlier find.
        // With the outline at 5, the curb line at -3 and the centre line at 3, the curb line wins.
        if (hit.mSubObject != nullptr && std::fabs(hit.mDistance) < std::fabs(result.mDistance)) {
            result = hit;
        }
    };
    if (RoadCurbLine* curbLine = mCurb->getCurbLine()) {
        nearer(*curbLine);
    }
    const basePlan* plan = getBasePlanPtr() != nullptr ? getBasePlanPtr() : info.getBasePlanPtr();
    if (showsCentreLine() && plan != nullptr && plan->isLayerDisplayed(kCenterLinesLayer)) {
        nearer(getCentreLine());
    }
}

// An empty record leaves the road as it was constructed. Otherwise the median conversion must come
// last, since it needs the flag word and the curb already read.
baseIOStream& Road::read(baseIOStream& stream)
{
    if (isEmptyRecord(stream)) {
        return stream;
    }
    const int32_t version = stream.getVersion();
    if (version >= kVersionRoadLayout) {
        RoadPolyLine::read(stream);
    } else {
        readCentreAndFeature(stream, version >= kVersionRoadFeaturePart);
    }
    readRoadFields(stream);
    convertOldMedian(version);
    return stream;
}

// True means only that the road is a median from that range of versions, not that a road around it
// was found. If none was, the hole mark stays and lets attachReadMedians recognise it later.
bool Road::convertOldMedian(int32_t version)
{
    if (version < kVersionRoadLayout || version >= kVersionMedianUncontained || !isMedian()) {
        return false;
    }
    // Files of that time kept a median as a road of its own: marked as a
    // hole it is taken into no other polyline, and it becomes a loop of the
    // road around it (at once when that road is in its picture, else once
    // its plan is read, attachReadMedians).
    setHole(true);
    if (!isContained() && becomeHoleOfEnclosing()) {
        recalculate();
        mCurb->rebuildCurbLine();
    }
    return true;
}

void attachReadMedians(basePlan& plan)
{
    std::vector<lobject*>& list = plan.getAnnotationList();
    // The loop runs over a copy because attached medians are erased from the plan's list on the
    // way, which would invalidate iterators into it.
    const std::vector<lobject*> candidates(list.begin(), list.end());
    for (lobject* object : candidates) {
        // Plans hold lines by the hundred thousand: only road polylines are
        // asked for their class.
        RoadPolyLine* road = object->asRoadPolyLine();
        auto* median = road != nullptr ? dynamic_cast<Road*>(road) : nullptr;
        if (median == nullptr || !median->isMedian() || !median->isHole() || median->isContained()) {
            continue;
        }
        // A median with no road around it stays in the plan's list as an object of its own.
        if (median->becomeHoleOfEnclosing(&candidates)) {
            // A loop is kept, drawn and written by the road around it.
            list.erase(std::find(list.begin(), list.end(), object));
            median->recalculate();
            median->getCurb().rebuildCurbLine();
        }
    }
}

baseIOStream& Road::write(baseIOStream& stream)
{
    RoadPolyLine::write(stream);
    writeRoadFields(stream);
    return stream;
}

// In the newest layout the width and flag word belong to the RoadPolyLine part, so only curb and
// radii follow. In older layouts, a field the file is too old to hold keeps the value the road
// already had.
void Road::readRoadFields(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    if (version >= kVersionRoadLayout) {
        mCurb->read(stream);
        mCornerRadius[0] = stream.readDouble();
        mCornerRadius[1] = stream.readDouble();
        return;
    }
    if (version >= kVersionRoadCurb) {
        mCurb->read(stream);
    }
    if (version >= kVersionRoadWidth) {
        // Going through setWidth turns a stored width of 0 or less into 1.
        setWidth(stream.readDouble());
    }
    if (version >= kVersionRoadCornerRadii) {
        mCornerRadius[0] = stream.readDouble();
        mCornerRadius[1] = stream.readDouble();
    }
    if (version >= kVersionRoadFlagsAndJoins) {
        setRoadFlags(stream.readUInt32());
        // Read into a variable first: C++ does not fix the order in which arguments are evaluated,
        // so two reads inside one call could swap start and end.
        const int32_t start = stream.readInt32();
        setLegacyJoinedIds(start, stream.readInt32());
    }
    convertAreaRoad(version);
}

// Writes only the newest layout; the order must match the first branch of readRoadFields.
void Road::writeRoadFields(baseIOStream& stream) const
{
    mCurb->write(stream);
    stream.writeDouble(mCornerRadius[0]);
    stream.writeDouble(mCornerRadius[1]);
}

} // namespace TerrainSpace
