/*
 * Stores, labels, draws and lists a plant picture, joining a billboard to botanical data and label
 * settings. Drawing runs from the picture to the label: the label settings come from the schedule
 * reference, a listed plant may show its schedule number, and otherwise the text follows the label
 * mode. The label's place is kept as a direction and a length from the plant, so it follows when
 * the plant moves. The reader and writer must keep the same field order, with version checks for
 * parts that older streams lack.
 */
#include "symbols/plantImage.h"

#include <cmath>

#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/plan.h"
#include "draw/drawingContext.h"
#include "foundation/WindUtilState.h"
#include "foundation/Units.h"
#include "foundation/drawTextAlongLine.h"
#include "foundation/LengthFormatting.h"
#include "foundation/pvector.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "shell/StringTable.h"
#include "text/objectLabel.h"

namespace {

// The label text sources: the scientific name, the materials-list
// description, the label's own text.
constexpr int32_t kPlantLabelScientificName = 0;
constexpr int32_t kPlantLabelListDescription = 1;
constexpr int32_t kPlantLabelOwnText = 2;
// Style codes below this draw the schedule number in a marker.
constexpr int16_t kFirstTextLabelStyle = 20;
constexpr int kPlantDescriptionId = 8799;

// A length of the row's size text, in the list's steps, with its unit mark.
std::string rowLength(double planUnits)
{
    // Rounding to the nearest step keeps a product such as 23.9999 from being cut to 23; it gives
    // 24.
    return formatLengthString(static_cast<int>(std::lround(planUnits * gLengthSubdivisions)), false, true);
}

} // namespace

baseIOStream& plantImage::write(baseIOStream& stream)
{
    // This order is the stored layout: plant data, billboard, label settings, then three doubles.
    // The reader takes them back in the same order, so a new field needs a version check there.
    writePlant(stream);
    BillBoard::write(stream);
    writeLabelInfo(stream);
    stream.writeDouble(mLabelOffset.dx);
    stream.writeDouble(mLabelOffset.dy);
    stream.writeDouble(mLabelOffset.length);
    return stream;
}

baseIOStream& plantImage::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    readPlant(stream);
    BillBoard::read(stream);
    // A stream below this version has no label settings, so reading them would consume bytes of
    // whatever follows. The current settings stay as they are.
    if (v >= kVersionPlantLabelSettings) {
        readLabelInfo(stream);
    }
    if (v >= kVersionPlantLabelOffset) {
        // Separate statements fix the order of the three reads, which function arguments would
        // not. The offset is assigned after the check, so an infinite or NaN value throws and
        // leaves the old offset; the plant and billboard data have been read by then.
        const double dx = stream.readDouble();
        const double dy = stream.readDouble();
        const double length = stream.readDouble();
        if (!std::isfinite(dx) || !std::isfinite(dy) || !std::isfinite(length)) {
            throw baseIOStream::exception(baseIOStream::kBadData, "plant label offset out of range");
        }
        mLabelOffset = Vector2(dx, dy, length);
    }
    return stream;
}

bool plantImage::operator==(const plantImage& other) const
{
    // The cast selects the plant data's own comparison. The label offset and the schedule
    // reference are not compared here.
    return isSameDefinition(other) && static_cast<const plantObject&>(*this) == other && sameLabelInfo(other);
}

const objectLabel& plantImage::getScheduleLabel() const
{
    const basePlan* where = getBasePlanPtr();
    return mScheduleRef.getObjectLabel(where != nullptr ? where->getDocument() : nullptr, kPlantScheduleKind);
}

std::string plantImage::getScheduleColumnText(const schedule& table, int32_t column) const
{
    // An empty string is still an answer and is returned. The billboard's text is used just when
    // the plant has no value for the column.
    if (std::optional<std::string> text = getLabelText(table, column)) {
        return *text;
    }
    return BillBoard::getScheduleColumnText(table, column);
}

