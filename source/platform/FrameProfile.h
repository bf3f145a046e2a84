#pragma once
// The sections of steel framing members: the outline of a box, a U-channel
// or a C-channel of sheet steel, laid into a plan symbol or a member's ends.
#include <array>
#include <cstdint>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/Location3.h"

class BoxInterface;
class TopoDS_Shape;
class frameBox;
class polyLine;

class FrameProfile {
public:
    virtual ~FrameProfile() = default;

    // Appends the section's closed outline (first point not repeated) for a
    // section `width` wide (x) and `depth` deep (y), with its corner at the
    // origin.
    virtual void outline(std::vector<Location2>& points, double width, double depth) const = 0;

    // Lays the outline into the rectangle of the box (width across, the
    // box's length as depth) with its origin at corner 2, x toward corner 1
    // and y toward corner 3, and makes the polyline that closed outline,
    // filled with fill style 1.
    void makeCrossSection(const BoxInterface& box, polyLine& polyline) const;

    // The profile of a member type: U-channel for 9, C-channel for 8, a box
    // for every other type. The profiles hold no data and live for the
    // whole run.
    static const FrameProfile& forMemberType(int16_t memberType);

    // The member's solid: its type's section laid square to its axis at
    // each end of its 3D frame and, at an end cut in plan, carried along the
    // axis onto the cut's plane (upright through the end of the centre line
    // at the top), the two sections joined into one solid. A null shape for
    // a member narrower than single-precision epsilon or without a frame to
    // lay a section in. Kernel failures are thrown as Standard_Failure for
    // the caller to catch.
    static TopoDS_Shape buildSolid(const frameBox& member);

    // Where a member's section lies at one of its ends: the corner the
    // section's origin goes to, and the edges of the end face its width and
    // its depth run along there (longer than the width or depth where the
    // end is cut or shifted).
    struct EndSection {
        Location3 corner;
        Location3 across;
        Location3 through;
    };
    // The solid of a member whose end faces are known: the type's section
    // of that width and depth stretched onto each end face, a section
    // point (x, y) going to corner + across x / width + through y / depth,
    // the two sections joined into one solid. A null shape for a member
    // narrower than single-precision epsilon, without depth, or with an end
    // face that has no area or is no number. Kernel failures are thrown as
    // Standard_Failure for the caller to catch.
    static TopoDS_Shape buildSolidBetween(int16_t memberType, double width, double depth,
                                          const std::array<EndSection, 2>& ends);

    // The thickness of the sheet steel and the length of a C-channel's lips,
    // in model units of the current unit system.
    static double sheetThickness();
    static double lipLength();
};

class BoxProfile : public FrameProfile {
public:
    void outline(std::vector<Location2>& points, double width, double depth) const override;
};

class UChannelProfile : public FrameProfile {
public:
    void outline(std::vector<Location2>& points, double width, double depth) const override;
};

class CChannelProfile : public FrameProfile {
public:
    void outline(std::vector<Location2>& points, double width, double depth) const override;
};
