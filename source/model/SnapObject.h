#pragma once
// The interface of plan objects that offer snap targets: end points, middle
// points, centres, intersections with other objects and the like. An object
// class derives from lobject (or a subclass) and from SnapObject.
#include <cstdint>
#include <memory>
#include <vector>

#include "edit/SnapQuery.h"
#include "foundation/Location2.h"
#include "foundation/Location3.h"

class SnapProjectionAlgorithm;
class Surface;
class basePlan;
class lobject;
class transform;

class SnapObject {
public:
    virtual ~SnapObject() = default;

    // The query's algorithms, in list order, are given the object; the first
    // that succeeds ends the search with true.
    virtual bool trySnap(const SnapQuery& query, SnapSettings& result);
    // Whether the object edits the algorithm list of a drag of itself
    // (adjustSnapAlgorithms).
    virtual bool adjustsSnapAlgorithms() const { return false; }
    virtual void adjustSnapAlgorithms(SnapAlgorithmList& algorithms);
    // Appends the points where this object meets other.
    virtual void getIntersections(SnapObject& other, const transform& toPlan, std::vector<Location2>& points) = 0;
    // The second half of that: the points where this object meets object.
    virtual void getIntersectionsWith(lobject& object, const transform& toPlan, std::vector<Location2>& points) = 0;
    // The object's nearest target of the kind to a model point, in model
    // space: the point is projected onto the object's surface; nothing when
    // that fails. Extension lines the object offers are appended.
    virtual bool snapPoint(Location3& target, const SnapProjectionAlgorithm& projection, double maxDistance,
                           int32_t kind, const Location3& point, SnapExtensionList& extensions);
    // The nearest target of the kind within maxDistance of a point of the
    // object's surface, in surface coordinates: by default the object's
    // getSnapGeometry.
    virtual bool getSnapPoint(Location2& target, int32_t kind, const Location2& surfacePoint, double maxDistance,
                              SnapExtensionList& extensions);
    // The object's own snap point of the kind nearer than the tolerance to a
    // surface point, with the extension lines it offers there; none by
    // default.
    virtual bool getSnapGeometry(int32_t kind, const Location2& point, double tolerance,
                                 SnapExtensionList& extensions, Location2& result) const;
    // The surface the object's targets lie on: the plan's horizontal plane
    // unless the object says otherwise.
    virtual std::shared_ptr<const Surface> getSurface() const;

    // The plan object this interface belongs to. Throws VixException
    // 272000004 when it belongs to none.
    lobject* getObject();
    const lobject* getObject() const;
    // That object's plan.
    basePlan* getBasePlan() const;

protected:
    // The shared form of getIntersections: other does the work with this
    // object.
    void intersectThroughOther(SnapObject& other, const transform& toPlan, std::vector<Location2>& points);
};
