// Drawing the contour lines of a terrain and placing their elevation labels.
#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>

#include "document/plan.h"
#include "draw/drawingContext.h"
#include "error/MessagingSystem.h"
#include "foundation/VixUtil.h"
#include "foundation/pvector.h"
#include "terrain/Terrain.h"
#include "terrain/TerrainContour.h"
#include "text/fontClass.h"
#include "text/fontObj.h"

namespace TerrainSpace {

namespace {

// Draws the contour lines layer by layer and, before the first draw of a non-empty set, picks a
// label spot for each line that has room for one. The search measures in device units, because a
// text has to fit its stretch and keep its distance on screen. The result is kept on each
// ContourLine in plan coordinates, and later draws reuse it while mLabelsPlaced stays set. Labels
// already placed block nearby starts for the lines that follow, so the order of mLines decides
// which lines get the better spots.
const rgbColor kBelowZeroLabel(255, 0, 0);
const rgbColor kAboveZeroLabel(0, 0, 255);

// The text of a label: the value with a space on each side.
std::string spacedNumber(double value)
{
    std::ostringstream out;
    // The classic locale gives a decimal point and no digit grouping whatever the global locale
    // is. The stream's default of six significant digits applies, so 1234.5678 reads 1234.57.
    out.imbue(std::locale::classic());
    out << ' ' << value << ' ';
    return out.str();
}

double deviceDistance(const Location2& a, const Location2& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

} // namespace

void ContourLine::draw(drawingContext& context) const
{
    const std::vector<Location3>& points = mPolygon.getVertices();
    if (points.size() < 2) {
        return;
    }
    const drawingContext::pathScope path(context, mPolygon.isClosed());
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        context.drawStyledLine(Location2(points[i].x, points[i].y), Location2(points[i + 1].x, points[i + 1].y));
    }
    // The loop joins neighbours only, so four vertices give three edges; a closed line needs this
    // fourth one from the last vertex back to the first.
    if (mPolygon.isClosed()) {
        context.drawStyledLine(Location2(points.back().x, points.back().y),
                               Location2(points.front().x, points.front().y));
    }
}

void ContourLine::drawLabel(drawingContext& context, const fontObj& font, double height) const
{
    if (mLabelText.empty()) {
        return;
    }
    const fontClass style(context, font, 0, mLabelColor, 0, mLabelDirection.getAngleDegrees(), height);
    textRecord record;
    record.position = mLabelPosition;
    record.text = mLabelText;
    record.size = height;
    context.drawText(record);
}

void TerrainContour::draw(drawingContext& context)
{
    // An empty set leaves the flag unset, so lines added later still get their labels on the next
    // draw.
    if (!mLabelsPlaced && !mLines.empty()) {
        placeLabels(context);
        mLabelsPlaced = true;
    }
    // The primary layer comes last so that its lines lie over the secondary ones where they meet.
    for (const int32_t layer : {kSecondaryContourLayer, kPrimaryContourLayer}) {
        if (!context.isLayerDisplayed(layer)) {
            continue;
        }
        const drawingContext::layerSelector selected(context, layer);
        for (const std::unique_ptr<ContourLine>& line : mLines) {
            if (line->getLayer() == layer) {
                line->draw(context);
            }
        }
    }
    // The labels wait for a pass of their own after all lines, because their opaque background has
    // to cover the contour beneath the text. The context's own background setting is put back at
    // the end.
    const TerrainProperties& settings = mOwner.getProperties();
    const bool transparent = context.isTransparentBackground();
    context.setTransparentBackground(false);
    for (const int32_t layer : {kSecondaryContourLayer, kPrimaryContourLayer}) {
        if (!context.isLayerDisplayed(layer)) {
            continue;
        }
        for (const std::unique_ptr<ContourLine>& line : mLines) {
            if (line->getLayer() == layer) {
                line->drawLabel(context, settings.getContourLabelFont(), settings.contourLabelHeight);
            }
        }
    }
    context.setTransparentBackground(transparent);
}

std::string TerrainContour::labelTextFor(double elevation) const
{
    // A base plan that is not a plan counts as non-metric. In a metric document 250 reads 2.5 with
    // large units and 2500 without; otherwise 30 reads 2.5 with large units and stays 30 without.
    const plan* floor = dynamic_cast<const plan*>(mOwner.getBasePlanPtr());
    const bool large = mOwner.getProperties().contourLabelUnits != 0;
    double value = elevation;
    if (floor != nullptr && floor->isMetricDocument()) {
        // Model units are centimetres: metres or millimetres.
        value = large ? elevation / 100.0 : elevation * 10.0;
    } else if (large) {
        value = elevation / 12.0;
    }
    return spacedNumber(value);
}

void TerrainContour::placeLabels(drawingContext& context)
{
    if (dynamic_cast<plan*>(mOwner.getBasePlanPtr()) == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "target_plan != NULL");
        return;
    }
    // This reorders mLines itself, not a copy, so the drawing order within a layer changes too.
    // Lines of equal elevation keep their order.
    std::stable_sort(mLines.begin(), mLines.end(), [](const auto& a, const auto& b) {
        return a->getElevation() < b->getElevation();
    });
    const TerrainProperties& settings = mOwner.getProperties();
    const fontClass measure(context, settings.getContourLabelFont(), 0, kAboveZeroLabel, 0, 0.0,
                            settings.contourLabelHeight);
    // The font's height on screen, as the font is made for the context.
    const double fontHeight =
        double(std::max(1, toInt(settings.contourLabelHeight * std::fabs(context.toDeviceLength(1.0)))));
    // Both ends of every placed label, in plan coordinates; they are converted to device units
    // again for each test.
    std::vector<Location2> used;
    for (const std::unique_ptr<ContourLine>& line : mLines) {
        // Clearing first means that a line which is skipped or finds no room ends up without a
        // label instead of keeping an old one.
        line->clearLabel();
        if (!settings.labelSecondaryContours && line->getLayer() == kSecondaryContourLayer) {
            continue;
        }
        const std::string text = labelTextFor(line->getElevation());
        const double width = std::fabs(context.toDeviceLength(measure.getTextWidth(text)));
        const std::vector<Location3>& points = line->getPolygon().getVertices();
        double bestAngle = 360.0;
        bool found = false;
        pvector best;
        Location2 bestFrom;
        Location2 bestTo;
        for (size_t j = 0; j + 1 < points.size(); ++j) {
            const Location2 pj(points[j].x, points[j].y);
            const Location2 dj = context.planToDevice(pj);
            size_t k = j + 1;
            // Finds the first vertex at least one text width from the start, measured straight and
            // not along the line. With a width of 50 and vertices at distances 20, 45 and 60, k
            // ends at j + 3.
            while (k < points.size() &&
                   deviceDistance(dj, context.planToDevice(Location2(points[k].x, points[k].y))) < width) {
                ++k;
            }
            if (k == points.size()) {
                continue;
            }
            const Location2 pk(points[k].x, points[k].y);
            // The start must be at least two font heights from both ends of each earlier label,
            // which is 24 device units for a font height of 12.
            const bool clear = std::none_of(used.begin(), used.end(), [&](const Location2& p) {
                return deviceDistance(context.planToDevice(p), dj) < 2.0 * fontHeight;
            });
            if (!clear) {
                continue;
            }
            const Vector2 u(pk.x - pj.x, pk.y - pj.y);
            const pvector forward(pj, u);
            const pvector backward(pk, Vector2(-u.dx, -u.dy, u.length));
            // Each stretch competes in both directions and the smallest angle wins, so one running
            // at 350 degrees is entered as 350 and 170 and is kept as 170. On a tie the earlier
            // stretch stays.
            for (const pvector& candidate : {forward, backward}) {
                const double angle = candidate.getVector().getAngleDegrees();
                if (angle < bestAngle) {
                    bestAngle = angle;
                    best = candidate;
                    bestFrom = pj;
                    bestTo = pk;
                    found = true;
                }
            }
        }
        if (!found) {
            continue;
        }
        used.push_back(bestFrom);
        used.push_back(bestTo);
        // Text running between 90 and 270 degrees would be upside down, so the direction is turned
        // round: 170 becomes 350.
        if (bestAngle > 90.0 && bestAngle < 270.0) {
            best.reverse();
        }
        Vector2 direction = best.getVector();
        if (direction.getAngleDegrees() < 1.0) {
            direction.rotate(Vector2::kPi / 180.0);
        }
        const rgbColor colour = line->getElevation() < 0.0 ? kBelowZeroLabel : kAboveZeroLabel;
        // The font height in plan units, taken as the plan distance between two device points that
        // far apart, so the shift below looks the same at any scale.
        const double h =
            deviceDistance(context.deviceToPlan(Location2(0.0, fontHeight)), context.deviceToPlan(Location2(0.0, 0.0)));
        Vector2 normal = direction;
        normal.rotate(Vector2::kPi / 2.0);
        const double normalAngle = normal.getAngleDegrees();
        // A normal pointing into the lower half is negated, so the label is shifted by half its
        // height towards the upper side of the line whichever way the line runs.
        const double side = (normalAngle > 180.0 && normalAngle < 360.0) ? -1.0 : 1.0;
        const Location2& start = best.getStart();
        const Location2 anchor(start.x + side * normal.dx * h / 2.0, start.y + side * normal.dy * h / 2.0);
        line->setLabel(text, anchor, colour, direction);
    }
}

} // namespace TerrainSpace