std::optional<std::string> plantImage::getMarkerText(const objectLabel& settings) const
{
    // With a schedule id of 0 or more, style 19 gives the number and style 20 gives no marker,
    // which sends the caller to the label text.
    if (getScheduleId() < 0 || settings.getStyle() >= kFirstTextLabelStyle) {
        return std::nullopt;
    }
    return settings.getNumberText(getScheduleId());
}

std::string plantImage::getLabel() const
{
    if (isLabelHidden()) {
        return {};
    }
    switch (getMode()) {
    case kPlantLabelScientificName:
        return getScientificName();
    case kPlantLabelListDescription:
        return getListDescription();
    case kPlantLabelOwnText:
        return labelInfo::getText();
    default:
        return {};
    }
}

bool plantImage::isLabelDisplayed(const drawingContext& context) const
{
    if (!lobject::isLabelDisplayed(context)) {
        return false;
    }
    // Hiding the label does not hide a listed plant's marker. If its style draws text instead,
    // getLabel returns an empty string and drawPlantLabel stops there.
    return getScheduleId() >= 0 || !isLabelHidden();
}

void plantImage::setLabelPosition(const Location2& position)
{
    mLabelOffset = Vector2(getPosition(), position);
}

void plantImage::setSizeIndex(int16_t index)
{
    BillBoard::setSizeIndex(index);
    const bool toMetric = index == 1;
    // Just the length is converted. The position is the direction times the length, so converting
    // dx and dy as well would apply the factor twice.
    mLabelOffset.length = convertPlanLength(toMetric, mLabelOffset.length);
    setMatureHeight(convertPlanLength(toMetric, getMatureHeight()));
}

Location2 plantImage::getLabelPosition() const
{
    // A plant at (100, 50) with direction (0.6, 0.8) and length 10 has its label at (106, 58).
    const Location2 p = getPosition();
    return Location2(p.x + mLabelOffset.dx * mLabelOffset.length, p.y + mLabelOffset.dy * mLabelOffset.length);
}

void plantImage::drawObject(drawingContext& context)
{
    BillBoard::drawObject(context);
    drawPlantLabel(context);
}

void plantImage::drawPlantLabel(drawingContext& context)
{
    if (!isLabelDisplayed(context)) {
        return;
    }
    drawingContext::layerSelector layer(context, getLabelLayer());
    // The cast gives null both for no plan and for a base plan of another kind; neither draws a
    // label.
    if (dynamic_cast<const plan*>(getBasePlanPtr()) == nullptr) {
        return;
    }
    const objectLabel& settings = getScheduleLabel();
    const std::optional<std::string> marker = getMarkerText(settings);
    const std::string text = marker ? *marker : getLabel();
    if (text.empty()) {
        return;
    }
    // The text is drawn on an opaque background, and the previous mode is put back afterwards. The
    // early returns lie above this point, so they need no restoring.
    const bool transparent = context.isTransparentBackground();
    context.setTransparentBackground(false);
    const rgbColor colour = context.isSingleColorMode() ? WindUtilState::getMovingColor() : context.getColor();
    drawTextAlongLine(context, pvector(getLabelPosition(), Vector2(1.0, 0.0, 1.0)), 0.0, 0.0, text,
                      standardLabelTextHeight(), colour);
    context.setTransparentBackground(transparent);
}

std::string plantImage::getListDescription() const
{
    return getScientificName().empty() ? loadResourceString(kPlantDescriptionId) : getScientificName();
}

int32_t plantImage::getMaterialCategory() const
{
    return kPlantListCategory;
}

double plantImage::materialHeight() const
{
    // The height is counted in fine increments and needs this factor, while the width is just
    // twice the half width.
    return getHeight() * gFineIncrement;
}

void plantImage::addMaterialListItems(matList& list)
{
    matRecord row;
    row.setDescription(getListDescription());
    row.setSizeText(rowLength(materialWidth()) + "x" + rowLength(materialHeight()));
    int32_t count = 0;
    list.addRecord(row, kPlantListCategory, count, 1, false, false, false);
}

void plantImage::update()
{
    BillBoard::update();
    markPlantSchedulesOutOfDate(*this);
}
