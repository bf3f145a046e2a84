#pragma once
// The label record of an object that shows a label in the plan.

class objectLabel {
public:
    objectLabel() = default;
    virtual ~objectLabel() = default;

    // Set when the label's text or place must be worked out again; the
    // object's update clears it.
    bool isChanged() const { return mChanged; }
    void setChanged(bool changed) { mChanged = changed; }

private:
    bool mChanged = false;
};
