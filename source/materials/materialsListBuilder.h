#pragma once
// The builder of a materials list: made with the column settings of the
// preferences while a materials list starts; the list window owns it
// afterwards. What it is started for is kept; the counting itself belongs to
// the materials list.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/BoundingBox.h"

class basePlan;
class lobject;

class materialsListBuilder {
public:
    materialsListBuilder() = default;
    explicit materialsListBuilder(std::vector<uint8_t> columnSettings) : mColumnSettings(std::move(columnSettings)) {}
    virtual ~materialsListBuilder() = default;
    materialsListBuilder(const materialsListBuilder&) = delete;
    materialsListBuilder& operator=(const materialsListBuilder&) = delete;

    // The stored column settings it was made with.
    const std::vector<uint8_t>& getColumnSettings() const { return mColumnSettings; }

    // Starts the list for a plan: within the area (the whole plan without
    // one), for the objects given (all of them when there are none).
    virtual void start(basePlan* plan, const BoundingBox* area, const std::vector<lobject*>& objects, int32_t flag)
    {
        mPlan = plan;
        mArea.reset();
        if (area != nullptr) {
            mArea = *area;
        }
        mObjects = objects;
        mFlag = flag;
    }
    basePlan* getPlan() const { return mPlan; }
    const std::optional<BoundingBox>& getArea() const { return mArea; }
    const std::vector<lobject*>& getObjects() const { return mObjects; }
    int32_t getFlag() const { return mFlag; }

private:
    std::vector<uint8_t> mColumnSettings;
    basePlan* mPlan = nullptr;
    std::optional<BoundingBox> mArea;
    std::vector<lobject*> mObjects;
    int32_t mFlag = 0;
};
