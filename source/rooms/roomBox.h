#pragma once
// Room boxes: rectangles that lay a floor out quickly. Each shows its room
// type and inside size, keeps itself aligned with the room boxes (and room
// outline polylines) around it, orders itself for drawing by size, and shows
// the total area of the plan's room boxes in the status bar.
//
// The box is its axis (the base line) with the depth measured across it and
// centred on it: the length is the axis length, the depth the box width.
#include <cstdint>
#include <string>
#include <vector>

#include "cad/BoxInterface.h"
#include "document/SparsePtrArray.h"

class lengthFormat;

class roomBox : public BoxInterface {
public:
    static constexpr int16_t kType = 246;
    static constexpr int16_t kDefaultCommand = 629;  // 600 + room type 29
    static constexpr int16_t kCommandBase = 600;
    static constexpr int16_t kPorchCommand = 603;
    static constexpr int16_t kDeckCommand = 604;
    static constexpr int16_t kEntryCommand = 619;
    static constexpr int16_t kHallCommand = 620;
    static constexpr int16_t kGarageCommand = 626;
    static constexpr int16_t kStairsCommand = 632;
    static constexpr int16_t kStairwellCommand = 633;
    // The most boxes and outline polylines one arrangement looks at.
    static constexpr size_t kMaxArrangedBoxes = 100;
    static constexpr size_t kMaxOutlinePolylines = 24;
    static constexpr size_t kMaxSideCandidates = 20;

    roomBox();
    roomBox(const roomBox& other);
    roomBox& operator=(const roomBox&) = delete;
    ~roomBox() override;

    VISITABLE_AS(roomBox, BoxInterface)

    lobject* clone() const override { return new roomBox(*this); }
    // Room boxes are of no kind of their own: the edit framework treats a
    // picked one as a plain object, and groups it with the objects of kind 0.
    int16_t which() const override { return 0; }
    int16_t getRecordType() const override { return kType; }
    int32_t getTypeNameStringId() const override { return 5001; }
    int32_t getTypeNameStringId2() const override { return 6291; }
    int16_t getDefaultLayer() const override { return 18; }

    int16_t getRoomBoxCommand() const { return mCommand; }
    void setRoomBoxCommand(int16_t command) { mCommand = command; }
    // The room type the box stands for, and its name.
    int32_t getBoxRoomType() const;
    std::string getBoxRoomTypeName() const;
    double getDepth() const { return getWidth(); }
    double getLastDepth() const { return mLastDepth; }
    double getLastLength() const { return mLastLength; }

    // The box part, then the command (int16) and the sizes of the last
    // arrangement (two doubles).
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    // --- Label -------------------------------------------------------------
    // The inside sizes, horizontal first for a box along the x axis,
    // rounded to whole model units.
    struct LabelLayout {
        double first = 0.0;
        double second = 0.0;
        bool vertical = false;  // the text runs up the plan
        double scale = 0.0;     // text size factor, in model units
    };
    LabelLayout getLabelLayout() const;
    // "first x second" in the format.
    std::string getSizeText(const lengthFormat& format) const;

    // The box, then its label: the type name above the line through the
    // centre, the sizes below it. Throws the null-pointer error without the
    // context's view or its plan defaults.
    void drawObject(drawingContext& context) override;

    // --- Arrangement ----------------------------------------------------------
    // The box update, then the arrangement with its neighbours: the drawing
    // order after a size change, side and end alignment, the stairwell that
    // follows a stairs box, and the status-bar area.
    int32_t update(int32_t flags) override;
    using BoxInterface::update;
    // The area the status bar shows for the boxes (porches, decks and
    // garages left out), in model units squared.
    static double countedArea(const std::vector<roomBox*>& boxes);
    static std::string areaStatusText(double area);

    // --- Picking and snapping -----------------------------------------------------
    // 32766 off the box; inside it 0.02 times the distance from the centre,
    // so that the box whose centre is nearest wins.
    double pickScore(const Location2& point) const;
    bool adjustsSnapAlgorithms() const override { return true; }
    // Replaces the list with the two snap kinds of room boxes (18 and 19).
    void adjustSnapAlgorithms(SnapAlgorithmList& algorithms) override;

private:
    void drawStairArrow(drawingContext& context) const;
    void arrange(bool sizeChanged);
    void followWithStairwell();

    int16_t mCommand = kDefaultCommand;
    double mLastDepth = 0.0;
    double mLastLength = 0.0;
};

// The room boxes of an object list in list order, at most limit of them.
std::vector<roomBox*> collectRoomBoxes(const SparsePtrArray<lobject*>& objects, size_t limit);
