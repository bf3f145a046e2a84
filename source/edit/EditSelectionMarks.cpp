/*
 * Draws temporary marks over an edited object through the drawing context: labels at a line's two
 * ends and the outline of a face. Both drawing functions set their colour through a scope guard,
 * so the context leaves with the colour it came with.
 */
#include "edit/EditSelectionMarks.h"

#include <string>

#include "cad/Line.h"
#include "draw/drawingContext.h"
#include "edit/EditDrawingContext.h"
#include "edit/edit.h"
#include "foundation/Location2.h"
#include "foundation/Location3.h"
#include "foundation/Vector2.h"
#include "foundation/rgbColor.h"
#include "shell/PrefMgr.h"
#include "shell/StringTable.h"

namespace {

constexpr int kStartMarkString = 10201;
constexpr int kEndMarkString = 10202;
// The marks' distance from the line's ends and their text size, in device
// units.
constexpr double kMarkDeviceDistance = 12.0;
const rgbColor kMarkColour(255, 0, 0);

const std::string& markText(int id)
{
    // The strings are loaded on the first call and kept for later ones. An id other than the start
    // mark's gets the end text.
    static const std::string start = loadResourceString(kStartMarkString);
    static const std::string end = loadResourceString(kEndMarkString);
    return id == kStartMarkString ? start : end;
}

// The context's colour for a scope, restored on every exit.
class ColourScope {
public:
    // The old colour is saved in the initializer list, before the body replaces it. The context
    // must outlive this object.
    ColourScope(drawingContext& context, const rgbColor& colour) : mContext(context), mSaved(context.getColor())
    {
        mContext.setColor(colour);
    }
    ~ColourScope() { mContext.setColor(mSaved); }
    ColourScope(const ColourScope&) = delete;
    ColourScope& operator=(const ColourScope&) = delete;

private:
    drawingContext& mContext;
    rgbColor mSaved;
};

Location2 movedAlong(const Location2& point, const Vector2& direction, double distance)
{
    // The shift equals distance only if direction has unit length.
    return Location2(point.x + direction.dx * distance, point.y + direction.dy * distance);
}

Location3 sum(const Location3& a, const Location3& b)
{
    return Location3(a.x + b.x, a.y + b.y, a.z + b.z);
}

} // namespace

void drawLineIndicators(drawingContext& context, const Line& line, double offset, edit& controller)
{
    if (getPrefMgr().getBool(kPrefStartEndLineIndicators2) == 0 || !controller.isSingleObjectEdit() ||
        !controller.getShowLineIndicators()) {
        return;
    }
    // Converting from device units keeps the marks the same size on screen at different zooms. If
    // 12 device units come to 6 in the plan and offset is 4, the text size is 6 and the shift is
    // 10.
    const double size = context.toPlanLength(kMarkDeviceDistance);
    const double distance = size + offset;
    const Location2 start = movedAlong(line.getEndPoint(STARTV), line.getDirection(STARTV), distance);
    const Location2 end = movedAlong(line.getEndPoint(ENDV), line.getDirection(ENDV), distance);
    // The guard needs a name: an unnamed temporary would restore the colour before the texts are
    // drawn.
    const ColourScope colour(context, kMarkColour);
    context.drawFlatText(start, markText(kStartMarkString), size, 0.0, 0);
    context.drawFlatText(end, markText(kEndMarkString), size, 0.0, 0);
}

void drawEditPlaneIndicator(drawingContext& context, edit&, const Location3& corner, const Location3& first,
                            const Location3& second, bool)
{
    const ColourScope colour(context, getPrefMgr().getColor(kPrefMovingColor));
    // The side vectors are added to the corner in turn. With corner (0,0,0), first (4,0,0) and
    // second (0,3,0), a is (4,0,0), b is (4,3,0) and c is (0,3,0); the four lines then close the
    // outline.
    const Location3 a = sum(corner, first);
    const Location3 b = sum(a, second);
    const Location3 c = sum(corner, second);
    drawModelLine(context, corner, a);
    drawModelLine(context, a, b);
    drawModelLine(context, b, c);
    drawModelLine(context, c, corner);
}
