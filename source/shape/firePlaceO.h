#pragma once
// Fireplaces set in a wall.
#include <cstdint>

#include "model/PendingObject.h"
#include "openings/opening.h"
#include "shape/firePlace.h"

class firePlaceO : public PendingObject<firePlaceO, "firePlaceO", 13, 13, opening> {
public:
    explicit firePlaceO(Document*) {}
    // A fireplace of the width on the side of the wall, at a distance along
    // it from its start.
    firePlaceO(Document* document, Wall& wall, double along, double width, int16_t side);

    // The opening's record, then the fireplace's.
    baseIOStream& read(baseIOStream& stream) override
    {
        opening::read(stream);
        mFirePlace.read(stream);
        return stream;
    }
    baseIOStream& write(baseIOStream& stream) override
    {
        opening::write(stream);
        mFirePlace.write(stream);
        return stream;
    }

    firePlace& getFirePlace() { return mFirePlace; }
    const firePlace& getFirePlace() const { return mFirePlace; }

    // The two objects the fireplace refers to; null while one is not
    // linked. Not owned.
    static constexpr int kReferenceCount = 2;
    const lobject* getReference(int n) const { return n >= 0 && n < kReferenceCount ? mReferences[n] : nullptr; }
    void setReference(int n, const lobject* object)
    {
        if (n >= 0 && n < kReferenceCount) {
            mReferences[n] = object;
        }
    }
    bool hasEmptyReference() const { return mReferences[0] == nullptr || mReferences[1] == nullptr; }

    // --- The opening option byte (set whole by the wall dialog for the
    // fireplaces of foundation walls) ----------------------------------------
    uint8_t getOpeningOptions() const { return mOpeningOptions; }
    void setOpeningOptions(uint8_t options) { mOpeningOptions = options; }

private:
    const lobject* mReferences[kReferenceCount] = {nullptr, nullptr};
    uint8_t mOpeningOptions = 0;
    firePlace mFirePlace;
};
