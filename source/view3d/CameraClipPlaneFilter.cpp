/*
 * Cuts the faces of an elevation or section frame by clip planes and gathers the lines where faces
 * cross them. The filter's constructor rebuilds the camera's records in the scene's plane list,
 * then sends four face lists through filterFaceList, which tests faces with
 * classifyFaceAgainstPlane. That test both judges a face and appends its crossings to the plane's
 * record. mergeSectionOutline reads the front record's segments afterwards, so it depends on the
 * filter having run for the same frame.
 */
#include "view3d/CameraClipPlaneFilter.h"

#include <algorithm>
#include <cmath>

#include <gp_Ax3.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include "view3d/Face.h"
#include "view3d/RenderScene.h"
#include "view3d/camera.h"

namespace {

constexpr int16_t kBackClipRecord = 2;
constexpr int16_t kFrontClipRecord = 3;

bool isElevationViewKind(int32_t kind)
{
    return kind == 4 || kind == 5 || kind == 6;
}

Location3 clipPlaneUnitNormal(const Vector3& normal)
{
    // Normalizes a copy, so the record's own normal is left as the caller set it.
    Vector3 unit = normal;
    unit.ensureNormalized();
    return Location3(unit.dx, unit.dy, unit.dz);
}

Vector3 normalAlong(const Location3& direction)
{
    Vector3 normal(Location3(0.0, 0.0, 0.0), direction);
    normal.ensureNormalized();
    return normal;
}

// The crossing on the edge from a (value ta) to b (value tb); the face's first
// crossing is kept, every later one closes a segment from it.
void addSectionCrossing(Face& face, const Location3& a, double ta, const Location3& b, double tb, bool& haveFirst,
                        Location3& first, viewScene::ClipPlaneRecord& record)
{
    const double sum = std::fabs(ta) + std::fabs(tb);
    // Both ends lie on the plane, so the edge has no single crossing point, and the division below
    // would be by zero.
    if (sum == 0.0) {
        return;
    }
    // The values have opposite signs or one is zero, so the absolute values split the edge in
    // proportion: ta = 3 and tb = -1 put the crossing at 3/4 of the way from a to b.
    const double share = std::fabs(ta) / sum;
    const Location3 at(a.x + (b.x - a.x) * share, a.y + (b.y - a.y) * share, a.z + (b.z - a.z) * share);
    if (!haveFirst) {
        haveFirst = true;
        first = at;
        return;
    }
    record.segments.push_back({&face, first, at});
}

} // namespace

viewScene::ClipPlaneRecord cameraClipPlane(const camera& cam, bool front)
{
    // The camera's own plane: before the front plane and beyond the back
    // plane is cut away, so its normal serves as it stands.
    const gp_Ax3 plane = cam.getClipPlane(front);
    const gp_Pnt& origin = plane.Location();
    const gp_Dir& normal = plane.Direction();
    viewScene::ClipPlaneRecord record;
    record.kind = front ? kFrontClipRecord : kBackClipRecord;
    record.point = Location3(origin.X(), origin.Y(), origin.Z());
    record.normal = normalAlong(Location3(normal.X(), normal.Y(), normal.Z()));
    return record;
}

// Works with the negated distance along the normal, so t is positive on the kept side. With the
// plane through the origin and normal (0, 1, 0), a vertex at y = -2 has t = 2 and is kept, one at
// y = 2 has t = -2. One vertex with t above zero keeps the whole face; a face without vertices
// answers true and so leaves the list.
bool classifyFaceAgainstPlane(Face& face, viewScene::ClipPlaneRecord& record)
{
    const std::vector<Location3>& points = face.getVertices();
    const Location3 n = clipPlaneUnitNormal(record.normal);
    const Location3& o = record.point;
    std::vector<double> t(points.size());
    bool anyKept = false;
    for (size_t i = 0; i < points.size(); ++i) {
        const Location3& p = points[i];
        t[i] = -((p.x - o.x) * n.x + (p.y - o.y) * n.y + (p.z - o.z) * n.z);
        anyKept = anyKept || t[i] > 0.0;
    }
    const size_t m = points.size();
    if (m > 0) {
        bool haveFirst = false;
        Location3 first;
        for (size_t i = 1; i < m; ++i) {
            // Zero counts as a crossing, so a vertex exactly on the plane is found from both edges
            // that meet there.
            if (t[i - 1] * t[i] <= 0.0) {
                addSectionCrossing(face, points[i - 1], t[i - 1], points[i], t[i], haveFirst, first, record);
            }
        }
        // The closing edge from the last vertex back to the first, which the loop above does not
        // reach.
        if (t[m - 1] * t[0] <= 0.0) {
            addSectionCrossing(face, points[m - 1], t[m - 1], points[0], t[0], haveFirst, first, record);
        }
    }
    return !anyKept;
}

// Null entries are passed through as kept. The first plane that cuts a face away ends its tests,
// so planes later in the list receive no segments from that face.
void filterFaceList(std::vector<Face*>& faces, std::vector<viewScene::ClipPlaneRecord>& planes)
{
    std::vector<Face*> kept;
    kept.reserve(faces.size());
    for (Face* face : faces) {
        bool cut = false;
        for (viewScene::ClipPlaneRecord& plane : planes) {
            if (face != nullptr && classifyFaceAgainstPlane(*face, plane)) {
                cut = true;
                break;
            }
        }
        if (!cut) {
            kept.push_back(face);
        }
    }
    faces = std::move(kept);
}

CameraClipPlaneFilter::CameraClipPlaneFilter(viewScene* scene, const camera* sceneCamera, RenderFaceLists& lists)
{
    if (scene == nullptr || sceneCamera == nullptr) {
        return;
    }
    std::vector<viewScene::ClipPlaneRecord>& planes = scene->getClipPlanes();
    // The camera's old records go before the view kind is checked, so a scene that is no longer an
    // elevation keeps no stale planes. The new records also start with empty segment lists, so
    // lines do not pile up from frame to frame.
    planes.erase(std::remove_if(planes.begin(), planes.end(),
                                [](const viewScene::ClipPlaneRecord& record) {
                                    return record.kind == kBackClipRecord || record.kind == kFrontClipRecord;
                                }),
                 planes.end());
    if (!isElevationViewKind(scene->getViewType())) {
        return;
    }
    planes.push_back(cameraClipPlane(*sceneCamera, true));
    if (sceneCamera->hasBackClip()) {
        planes.push_back(cameraClipPlane(*sceneCamera, false));
    }
    // The four lists share one set of planes, so each record collects segments across all of them.
    // Planes of other kinds already in the scene take part in the filtering too.
    filterFaceList(lists.opaqueFaces, planes);
    filterFaceList(lists.texturedFaces, planes);
    filterFaceList(lists.translucentFaces, planes);
    filterFaceList(lists.translucentTexturedFaces, planes);
}

void mergeSectionOutline(viewScene& scene, const TovelView* view)
{
    if (!scene.plotLinesDue(view)) {
        return;
    }
    const viewScene::ClipPlaneRecord* front = scene.findClipPlane(kFrontClipRecord);
    std::vector<std::pair<Location3, Location3>> segments;
    // Without a front record the merge still runs, with an empty list of segments.
    if (front != nullptr) {
        segments.reserve(front->segments.size());
        for (const viewScene::SectionSegment& segment : front->segments) {
            segments.emplace_back(segment.start, segment.end);
        }
    }
    constexpr uint32_t kWholeDraw = 0x40 | 0x80;
    scene.mergePlotLines(view, segments, nullptr, kWholeDraw);
}
