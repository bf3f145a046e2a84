#pragma once
// Free-standing fireplaces.
#include "cabinets/cabinet.h"
#include "model/PendingObject.h"
#include "shape/firePlace.h"

class firePlaceO;

class firePlaceC : public PendingObject<firePlaceC, "firePlaceC", 17, 17, cabinet> {
public:
    firePlaceC() = default;
    // A free-standing fireplace in the box of a wall fireplace, with its
    // width (stored units) and its fireplace sizes.
    firePlaceC(const firePlaceO& inWall, int32_t width);
    // The cabinet's record, then the fireplace's.
    baseIOStream& read(baseIOStream& stream) override
    {
        cabinet::read(stream);
        mFirePlace.read(stream);
        return stream;
    }
    baseIOStream& write(baseIOStream& stream) override
    {
        cabinet::write(stream);
        mFirePlace.write(stream);
        return stream;
    }

    firePlace& getFirePlace() { return mFirePlace; }
    const firePlace& getFirePlace() const { return mFirePlace; }

    // A fireplace is one material and has no front, no side links and no
    // ends that join.
    bool acceptsSideLinks() const override { return false; }
    bool isPlainCabinet() const override { return false; }
    bool isBoxQuery() const override { return false; }
    bool hasFront() const override { return false; }
    bool hasFrontToo() const override { return false; }
    bool isSingleMaterial() const override { return true; }

protected:
    void buildFrontFromPackedItems(const int16_t*, int) override {}

private:
    firePlace mFirePlace;
};
