#pragma once
// Angular dimensions: an arc between two legs that lie along two objects
// meeting at its centre, measuring the angle it sweeps. The arc and the
// references of its legs to the objects are in place, so that objects can be
// turned by typing an angle for it; its drawing, its stored data and its
// fitting to the objects as they change are not built yet.
#include <array>
#include <cstdint>

#include "cad/cirArc.h"
#include "foundation/Location2.h"
#include "model/PendingObject.h"

class basePlan;

// The reference of one leg to the object it lies along: the object and the
// edge of it that the leg follows.
struct sPtr {
    int16_t mSubId = -1;
    int32_t mId = -1;
    int16_t mType = 0;
    int32_t mIndex = -1;
    int32_t mEdge = -1;
    std::array<int32_t, 4> mPartIds{-1, -1, -1, -1};
    // The object while the reference has no index of its own.
    lobject* mObject = nullptr;
    Location2 mPickPoint;

    // Refers to the object (and the edge of it the leg follows, -1 for none),
    // picked at the point.
    void setObject(lobject* object, const Location2& pickPoint, int32_t edge);
    // The object referred to, when the plan still holds it; null otherwise.
    lobject* resolve(const basePlan* plan) const;
};

class dimenArc : public PendingObject<dimenArc, "dimenArc", 65, 65, cirArc> {
public:
    using PendingObject::PendingObject;

    lobject* clone() const override { return new dimenArc(*this); }
    int32_t getTypeNameStringId() const override { return 6065; }
    int32_t getClassNameStringId() const override { return 6065; }

    // Leg 0 at the chord's start, leg 1 at its end.
    sPtr& getLegRef(int leg) { return mLegRef[leg != 0 ? 1 : 0]; }
    const sPtr& getLegRef(int leg) const { return mLegRef[leg != 0 ? 1 : 0]; }
    // The angle swept, in degrees; 0 for an arc of no radius.
    double getAngleDegrees() const;

private:
    std::array<sPtr, 2> mLegRef;
};

// The angular dimension of the plan's own list nearest the point, when it
// lies within the tolerance; else null.
dimenArc* findAngularDimensionAt(const Location2& point, double tolerance, const basePlan* plan);
