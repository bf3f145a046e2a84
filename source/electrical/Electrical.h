#pragma once
// Electrical objects.
#include "document/StepTrace.h"
#include "electrical/LightSourceOwner.h"
#include "foundation/Location2.h"
#include "model/PendingObject.h"

class Wall;

class Electrical : public PendingObject<Electrical, "Electrical", 21>, public LightSourceOwner {
    // The object's number on its floor; -1 until the floor numbers it.
    int32_t mNumber = -1;
    Wall* mAttachedWall = nullptr;
    // On a wall: x is the distance along it from its start, y the offset
    // from its line towards the object's side. Elsewhere: the point itself.
    Location2 mPosition;
    // The side of its wall the object is on: 0 the left, any other the right.
    int16_t mWallSide = 0;
    // Option bits; bit 0: mounted on a wall.
    uint32_t mOptionBits = 0;

public:
    int32_t getNumber() const { return mNumber; }
    // The wall the object is mounted on; null for none. Not owned.
    Wall* getAttachedWall() const { return mAttachedWall; }
    void setAttachedWall(Wall* wall) { mAttachedWall = wall; }
    void setNumber(int32_t number) { mNumber = number; }
    const Location2& getStoredPosition() const { return mPosition; }
    void setStoredPosition(const Location2& position) { mPosition = position; }
    int16_t getWallSide() const { return mWallSide; }
    bool isWallMounted() const { return (mOptionBits & 0x1) != 0; }
    uint32_t getOptionBits() const { return mOptionBits; }
    void setOptionBit(uint32_t bit, bool on) { mOptionBits = on ? (mOptionBits | bit) : (mOptionBits & ~bit); }
    void setWallSide(int16_t side) { mWallSide = side; }
    // Where the object stands in the plan: on a wall, the wall's point at the
    // stored distance, moved by the stored offset along the wall's normal on
    // the object's side; otherwise the stored point.
    Location2 getLocation() const;

    explicit Electrical(Document*) {}
    lobject* clone() const override { return new Electrical(*this); }

    // The electrical model's steps after a file was read; until its data is
    // read they report that they ran (document/StepTrace.h).
    // The default electrical settings of the per-plan defaults.
    static void applyDefaultSettings(Document&) { noteStep("Electrical::applyDefaultSettings"); }
    // Files below 1320: the first and the second conversion over every object.
    static void convertObjectsBefore1320(Document&, int pass)
    {
        noteStep("Electrical::convertObjectsBefore1320 " + std::to_string(pass));
    }
    // Files below 1368: each electrical object.
    void convertBefore1368() { noteStep("Electrical::convertBefore1368"); }

    // Light sources: a light fixture owns the lights it gives.
    // Whether the object gives light (its fixture's lights).
    bool isLight() const { return hasLights(); }
    // The light at the index; null outside the list (reported).
    plight* getLightAt(int32_t index) const;
    // Appends a light the object takes over.
    void addLight(const plight& light);
};
