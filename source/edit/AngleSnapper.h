#pragma once
// The restricted-direction snapper: at the start of a drag it casts one ray
// from the anchor in every allowed direction, each knowing how far the
// dragged objects may travel along it before they touch something; during
// the drag a displacement that passes such a contact by less than a
// tolerance is pulled back onto it. Acts only while bumping is on.
#include <limits>
#include <memory>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/Vector2.h"

class Line;
class edit;
class lobject;

struct AngleSnapRay {
    AngleSnapRay();
    // A unit ray from the anchor in the direction.
    AngleSnapRay(const Location2& anchor, const Vector2& direction);
    AngleSnapRay(const AngleSnapRay& other);
    AngleSnapRay& operator=(const AngleSnapRay& other);
    AngleSnapRay(AngleSnapRay&&) noexcept;
    AngleSnapRay& operator=(AngleSnapRay&&) noexcept;
    ~AngleSnapRay();

    std::unique_ptr<Line> ray;
    // How far along the ray the dragged objects may go, in plan units.
    double distance = std::numeric_limits<double>::max();
    lobject* movingObject = nullptr;
    lobject* obstacle = nullptr;
};

class AngleSnapper {
public:
    // A projection on a ray no longer than this is no travel along it.
    static constexpr double kLeastTravel = 2.220446049250313e-12;

    // Casts the rays of the allowed angles (degrees) from the anchor, in
    // ascending order of angle, and on the plan two more for each selected
    // opening in a wall, along the wall both ways from the opening. Nothing
    // without a selection or with bumping off. The edge and the reference
    // direction go to the contact calculation.
    void prepare(const edit& controller, const Location2& anchor, std::vector<double> angles, int32_t edge,
                 const Vector2& reference);
    // Pulls a displacement that passes a contact by less than the
    // tolerance back onto the contact; true when it changed it.
    bool snap(const edit& controller, double tolerance, Vector2& displacement, lobject*& obstacle) const;
    // Pulls dragged openings that come within the tolerance of their wall
    // onto the wall's line (also beyond its ends); only while the edit works
    // on the plan. True when the selection holds an opening in a wall.
    bool snapOpeningsToWalls(const edit& controller, double tolerance, Vector2& displacement,
                             lobject*& obstacle) const;
    void add(AngleSnapRay ray);

    const std::vector<AngleSnapRay>& getRays() const { return mRays; }
    void clear() { mRays.clear(); }

private:
    std::vector<AngleSnapRay> mRays;
};
