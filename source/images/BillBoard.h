#pragma once
// Billboards: flat pictures standing in a plan. The picture can be drawn
// with one colour made transparent: the transparency its file carries, or a
// custom colour with a tolerance.
#include <cstdint>
#include <string>

#include "foundation/Location2.h"
#include "foundation/rgbColor.h"
#include "model/PendingObject.h"

class baseIOStream;

class BillBoard : public PendingObject<BillBoard, "BillBoard", 66> {
public:
    explicit BillBoard(Document*) {}

    lobject* clone() const override { return new BillBoard(*this); }

    // The floor plan that holds it, which it joins; null for none.
    bool needsJoinPlan() const override { return true; }
    void joinPlan(basePlan* plan) override
    {
        lobject::joinPlan(plan);
        mPlan = plan;
    }
    basePlan* getBasePlanPtr() const override { return mPlan; }

    bool usesCustomTransparency() const { return mCustomTransparency; }
    void setUsesCustomTransparency(bool on) { mCustomTransparency = on; }
    const rgbColor& getTransparencyColor() const { return mTransparencyColor; }
    void setTransparencyColor(const rgbColor& colour) { mTransparencyColor = colour; }
    int32_t getTransparencyTolerance() const { return mTolerance; }
    void setTransparencyTolerance(int32_t tolerance) { mTolerance = tolerance; }

    // A non-rotating billboard keeps facing the viewer in 3D views.
    bool isNonRotating() const { return mNonRotating; }
    void setNonRotating(bool on) { mNonRotating = on; }
    // What kind of image the billboard shows (9 for one made non-rotating
    // by its command).
    int32_t getKind() const { return mKind; }
    void setKind(int32_t kind) { mKind = kind; }

    // Its size: the half width in plan units, the height in fine units (the
    // plan's unit divisions per plan unit), and the width-to-height ratio
    // that a new height keeps.
    double getHalfWidth() const { return mHalfWidth; }
    int32_t getHeight() const { return mHeight; }
    double getWidthToHeightRatio() const { return mWidthToHeight; }
    void setWidthToHeightRatio(double ratio) { mWidthToHeight = ratio; }
    // A height in fine units; the width follows by the ratio.
    void setHeight(int32_t fineUnits);
    // A width in fine units.
    void setWidth(int32_t fineUnits);
    // Converts its sizes into the other unit system: index 1 turns inches
    // and sixteenths into centimetres and millimetres, 0 turns them back, so
    // that a picture made in a library of the other units keeps its real
    // size in the plan.
    void setSizeIndex(int16_t index) override;
    // A length in plan units in the other unit system (an inch is 2.5 cm,
    // as the fine units count it).
    static double convertPlanLength(bool toMetric, double length)
    {
        return toMetric ? length * 2.5 : length / 2.5;
    }

    // Where it stands in the plan: the middle of its foot.
    Location2 getPosition() const override { return mPosition; }
    void setPosition(const Location2& position) { mPosition = position; }
    void move(const Location3& offset) override;

    // Its plan symbol: a circle of the half width round the position and
    // a cross through it.
    void drawObject(drawingContext& context) override;
    // The circle of the plan symbol bounds it and is where a click picks it
    // (inside at distance 0); a picture without a size has neither.
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    void findHit(FindInfo& info, FindInfoResult& result) override;
    // The picture in a window (the previews of dialogs): the whole client
    // area on the button face colour, keeping the picture's shape, its
    // transparent pixels left out.
    void drawSymbol(coreWindow& window, drawingContext& context, bool flag) override;

    // The billboard's own fields as the objects built on it store them.
    void writeBillboardData(baseIOStream& stream) const;
    // Refuses a damaged part (the stream's exception) and keeps its data.
    void readBillboardData(baseIOStream& stream);

    const std::string& getImagePath() const { return mImagePath; }
    // Sets the picture's file; the picture is read from it when next drawn.
    void setImagePath(const std::string& path) { mImagePath = path; }

private:
    bool mCustomTransparency = false;
    rgbColor mTransparencyColor;
    int32_t mTolerance = 13;
    std::string mImagePath;
    bool mNonRotating = false;
    int32_t mKind = 0;
    double mHalfWidth = 0.0;
    int32_t mHeight = 0;
    double mWidthToHeight = 1.0;
    Location2 mPosition;
    basePlan* mPlan = nullptr;
};
