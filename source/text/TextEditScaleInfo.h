#pragma once
// How the sizes shown while a rich text is edited relate to the sizes the
// text box stores: a stored size is the shown size times the factor. The
// edit widget, the toolbar's size field and the paragraph options share
// one factor.
#include <memory>

class TextEditScaleInfo {
public:
    double get() const { return *mFactor; }
    void set(double factor) { *mFactor = factor; }
    void multiplyBy(double ratio) { *mFactor *= ratio; }
    double toControl(double value) const { return *mFactor * value; }
    double toDisplay(double value) const { return value / *mFactor; }
    // The factor itself, for controls that keep it shared.
    const std::shared_ptr<double>& shared() const { return mFactor; }

private:
    std::shared_ptr<double> mFactor = std::make_shared<double>(1.0);
};
