// The ring core of the polygon boolean operations, on the OpenCASCADE boolean
// algorithms: every region becomes a planar face in the z = 0 plane, the faces
// are fused, intersected or cut, coplanar pieces of the result are merged
// again, and the faces of the result are read back as rings. Only this file
// sees the OpenCASCADE headers.
#include "cad/PolygonBoolean.h"

#include <BRepAlgoAPI_BooleanOperation.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>
#include <gp_Pnt.hxx>

#include <algorithm>
#include <cmath>
#include <utility>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "error/MessagingSystem.h"

namespace polygonBoolean {

namespace {

// Vertices closer than this are one vertex (shorter edges are dropped).
constexpr double kSamePoint = 1e-8;
// A vertex this close to the line through its neighbours is not a corner.
constexpr double kStraightRun = 1e-9;
// Rings with less area than this are slivers of the kernel, not results.
constexpr double kLeastArea = 1e-10;

// The ring without repeated vertices (also across the closing edge) and
// without vertices in the middle of a straight run.
Ring tidied(const Ring& ring)
{
    Ring points;
    points.reserve(ring.size());
    for (const Location2& p : ring) {
        if (points.empty() || std::hypot(p.x - points.back().x, p.y - points.back().y) > kSamePoint) {
            points.push_back(p);
        }
    }
    while (points.size() > 1 &&
           std::hypot(points.front().x - points.back().x, points.front().y - points.back().y) <= kSamePoint) {
        points.pop_back();
    }
    // Removing a vertex can make its neighbour a straight-run vertex, so the
    // scan repeats until nothing changes.
    bool removed = true;
    while (removed && points.size() >= 3) {
        removed = false;
        for (std::size_t i = 0; i < points.size() && points.size() >= 3; ++i) {
            const Location2& before = points[(i + points.size() - 1) % points.size()];
            const Location2& here = points[i];
            const Location2& after = points[(i + 1) % points.size()];
            const double ax = after.x - before.x;
            const double ay = after.y - before.y;
            const double span = std::hypot(ax, ay);
            const double offLine = span > 0.0 ? std::fabs(ax * (here.y - before.y) - ay * (here.x - before.x)) / span
                                              : std::hypot(here.x - before.x, here.y - before.y);
            if (offLine <= kStraightRun) {
                points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
                --i;
            }
        }
    }
    return points;
}

// The ring turned to the given sense (counter-clockwise when positive).
Ring oriented(Ring ring, bool counterClockwise)
{
    if ((doubleSignedArea(ring) > 0.0) != counterClockwise) {
        std::reverse(ring.begin(), ring.end());
    }
    return ring;
}

bool isUsable(const Ring& ring)
{
    return ring.size() >= 3 && std::fabs(doubleSignedArea(ring)) / 2.0 > kLeastArea;
}

TopoDS_Wire makeWire(const Ring& ring)
{
    BRepBuilderAPI_MakePolygon polygon;
    for (const Location2& p : ring) {
        polygon.Add(gp_Pnt(p.x, p.y, 0.0));
    }
    polygon.Close();
    return polygon.Wire();
}

// The face inside a ring, or a null face when the ring is unusable. The plane
// faces +z, so its outer wire runs counter-clockwise.
TopoDS_Face makeFace(const Ring& ring)
{
    const Ring points = tidied(ring);
    if (!isUsable(points)) {
        return TopoDS_Face();
    }
    BRepBuilderAPI_MakeFace maker(gp_Pln(gp::XOY()), makeWire(oriented(points, true)), true);
    return maker.IsDone() ? maker.Face() : TopoDS_Face();
}

// Appends the faces of a region. Its holes are cut out of the outline's face
// by the kernel rather than added as inner wires, so holes that overlap each
// other or reach out of the outline still give a valid region.
bool addFaces(const Region& region, TopTools_ListOfShape& shapes)
{
    const TopoDS_Face outline = makeFace(region.outline);
    if (outline.IsNull()) {
        return true;
    }
    TopTools_ListOfShape holes;
    for (const Ring& hole : region.holes) {
        const TopoDS_Face face = makeFace(hole);
        if (!face.IsNull()) {
            holes.Append(face);
        }
    }
    if (holes.IsEmpty()) {
        shapes.Append(outline);
        return true;
    }
    TopTools_ListOfShape arguments;
    arguments.Append(outline);
    BRepAlgoAPI_Cut cut;
    cut.SetArguments(arguments);
    cut.SetTools(holes);
    cut.Build();
    if (!cut.IsDone() || cut.HasErrors()) {
        return false;
    }
    for (TopExp_Explorer faces(cut.Shape(), TopAbs_FACE); faces.More(); faces.Next()) {
        shapes.Append(faces.Current());
    }
    return true;
}

bool addFaces(const std::vector<Region>& regions, TopTools_ListOfShape& shapes)
{
    for (const Region& region : regions) {
        if (!addFaces(region, shapes)) {
            return false;
        }
    }
    return true;
}

Ring readRing(const TopoDS_Wire& wire, const TopoDS_Face& face)
{
    Ring ring;
    for (BRepTools_WireExplorer explorer(wire, face); explorer.More(); explorer.Next()) {
        const gp_Pnt p = BRep_Tool::Pnt(explorer.CurrentVertex());
        ring.emplace_back(p.X(), p.Y());
    }
    return tidied(ring);
}

void readRegions(const TopoDS_Shape& shape, std::vector<Region>& result)
{
    for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
        const TopoDS_Face face = TopoDS::Face(faces.Current());
        const TopoDS_Wire outer = BRepTools::OuterWire(face);
        if (outer.IsNull()) {
            continue;
        }
        Region region;
        region.outline = readRing(outer, face);
        if (!isUsable(region.outline)) {
            continue;
        }
        region.outline = oriented(std::move(region.outline), true);
        for (TopExp_Explorer wires(face, TopAbs_WIRE); wires.More(); wires.Next()) {
            const TopoDS_Wire wire = TopoDS::Wire(wires.Current());
            if (wire.IsSame(outer)) {
                continue;
            }
            Ring hole = readRing(wire, face);
            if (isUsable(hole)) {
                region.holes.push_back(oriented(std::move(hole), false));
            }
        }
        result.push_back(std::move(region));
    }
}

} // namespace

