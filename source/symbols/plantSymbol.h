#pragma once
// Plant symbols: the library symbol of a 3D plant, carrying its plant data.
// A symbol object shows it in plan and in 3D and sizes itself from the
// plant's growth.
#include <optional>
#include <string>

#include "symbols/baseSymbol.h"
#include "symbols/plantObject.h"

class plantSymbol : public baseSymbol, public plantObject {
public:
    static constexpr const char* kClassName = "plantSymbol";
    static constexpr int16_t kType = 121;
    // The layers "Plants" and "Plants, Labels".
    static constexpr int16_t kPlantLayer = -69;
    static constexpr int16_t kPlantLabelLayer = -84;

    explicit plantSymbol(Document* document) : baseSymbol(document) {}
    plantSymbol(const plantSymbol& other) = default;
    // A plant symbol of an old library: made for the reader's document and
    // read from its current record (another type's record is refused and
    // left), remembering the library element.
    plantSymbol(pictIO& reader, libSymbolElement* element);

    VISITABLE_AS(plantSymbol, baseSymbol)
    int16_t which() const override { return kType; }
    bool canReplaceFromLibrary() const override { return true; }
    int16_t getRecordType() const override { return kType; }
    lobject* clone() const override { return new plantSymbol(*this); }
    baseSymbol* clone(bool detach, Document* target) const override;
    lobject* getPlantOwner() const override { return const_cast<plantSymbol*>(this); }

    // The plant data, then the symbol's.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    // The symbol's update; then, in a plan, the plant schedules are out of date.
    using lobject::update;
    void update() override
    {
        baseSymbol::update();
        markPlantSchedulesOutOfDate(*this);
    }

    int32_t getTypeNameStringId() const override { return 6121; }
    int32_t getTypeNameStringId2() const override { return 6121; }
    LayerID getLabelLayer() const override;
    void getTypeLayerId(LayerID& id) const override;
    // The text of a schedule column: the plant's, else the symbol's.
    std::optional<std::string> getLabelText(const schedule& table, int32_t column) const;
    // The plant's text of a schedule column, else the shared one.
    std::string getScheduleColumnText(const schedule& table, int32_t column) const override;
};
