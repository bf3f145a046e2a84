#pragma once
// Roof planes the roof tests lay out by hand.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "foundation/Location2.h"
#include "foundation/Location3.h"
#include "foundation/pvector.h"
#include "roof/Roof.h"
#include "roof/roofEdge.h"
#include "roof/roofSurf.h"

namespace roof_test {

// A face of the roof build on the plane rising from the baseline a to b at
// the pitch from height 0 (uphill to the right of a to b), through the plan
// corners (clockwise from above) lifted onto that plane; its edges take the
// kinds given (-1 when none is given).
inline std::unique_ptr<roofSurf> faceOnPlane(const Location2& a, const Location2& b, double pitch,
                                             const std::vector<Location2>& corners,
                                             const std::vector<int32_t>& kinds = {})
{
    auto face = std::make_unique<roofSurf>(Line(pvector(a, b)));
    face->setPitchAngle(pitch);
    face->setBaseHeight(0.0);
    face->computePlane();
    face->allocateEdges(int32_t(corners.size()));
    face->setNumEdges(int32_t(corners.size()));
    for (size_t i = 0; i < corners.size(); ++i) {
        const Location2& p = corners[i];
        const Location2& q = corners[(i + 1) % corners.size()];
        const Location3 from(p.x, p.y, face->heightAt(p.x, p.y));
        const Location3 to(q.x, q.y, face->heightAt(q.x, q.y));
        roofEdge record;
        record.mSegment = segment3(from, to.difference(from));
        record.mSavedSegment = record.mSegment;
        record.mKind = i < kinds.size() ? kinds[i] : -1;
        face->setEdge(int32_t(i), record);
    }
    return face;
}

// A plane through the corners (clockwise seen from above), rising from the
// baseline a to b at the pitch: uphill lies to the right of a to b. Every
// edge has its edge record.
inline Roof* planeOver(const std::vector<Location2>& corners, Location2 a, Location2 b, double pitch, double base)
{
    auto* plane = new Roof();
    for (size_t i = 0; i < corners.size(); ++i) {
        auto* edge = new Line(pvector(corners[i], corners[(i + 1) % corners.size()]));
        Roof::setRoofSurface(*edge);
        plane->appendEdge(edge);
    }
    plane->setClosed(true);
    plane->getBaseline().setPvector(pvector(a, b));
    plane->setPitchAngle(pitch);
    plane->setBaseHeight(base);
    plane->recompute();
    return plane;
}

// A hole through the corners, chained to the plane; null when the plane
// refuses it.
inline Roof* holeIn(Roof& plane, const std::vector<Location2>& corners)
{
    auto* hole = new Roof();
    for (size_t i = 0; i < corners.size(); ++i) {
        hole->appendEdge(new Line(pvector(corners[i], corners[(i + 1) % corners.size()])));
    }
    hole->setClosed(true);
    if (!plane.addContained(hole, true)) {
        delete hole;
        return nullptr;
    }
    return hole;
}

// The roof planes of the picture, in its order (soffits, which stand
// beside their planes, left out).
inline std::vector<Roof*> roofPlanesIn(picture& floorPicture)
{
    std::vector<Roof*> found;
    SparsePtrArray<lobject*>& objects = floorPicture.getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        if (auto* plane = dynamic_cast<Roof*>(objects.getAt(i)); plane != nullptr && !plane->isSoffit()) {
            found.push_back(plane);
        }
    }
    return found;
}

// The number of planes of the list that are not one plane (the planes of
// the faces they were made from within 1e-6), each counted once.
inline size_t distinctPlanes(const std::vector<Roof*>& planes)
{
    std::vector<std::pair<Location3, double>> seen;
    for (const Roof* plane : planes) {
        const roofSurf* source = plane->getSourceSurface();
        if (source == nullptr) {
            continue;
        }
        const Location3 n = source->normal().normalized();
        const double d = source->getPlaneD() / source->normal().magnitude();
        if (std::none_of(seen.begin(), seen.end(), [&](const std::pair<Location3, double>& other) {
                return n.distanceTo(other.first) < 1e-6 && std::fabs(d - other.second) < 1e-6;
            })) {
            seen.emplace_back(n, d);
        }
    }
    return seen.size();
}

// The first plan edge with a plane of one plane on either side (a line
// across a slope that is one plane), as "x,y to x,y"; "" for none.
inline std::string edgeWithinOnePlane(const std::vector<Roof*>& planes)
{
    const auto key = [](const Roof& plane) {
        const roofSurf* source = plane.getSourceSurface();
        return source == nullptr ? std::pair<Location3, double>(Location3(0, 0, 0), 0.0)
                                 : std::pair<Location3, double>(source->normal().normalized(),
                                                                source->getPlaneD() / source->normal().magnitude());
    };
    const auto same = [](const Location2& a, const Location2& b) { return a.distanceTo(b) < 0.01; };
    for (size_t i = 0; i < planes.size(); ++i) {
        for (size_t j = i + 1; j < planes.size(); ++j) {
            const auto [n, d] = key(*planes[i]);
            const auto [m, e] = key(*planes[j]);
            if (planes[i]->getSourceSurface() == nullptr || planes[j]->getSourceSurface() == nullptr ||
                n.distanceTo(m) > 1e-6 || std::fabs(d - e) > 1e-6) {
                continue;
            }
            for (int32_t k = 0; k < planes[i]->numEdges(); ++k) {
                const Location2 a = planes[i]->getLine(k).getStart();
                const Location2 b = planes[i]->getLine(k).getEndPoint(ENDV);
                for (int32_t l = 0; l < planes[j]->numEdges(); ++l) {
                    const Location2 c = planes[j]->getLine(l).getStart();
                    const Location2 f = planes[j]->getLine(l).getEndPoint(ENDV);
                    if ((same(a, f) && same(b, c)) || (same(a, c) && same(b, f))) {
                        return std::to_string(a.x) + "," + std::to_string(a.y) + " to " + std::to_string(b.x) + "," +
                               std::to_string(b.y);
                    }
                }
            }
        }
    }
    return "";
}

} // namespace roof_test
