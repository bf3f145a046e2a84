#pragma once
// The label record of an object that shows a label in the plan.

class objectLabel {
public:
    objectLabel() = default;
    virtual ~objectLabel() = default;
};
