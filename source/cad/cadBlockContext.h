#pragma once
// A drawing context that draws nothing: every line, arc, circle, text and
// block instance drawn on it becomes a CAD object with the context's current
// layer, colour and line style, and the recorded objects become a new block.
// Plan drawings of library symbols are turned into blocks this way.
#include <memory>
#include <vector>

#include "draw/drawingContext.h"

class CADObject;
class basePlan;
class cadBlock;

class cadBlockContext : public drawingContext {
public:
    // Objects recorded for a plan are attached to it.
    explicit cadBlockContext(layerGroup* layers = nullptr, basePlan* plan = nullptr);
    ~cadBlockContext() override;
    cadBlockContext(const cadBlockContext&) = delete;
    cadBlockContext& operator=(const cadBlockContext&) = delete;

    void drawLine(const Location2& p1, const Location2& p2) override;
    void drawArc(const Location2& centre, double radius, const Location2& start, const Location2& end,
                 bool reverse) override;
    void drawCircle(const circleRecord& circle) override;
    // A text object of the text, measured in a box of the record's width
    // (100,000 when it gives none) and placed with its box from the
    // measured extent.
    void drawText(textRecord& record) override;
    void drawBlockInstance(cadBlockInst& instance) override;
    bool isRecording() const override { return true; }
    bool hasDevice() const override { return false; }

    // Records one object with the context's attributes.
    void addObject(std::unique_ptr<CADObject> object);
    size_t recordedCount() const { return mObjects.size(); }
    // The recorded objects as a new block on layer 0 whose box holds them,
    // its length axis along +y; null when nothing was recorded. The context
    // is empty afterwards.
    std::unique_ptr<cadBlock> makeBlock();

private:
    // Gives the object the context's layer and its colour, explicitly.
    void takeAttributes(CADObject& object);

    std::vector<std::unique_ptr<CADObject>> mObjects;
    basePlan* mPlan = nullptr;
};