double doubleSignedArea(const Ring& ring)
{
    double sum = 0.0;
    const std::size_t count = ring.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Location2& a = ring[i];
        const Location2& b = ring[(i + 1) % count];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

bool combine(const std::vector<Region>& first, const std::vector<Region>& second, Operation operation,
             std::vector<Region>& result)
{
    result.clear();
    try {
        TopTools_ListOfShape arguments;
        TopTools_ListOfShape tools;
        if (!addFaces(first, arguments) || !addFaces(second, tools)) {
            return false;
        }

        TopoDS_Shape combined;
        if (arguments.IsEmpty() || tools.IsEmpty()) {
            // Nothing to combine with: the union is whatever exists, the
            // difference the first list, the intersection empty.
            if (operation == Operation::intersect) {
                return true;
            }
            if (operation == Operation::subtract && arguments.IsEmpty()) {
                return true;
            }
            TopTools_ListOfShape& all = arguments.IsEmpty() ? tools : arguments;
            if (all.Size() == 1) {
                combined = all.First();
            } else {
                TopTools_ListOfShape rest = all;
                const TopoDS_Shape head = rest.First();
                rest.RemoveFirst();
                TopTools_ListOfShape heads;
                heads.Append(head);
                BRepAlgoAPI_Fuse fuse;
                fuse.SetArguments(heads);
                fuse.SetTools(rest);
                fuse.Build();
                if (!fuse.IsDone()) {
                    return false;
                }
                combined = fuse.Shape();
            }
        } else {
            BRepAlgoAPI_Fuse fuse;
            BRepAlgoAPI_Common common;
            BRepAlgoAPI_Cut cut;
            BRepAlgoAPI_BooleanOperation* algorithm = nullptr;
            switch (operation) {
            case Operation::unite:
                algorithm = &fuse;
                break;
            case Operation::intersect:
                algorithm = &common;
                break;
            case Operation::subtract:
                algorithm = &cut;
                break;
            }
            algorithm->SetArguments(arguments);
            algorithm->SetTools(tools);
            algorithm->Build();
            if (!algorithm->IsDone() || algorithm->HasErrors()) {
                return false;
            }
            combined = algorithm->Shape();
        }
        if (combined.IsNull()) {
            return true;
        }
        // The kernel leaves a region that was made of several overlapping
        // pieces as faces sharing edges; they are one region again.
        ShapeUpgrade_UnifySameDomain unify(combined, true, true, false);
        unify.Build();
        readRegions(unify.Shape(), result);
    } catch (const Standard_Failure&) {
        result.clear();
        return false;
    }
    std::stable_sort(result.begin(), result.end(), [](const Region& a, const Region& b) {
        return doubleSignedArea(a.outline) > doubleSignedArea(b.outline);
    });
    return true;
}

} // namespace polygonBoolean

