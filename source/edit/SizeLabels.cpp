#include "edit/SizeLabels.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "document/plan.h"
#include "draw/drawingContext.h"
#include "edit/edit.h"
#include "foundation/LengthFormatting.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "foundation/devTrans3.h"
#include "host/DrawDevice.h"
#include "model/lobject.h"
#include "rooms/room.h"
#include "shell/TovelView.h"

namespace {

// The ends of the two leaders of the dimension drawn last.
Location2 gLeaderEnds[2];

// The labels' text height, in pixels, and the program's label colour.
constexpr int32_t kTextHeight = 10;
constexpr host::DeviceColor kLabelColour = 0x00800000; // dark blue
// A height above the floor is written from this height on.
constexpr double kLowestFloorHeight = 4.0;
constexpr double kShortestEdge = 0.1;
constexpr double kUpward = 0.99;

int32_t pixel(double v)
{
    return static_cast<int32_t>(std::lround(v));
}

void line(host::Device& device, const Location2& from, const Location2& to)
{
    device.moveTo(pixel(from.x), pixel(from.y));
    device.lineTo(pixel(to.x), pixel(to.y));
}

// A model length as the document writes lengths.
std::string lengthText(double length)
{
    return formatLength(static_cast<int>(std::lround(length / gFineIncrement)));
}

void text(host::Device& device, const Location2& at, const std::string& label)
{
    device.textOut(pixel(at.x), pixel(at.y), label);
}

// The dimension of edge A (or of any two corner pairs ordered alike) with
// its text beside it: left of the leaders when the face's far side is the
// shorter one on the screen, right of them otherwise.
void writeAlongA(host::Device& device, const FaceCorners& c, const std::string& label)
{
    const bool farSideShorter = std::fabs(c[1].y - c[3].y) + 1.0 < std::fabs(c[0].y - c[2].y);
    Location2 at;
    double shift = 0.0;
    if (farSideShorter) {
        at = labelPosition(device, c, 2, 3, 0, 1, 1);
        shift = -16.0;
    } else {
        at = labelPosition(device, c, 3, 2, 1, 0, 1);
        shift = 2.0;
    }
    text(device, Location2(at.x + shift, at.y - 3.0), label);
}

// The floor height under the point in the object's plan; 0 without a room.
double floorHeightUnder(const lobject& object, const Location2& point, basePlan* fallback)
{
    auto* floor = dynamic_cast<plan*>(object.getBasePlanPtr() != nullptr ? object.getBasePlanPtr() : fallback);
    const room* under = floor != nullptr ? room::findAt(*floor, point) : nullptr;
    return under != nullptr ? under->getFloorHeight() : 0.0;
}

} // namespace

void drawLeader(host::Device& device, const FaceCorners& corners, int i, int j, double length, Location2& out)
{
    double dx = corners[size_t(i)].x - corners[size_t(j)].x;
    double dy = corners[size_t(i)].y - corners[size_t(j)].y;
    if (std::fabs(dx) < 0.0001) {
        dx = 1.0;
    }
    if (std::fabs(dy) < 0.0001) {
        dy = 1.0;
    }
    double lx = 0.0;
    double ly = 0.0;
    if (std::fabs(dx) >= std::fabs(dy)) {
        lx = dx > 0.0 ? length : -length;
        ly = dy * length / std::fabs(dx);
    } else {
        ly = dy > 0.0 ? length : -length;
        lx = dx * length / std::fabs(dy);
    }
    const Location2& from = corners[size_t(i)];
    line(device, Location2(from.x + lx / 6.0, from.y + ly / 6.0), Location2(from.x + lx / 2.0, from.y + ly / 2.0));
    out = Location2(from.x + lx / 3.0, from.y + ly / 3.0);
}

