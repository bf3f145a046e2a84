#pragma once
// Plant images: a plant standing in a plan as a picture (a billboard) that
// carries the plant's data, its label settings, the schedule that lists it
// and where its label stands.
#include <optional>
#include <string>

#include "foundation/Vector2.h"
#include "images/BillBoard.h"
#include "symbols/plantObject.h"
#include "text/ScheduleRef.h"
#include "text/labelInfo.h"

class objectLabel;

class plantImage : public BillBoard, public plantObject, public genericLabelInfo {
public:
    static constexpr const char* kClassName = "plantImage";
    static constexpr int16_t kType = 120;
    // The layers "Plants" and "Plants, Labels".
    static constexpr int16_t kPlantLayer = -69;
    static constexpr int16_t kPlantLabelLayer = -84;
    // The plan default of plant schedules, whose label settings a plant in
    // no schedule shows.
    static constexpr int32_t kPlantScheduleKind = 34;

    explicit plantImage(Document* document) : BillBoard(document) {}
    plantImage(const plantImage& other) = default;

    VISITABLE_AS(plantImage, BillBoard)
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }
    lobject* clone() const override { return new plantImage(*this); }
    lobject* getPlantOwner() const override { return const_cast<plantImage*>(this); }
    // The object dialog with the plant pages in front of the shared ones.
    int32_t openDialog(edit& context) override;

    // Plant data, billboard, label settings and label offset.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // Billboard fields, plant data and label settings equal.
    bool operator==(const plantImage& other) const;

    int32_t getTypeNameStringId() const override { return 6120; }
    int32_t getTypeNameStringId2() const override { return 6120; }
    LayerID getLabelLayer() const override { return kPlantLabelLayer; }
    void getTypeLayerId(LayerID& id) const override { id = kPlantLayer; }

    // The id of the schedule that lists the plant; -1 for none.
    int32_t getScheduleId() const { return mScheduleRef.getID(); }
    void setScheduleId(int32_t id) { mScheduleRef.setID(id); }
    ScheduleRef& getLabelRecord() override { return mScheduleRef; }
    bool hasLabelRecord() const override { return true; }
    // The label settings of the listing schedule, else of the document's
    // plant schedule default, else plain ones.
    const objectLabel& getScheduleLabel() const;
    // The text of the schedule marker the plant shows in place of its
    // label; none when it is listed in no schedule or the style draws text.
    std::optional<std::string> getMarkerText(const objectLabel& settings) const;

    // The picture's update; then, in a plan, the plant schedules are out of date.
    using lobject::update;
    void update() override;

    // --- Materials list --------------------------------------------------------
    // One row of the plants and sprinklers category: count 1, the picture's
    // width by height, the scientific name or "Plant" as description.
    using lobject::addMaterialListItems;
    void addMaterialListItems(matList& list) override;
    int32_t getMaterialCategory() const override;
    double materialWidth() const override { return 2.0 * getHalfWidth(); }
    double materialHeight() const override;
    // The description of the plant's row.
    std::string getListDescription() const;

    bool showsLabel() const override { return true; }
    // By the label settings: the scientific name, the materials-list
    // description, the own text; empty while hidden.
    std::string getLabel() const override;
    bool isLabelDisplayed(const drawingContext& context) const override;
    void setLabelPosition(const Location2& position) override;
    Location2 getLabelPosition() const override;
    const Vector2& getLabelOffset() const { return mLabelOffset; }
    // The picture's sizes, the label's distance from it and the mature
    // height, all plan lengths, into the other unit system.
    void setSizeIndex(int16_t index) override;

    // The text of a schedule column: the plant's, else none.
    std::optional<std::string> getLabelText(const schedule& table, int32_t column) const
    {
        return getColumnText(table, column);
    }
    // The plant's text of a schedule column, else the shared one.
    std::string getScheduleColumnText(const schedule& table, int32_t column) const override;

    // The picture, then the label.
    void drawObject(drawingContext& context) override;
    void drawPlantLabel(drawingContext& context);

private:
    ScheduleRef mScheduleRef;
    Vector2 mLabelOffset;
};
