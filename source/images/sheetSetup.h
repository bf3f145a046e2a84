#pragma once
// The layout of a printed sheet: its paper width for now. Its own stored form
// comes with the printing code; until then it stores nothing of its own.
#include "model/lobject.h"

class sheetSetup : public lobject {
public:
    sheetSetup() = default;
    sheetSetup(const sheetSetup& other) : lobject(other), mPaperWidth(other.mPaperWidth) {}
    sheetSetup& operator=(const sheetSetup& other)
    {
        mPaperWidth = other.mPaperWidth;
        return *this;
    }
    ~sheetSetup() override = default;

    baseIOStream& read(baseIOStream& stream) override { return stream; }
    baseIOStream& write(baseIOStream& stream) override { return stream; }

    // A sheet is usable once it has a paper width.
    bool isGood() const { return mPaperWidth > 0.0; }
    double getPaperWidth() const { return mPaperWidth; }
    void setPaperWidth(double width) { mPaperWidth = width; }

private:
    double mPaperWidth = 0.0;
};