Location2 labelPosition(host::Device& device, const FaceCorners& corners, int i, int j, int k, int l, int mode)
{
    if (mode == 0 || mode == 1) {
        const auto difference = [&corners, mode](int a, int b) {
            const double d = mode == 0 ? corners[size_t(a)].y - corners[size_t(b)].y
                                       : corners[size_t(a)].x - corners[size_t(b)].x;
            return d == 0.0 ? 1.0 : d;
        };
        const double d1 = difference(i, j);
        const double d2 = difference(k, l);
        double sum = d1 + d2;
        if (std::fabs(sum) < 0.00001) {
            sum = 1.0;
        }
        drawLeader(device, corners, i, j, 100.0 * d1 / sum, gLeaderEnds[0]);
        drawLeader(device, corners, k, l, 100.0 * d2 / sum, gLeaderEnds[1]);
        line(device, gLeaderEnds[0], gLeaderEnds[1]);
    }
    return Location2((gLeaderEnds[0].x + gLeaderEnds[1].x) / 2.0, (gLeaderEnds[0].y + gLeaderEnds[1].y) / 2.0);
}

void drawSizeLabels(drawingContext& context, edit& controller, const Location3& origin, const Location3& edgeA,
                    const Location3& edgeB, bool withThird)
{
    TovelView& view = controller.getView();
    host::Device* device = context.getHDC();
    if (!view.is3DView() || device == nullptr) {
        return;
    }
    const devTrans3& projection = view.getDevTrans3();
    const auto onWindow = [&projection](const Location3& p) {
        double depth = 0.0;
        return projection.planToDevice(p, depth);
    };
    const FaceCorners corners{onWindow(origin), onWindow(origin + edgeB), onWindow(origin + edgeA),
                              onWindow(origin + edgeA + edgeB)};

    host::FontDesc face;
    face.height = kTextHeight;
    std::snprintf(face.faceName, sizeof face.faceName, "%s", "Arial");
    host::Font* font = host::createFont(face);
    host::Pen* pen = host::createPen(host::PenStyle::Solid, 1, kLabelColour);
    host::DeviceObject* oldFont = font != nullptr ? device->select(font) : nullptr;
    host::DeviceObject* oldPen = pen != nullptr ? device->select(pen) : nullptr;
    const host::DeviceColor oldColour = device->setTextColor(kLabelColour);
    const host::BackgroundMode oldMode = device->setBackgroundMode(host::BackgroundMode::Transparent);

    writeAlongA(*device, corners, lengthText(edgeA.magnitude()));

    const Location3 up = edgeA.normalized();
    if (up.z > kUpward) {
        const lobject* object = controller.getObject();
        double height = origin.z;
        if (object != nullptr && dynamic_cast<const room*>(object) == nullptr) {
            height -= floorHeightUnder(*object, Location2(origin.x, origin.y), controller.getBasePlanPtr());
        }
        if (height > kLowestFloorHeight && edgeA.magnitude() > kShortestEdge) {
            // The dimension from the floor up to the face, below it.
            const Location3 floorPoint(origin.x, origin.y, origin.z - height);
            const FaceCorners below{onWindow(floorPoint), onWindow(floorPoint + edgeB), corners[0], corners[1]};
            writeAlongA(*device, below, lengthText(height));
        }
    }

    if (withThird) {
        // Edge B's dimension on the side of the face nearer the window's
        // vertical middle.
        const DoubleRect& window = projection.getDeviceRect();
        const double middle = (window.y0 + window.y1) / 2.0;
        const double bottom = (corners[0].y + corners[1].y) / 2.0;
        const double top = (corners[2].y + corners[3].y) / 2.0;
        const Location2 at = std::fabs(bottom - middle) <= std::fabs(top - middle)
                                 ? labelPosition(*device, corners, 0, 2, 1, 3, 0)
                                 : labelPosition(*device, corners, 2, 0, 3, 1, 0);
        text(*device, Location2(at.x, at.y - 3.0), lengthText(edgeB.magnitude()));
    }

    device->setBackgroundMode(oldMode);
    device->setTextColor(oldColour);
    if (oldPen != nullptr) {
        device->select(oldPen);
    }
    if (oldFont != nullptr) {
        device->select(oldFont);
    }
    host::deleteObject(pen);
    host::deleteObject(font);
}
