#pragma once
// The base of the edge records a CAD object can carry: the record that ties
// a line to the platform, room, wall, stair, roof, truss or road structure it
// is an edge of. A CAD object holds at most one record and owns it; the record
// points back at the object, which it sees as a Line or as a frameBox.
//
// A record is written and read as a tagged object inside its CAD object.
#include <cstdint>

#include "model/lobject.h"

class CADObject;
class frameBox;
class managedDocument;

class utility : public lobject {
public:
    // The type codes of the record classes, as CAD objects store them.
    static constexpr int16_t kNoUtility = 0;
    static constexpr int16_t kPlatformEdge = 1;  // platEd
    static constexpr int16_t kRoomLine = 2;      // roomLine
    static constexpr int16_t kWallPolyEdge = 3;  // wPolyEdge
    static constexpr int16_t kLineBox = 4;       // lineBox (stairs)
    static constexpr int16_t kLandingEdge = 5;   // landEdge
    static constexpr int16_t kRoofEdge = 6;      // roofEd
    static constexpr int16_t kTreadEdge = 7;     // treadEdge
    static constexpr int16_t kTrussPolyEdge = 8; // trussPolyEdge
    static constexpr int16_t kTrussInfo = 11;    // trussInfo
    static constexpr int16_t kRoadEdge = 12;     // TerrainSpace::RoadEdge
    static constexpr int16_t kSoffitEdge = 13;   // SoffitEdge

    utility() = default;
    // A copy belongs to no object until its new owner takes it.
    utility(const utility& other) : lobject(other) {}
    utility& operator=(const utility& other)
    {
        lobject::operator=(other);
        return *this;
    }

    VISITABLE_AS(utility, lobject)

    // The record's type code. By default the code of the class that writes
    // the record's type number; 0 for a record type outside the table.
    virtual int16_t getUtilityType() const;
    // Copies the fields of a record of the same class; records of other
    // classes give nothing. Classes without fields of their own copy nothing.
    virtual void copyFrom(const utility& record);
    // The owning object gave up its identity, or joined a document.
    virtual void releaseIdentity();
    virtual void setDocument(managedDocument& document);
    // The owning edge's index in its polyline, for records that keep it;
    // nothing by default.
    virtual void setEdgeIndex(int32_t index);

    // The owning object viewed as a Line and as a frameBox; null when the
    // record has no owner or the owner is not of that class.
    Line* getOwnerLine() const;
    frameBox* getOwnerFrameBox() const;
    CADObject* getOwnerObject() const { return mOwner; }
    void setOwnerObject(CADObject* owner) { mOwner = owner; }

    // A new, empty record of the class of a type code, to be filled by old
    // files; null for a code without a class.
    static utility* makeOfType(int16_t type);
    // The record type number of the class of a type code; 0 for none.
    static int16_t recordTypeOf(int16_t type);

private:
    CADObject* mOwner = nullptr;
};
