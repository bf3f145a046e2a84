#pragma once
// Electrical objects.
#include "document/StepTrace.h"
#include "model/PendingObject.h"

class Wall;

class Electrical : public PendingObject<Electrical, "Electrical", 21> {
    // The object's number on its floor; -1 until the floor numbers it.
    int32_t mNumber = -1;
    Wall* mAttachedWall = nullptr;

public:
    int32_t getNumber() const { return mNumber; }
    // The wall the object is mounted on; null for none. Not owned.
    Wall* getAttachedWall() const { return mAttachedWall; }
    void setAttachedWall(Wall* wall) { mAttachedWall = wall; }
    void setNumber(int32_t number) { mNumber = number; }

    explicit Electrical(Document*) {}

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
};
