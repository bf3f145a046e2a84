#pragma once
// Lights.
#include "foundation/Location2.h"
#include "foundation/Vector2.h"
#include "model/PendingObject.h"

class plight : public PendingObject<plight, "plight", 70> {
public:
    explicit plight(int32_t) {}

    // 0 point, 1 directional, 2 spot light.
    virtual int32_t getLightKind() const { return 0; }

    // Where the light is and where it points, in the plan.
    Location2 getPosition() const override { return mPosition; }
    void setPosition(const Location2& position) { mPosition = position; }
    const Vector2& getDirection() const { return mDirection; }
    void setDirection(const Vector2& direction) { mDirection = direction; }
    // The half angle of a spot light's cone, in degrees.
    double getCutOffAngle() const { return mCutOff; }
    void setCutOffAngle(double degrees) { mCutOff = degrees; }

private:
    Location2 mPosition;
    Vector2 mDirection{1.0, 0.0, 1.0};
    double mCutOff = 45.0;
};
