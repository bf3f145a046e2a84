#pragma once
// Rotating an object by a transform, the points a dragged corner snaps
// about, and small yes/no tests by which the plan window filters objects.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/transform.h"
#include "model/Visitor.h"

class BoxInterface;
class PolyLineSolid;
class Surface;
class edit;
class lobject;
class polyLine;

// Applies a rotation to the visited object.
class EditRotateVisitor : public BaseVisitor, public Visitor<lobject>, public Visitor<PolyLineSolid> {
public:
    EditRotateVisitor(edit& controller, const ::transform& rotation) : mEdit(&controller), mRotation(rotation) {}

    bool visit(lobject& object) override;
    // In a 3D view only the solid's base outline turns.
    bool visit(PolyLineSolid& object) override;

private:
    edit* mEdit;
    ::transform mRotation;
};

// The points about which the corner of the selected handle snaps: for a
// polyline the start of the handle's edge and the end of the next edge, for
// a box the handle's corner.
class GetCornerSnapCentersVisitor : public BaseVisitor, public Visitor<polyLine>, public Visitor<BoxInterface> {
public:
    GetCornerSnapCentersVisitor(std::shared_ptr<const Surface> surface, std::vector<Location2>& output,
                                int32_t handleIndex)
        : mSurface(std::move(surface)), mOutput(output), mHandle(handleIndex)
    {
    }

    bool visit(polyLine& object) override;
    bool visit(BoxInterface& object) override;

private:
    std::shared_ptr<const Surface> mSurface;
    std::vector<Location2>& mOutput;
    int32_t mHandle;
};

// Object tests of the plan window's pick filters.
bool isTextBoxOrType25(const lobject& object);
bool hasArrows(const lobject& object);
bool isPlainCadObject(const lobject& object);
bool arrowPointsAtText(const lobject& object);
bool hasAttachedArrowEnd(const lobject& object);