// --- Polylines ----------------------------------------------------------------

namespace {

using polygonBoolean::Region;
using polygonBoolean::Ring;

// The corners of a polyline's edges in chain order (the closing edge implied).
Ring ringOf(const polyLine& poly)
{
    Ring ring;
    for (const Line* edge : poly.getEdges()) {
        ring.push_back(edge->getStart());
    }
    return ring;
}

// The region of a polyline: its outline and the loops of its hole chain.
Region regionOf(const polyLine& poly)
{
    Region region;
    region.outline = ringOf(poly);
    if (const auto* closed = dynamic_cast<const polyLineS*>(&poly)) {
        for (const polyLineS* loop = closed->getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
            region.holes.push_back(ringOf(*loop));
        }
    }
    return region;
}

// A new, empty polyline of the model's class, as a closed-capable one.
polyLineS* emptyLike(const polyLine& model)
{
    polyLine* empty = model.cloneEmpty();
    auto* result = dynamic_cast<polyLineS*>(empty);
    if (result == nullptr) {
        delete empty;
        result = new polyLineS;
    }
    return result;
}

// Fills a closed polyline with straight edges along a ring. The ring core
// turns outlines counter-clockwise (y up); polylines count clockwise as the
// positive sense, so the corners are taken in reverse.
void fillFromRing(polyLineS& poly, const Ring& ring)
{
    const std::size_t count = ring.size();
    for (std::size_t k = 0; k < count; ++k) {
        const Location2& from = ring[count - 1 - k];
        const Location2& to = ring[(2 * count - 2 - k) % count];
        poly.appendEdge(new Line(pvector(from, to)));
    }
    poly.setClosed(true);
    poly.recalculate();
}

// A result region as a polyline of the model's class, its holes as loops.
polyLineS* polyLineOf(const Region& region, const polyLine& model)
{
    polyLineS* outline = emptyLike(model);
    outline->setHole(false);
    fillFromRing(*outline, region.outline);
    for (const Ring& ring : region.holes) {
        polyLineS* hole = emptyLike(model);
        fillFromRing(*hole, ring);
        hole->setHole(true);
        if (!outline->addContained(hole, true)) {
            delete hole;
        }
    }
    return outline;
}

} // namespace

void mergePolyLines(polyLine* first, polyLine* second, std::vector<polyLine*>& results, int16_t kind)
{
    if (first == nullptr || second == nullptr) {
        return;
    }
    if (!first->isClosed() || !second->isClosed()) {
        reportInternalError(__FILE__, __LINE__, 314007265);
    }
    polygonBoolean::Operation operation = polygonBoolean::Operation::unite;
    if (kind == 1) {
        operation = polygonBoolean::Operation::intersect;
    } else if (kind == 2) {
        operation = polygonBoolean::Operation::subtract;
    }
    std::vector<Region> regions;
    polygonBoolean::combine({regionOf(*first)}, {regionOf(*second)}, operation, regions);
    for (const Region& region : regions) {
        results.push_back(polyLineOf(region, *first));
    }
}

void subtractPolyLines(const std::shared_ptr<polyLineS>& first, const PolyLineSPtrList& others,
                       PolyLineSPtrList& results, int32_t)
{
    results.clear();
    if (first == nullptr) {
        return;
    }
    std::vector<Region> tools;
    for (const std::shared_ptr<polyLineS>& other : others) {
        if (other != nullptr) {
            tools.push_back(regionOf(*other));
        }
    }
    std::vector<Region> regions;
    polygonBoolean::combine({regionOf(*first)}, tools, polygonBoolean::Operation::subtract, regions);
    for (const Region& region : regions) {
        results.emplace_back(polyLineOf(region, *first));
    }
}
