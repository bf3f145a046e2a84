/*
 * Keeps a plant's data and its library symbol together as one object. In the stream the plant part
 * lies ahead of the symbol part, and schedule texts are sought in the plant first, then in
 * baseSymbol.
 */
#include "symbols/plantSymbol.h"
#include "text/schedule.h"

#include <memory>

#include "document/baseIOStream.h"
#include "document/pictIO.h"

plantSymbol::plantSymbol(pictIO& reader, libSymbolElement* element) : baseSymbol(reader.getDocument())
{
    readLibraryRecord(reader, element, kType, "A plant symbol was expected in the record file.");
}

baseSymbol* plantSymbol::clone(bool detach, Document* target) const
{
    auto copy = std::make_unique<plantSymbol>(target);
    copyInto(*copy, detach, target);
    // The cast picks plantObject's assignment alone, so what copyInto put in the symbol half is
    // not assigned over.
    static_cast<plantObject&>(*copy) = *this;
    return copy.release();
}

baseIOStream& plantSymbol::read(baseIOStream& stream)
{
    readPlant(stream);
    return baseSymbol::read(stream);
}

baseIOStream& plantSymbol::write(baseIOStream& stream)
{
    writePlant(stream);
    return baseSymbol::write(stream);
}

LayerID plantSymbol::getLabelLayer() const
{
    return kPlantLabelLayer;
}

void plantSymbol::getTypeLayerId(LayerID& id) const
{
    id = kPlantLayer;
}

std::string plantSymbol::getScheduleColumnText(const schedule& table, int32_t column) const
{
    // An empty string from the plant still counts as its answer; only a missing value leads to the
    // symbol's text.
    if (std::optional<std::string> text = getColumnText(table, column)) {
        return *text;
    }
    return baseSymbol::getScheduleColumnText(table, column);
}

std::optional<std::string> plantSymbol::getLabelText(const schedule& table, int32_t column) const
{
    if (std::optional<std::string> text = getColumnText(table, column)) {
        return text;
    }
    return baseSymbol::getLabelText(table.getColumnCode(column));
}
