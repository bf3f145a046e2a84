#pragma once
// A 3D drawing context that keeps what it is given, in order: the lines with
// the attributes they were drawn with, the points and the pens, for tests of
// code that draws through a Draw3DContext.
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "view3d/Draw3DContext.h"

class Recording3DContext : public Draw3DContext {
public:
    struct Line {
        Location3 start;
        Location3 end;
        rgbColor colour;
        uint16_t weight = 0;
        uint16_t style = 0;
    };
    struct Pen {
        int16_t width = 0;
        rgbColor colour;
    };

    bool roundsToDevice() const override { return false; }
    bool drawsIn3D() const override { return true; }
    uint16_t getLineWeight() const override { return mWeight; }
    void setLineWeight(uint16_t weight) override { mWeight = weight; }
    void setLineStyle(uint16_t style) override { mStyle = style; }
    uint16_t getLineStyle() const override { return mStyle; }
    bool getOutputFlag() const override { return true; }
    const LayerOwner* getTarget() const override { return mLayers; }
    void setTarget(const LayerOwner* layers) { mLayers = layers; }
    rgbColor getColor() const override { return mColour; }
    void setColor(const rgbColor& colour) override { mColour = colour; }
    bool isThickLines() const override { return mThickLines; }
    void setThickLines(bool on) { mThickLines = on; }
    double getLineWeightScale() const override { return mWeightScale; }
    void setLineWeightScale(double scale) { mWeightScale = scale; }
    bool acceptsColor() const override { return mAcceptsColor; }
    void setAcceptsColor(bool on) { mAcceptsColor = on; }
    void selectSolidPen(int16_t width, const rgbColor& colour) override { mPens.push_back({width, colour}); }
    void endDrawing() override { ++mEndCount; }
    void drawLine3D(const Location3& p, const Location3& q) override
    {
        mLines.push_back({p, q, mColour, mWeight, mStyle});
    }
    void drawPoints3D(const std::vector<Location3>& points) override
    {
        mPoints.insert(mPoints.end(), points.begin(), points.end());
    }
    drawingContext& getContext() const override { throw std::logic_error("no 2D context under a 3D recording"); }

    const std::vector<Line>& getLines() const { return mLines; }
    const std::vector<Location3>& getPoints() const { return mPoints; }
    const std::vector<Pen>& getPens() const { return mPens; }
    int getEndCount() const { return mEndCount; }

private:
    uint16_t mWeight = 1;
    uint16_t mStyle = 0;
    rgbColor mColour;
    bool mThickLines = false;
    double mWeightScale = 1.0;
    bool mAcceptsColor = true;
    std::vector<Line> mLines;
    std::vector<Location3> mPoints;
    std::vector<Pen> mPens;
    int mEndCount = 0;
    const LayerOwner* mLayers = nullptr;
};
