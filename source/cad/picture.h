#pragma once
// The container of a floor's CAD objects, in sequence order: each object
// knows its slot (its picture index). The picture owns its objects.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/SparsePtrArray.h"
#include "foundation/Location2.h"
#include "foundation/lengthFormat.h"

class FindInfo;
class FindInfoResult;
class basePlan;
class baseIOStream;
class lobject;
class pictframe;
class point;

class picture {
public:
    // Circles, arcs and ovals draw, hit-test and dimension their centre.
    static constexpr uint16_t kCentreMarks = 0x0010;

    explicit picture(basePlan* owner = nullptr);
    picture(const picture&) = delete;
    picture& operator=(const picture&) = delete;
    // Deletes the objects it still holds and drops its queue.
    ~picture();

    basePlan* getOwner() const { return mOwner; }
    SparsePtrArray<lobject*>& getObjectList() { return mObjects; }
    const SparsePtrArray<lobject*>& getObjectList() const { return mObjects; }

    // Takes the object in at the slot, or after the last one for -1;
    // answers the slot.
    int32_t addObject(lobject* object, int32_t index = -1)
    {
        return mObjects.setAt(index < 0 ? mObjects.size() : index, object);
    }
    // Empties the slot and answers what it held; the caller owns it then.
    lobject* takeObjectAt(int32_t index)
    {
        lobject* object = mObjects.getAt(index);
        if (object != nullptr) {
            mObjects.setAt(index, nullptr);
        }
        return object;
    }
    // Empties the slot and deletes what it held.
    void deleteObjectAt(int32_t index);

    // Adds an object at its sequence index (appended for a negative index);
    // an index that is taken queues the object instead (see queueObject).
    // The object's sequence number becomes its slot, and it is attached to
    // the picture (attachToOwner); answers the slot, -1 when queued. An
    // object standing for another (getGeometryObject) adds that one.
    int32_t addObject(lobject* object, int32_t index, int16_t flag);
    // Takes the object out of the list; answers its former index, -1 when it
    // was not in it. Its sequence number becomes -1.
    int32_t removeObject(lobject* object, int16_t flag);
    // Moves an object of the picture to the end of its sequence, so that it
    // draws after the others; false when the picture does not hold it.
    bool moveToEnd(lobject* object);
    // Moves an object of the picture to the earlier slot index, so that it
    // draws before what lay there: the objects from that slot up to its old
    // one move up by one. False, with nothing changed, when the picture does
    // not hold the object or the slot is not before the object's.
    bool moveBack(lobject* object, int32_t index);

    // Objects read for the picture that could not take their stored index
    // wait in its queue (one process-wide map from picture to queue); the
    // queued object's sequence number is cleared.
    void queueObject(lobject* object);
    // Appends every queued object that is not in the list yet, in queue
    // order, and drops the queue.
    void flushQueue();
    // Takes an object out of the queue (it is deleted or moves elsewhere).
    void unqueueObject(lobject* object);
    const std::vector<lobject*>& getQueue() const;

    // --- Stream form ---------------------------------------------------------------
    // The picture's own data inside its floor's body (untagged): a version
    // word, a box part, the slot count, the sheet frame's slot, the north
    // angle, the label settings, and then every object as a tagged object
    // that carries its own slot.
    void write(baseIOStream& stream);
    // Reads that data as the stream's version stores it. Objects held before
    // are queued; read objects take their stored slots, and one whose slot
    // is taken is placed after the last slot once the list is read.
    void read(baseIOStream& stream);

    // The direction of north, in seconds of arc (90 degrees: up the plan).
    static constexpr int32_t kNorthUp = 324000;
    int32_t getNorthAngle() const { return mNorthAngle; }
    void setNorthAngle(int32_t angle) { mNorthAngle = angle; }

    // The sheet frame: where the plan's sheet of paper lies at its drawing
    // scale, and what a sheet is printed in. It is one of the picture's own
    // objects (stored with them), made when the plan's sheet is first
    // fitted; a picture read from a file holds the frame the file stored.
    // The frame of the list, or null when it holds none; the kept slot is
    // repaired when it no longer holds the frame.
    pictframe* findSheetFrame();
    const pictframe* findSheetFrame() const;
    // The frame; a picture without one throws VixException 272000002.
    pictframe& getSheetFrame();
    // The frame, made first when the list holds none (one unit down from
    // the origin and no width, covering no sheet until it is fitted); null
    // only when it could not be made.
    pictframe* ensureSheetFrame();
    // The frame takes the given frame's box and printing mark (it stays the
    // picture's own object, in its slot); answers it.
    pictframe* copySheetFrameFrom(const pictframe& frame);
    // The frame is taken out of the list and deleted, as a new picture has
    // none.
    void resetSheetFrame();
    // A copy of the frame the caller owns; null when there is none.
    std::unique_ptr<pictframe> copySheetFrame() const;
    // The slot of the frame as last found; -1 when none is known.
    int32_t getSheetFrameSlot() const { return mSheetFrameID; }
    // Whether the object is a sheet frame: it shows where the sheet lies and
    // is no part of the drawing.
    static bool isSheetFrame(const lobject& object);
    // The drawing's objects in slot order: every object of the list but the
    // sheet frame. What walks the picture for what is drawn (extents, export,
    // copies, areas, moves between floors) takes these.
    std::vector<lobject*> drawingObjects() const;
    // Whether the picture holds a drawing of its own: an object that is
    // neither the sheet frame nor a cross box and lies on a layer other than
    // the reference layer 9.
    bool holdsDrawing() const;

    // --- Finding -------------------------------------------------------------
    // The object nearest the query's point for the tools that extend lines,
    // dimensions and roof planes to it: the result starts as no object at
    // the query's tolerance, hit side 3. Every object of the list is offered on
    // the plan's layers; unless the query keeps all, objects marked to be
    // passed over by searches drop out (lines and arcs never do). Of the
    // hits, real hits come before those only at the tolerance, objects of
    // the null layer before those on a layer, and a closed outline the point
    // lies outside before one it lies in. The first hit moves into the result and
    // off the query's list, so that the caller can go on with the next ones.
    void findNearest(FindInfo& query, FindInfoResult& result);
    // The flag of a CAD object that searches pass over.
    static constexpr uint8_t kFindExcludedFlag = 0x20;

    // Pictures of files older than 693 are named after the record file they
    // were read from.
    const std::string& getName() const { return mName; }
    void setName(const std::string& name) { mName = name; }

    // --- Points ----------------------------------------------------------------
    // The point at the spot: one already within 0.001 of it (Manhattan
    // distance), else a new one appended to the list. Either becomes the
    // selected point.
    point* createPointAt(const Location2& spot);
    // Deletes a point of the list; anything else is left alone.
    void deletePoint(point* marker);
    // Unlinks a point that is being destroyed.
    void removePoint(point* marker);
    const std::vector<point*>& getPoints() const { return mPoints; }
    point* getCurrentPoint() const { return mCurrentPoint; }
    void setCurrentPoint(point* marker) { mCurrentPoint = marker; }

    uint16_t getFlags() const { return mFlags; }
    void setFlags(uint16_t flags) { mFlags = flags; }
    bool showsCentreMarks() const { return (mFlags & kCentreMarks) != 0; }
    // The same bit: arcs are also picked at their centres.
    uint16_t getPickArcsByCentre() const { return (mFlags & kCentreMarks) != 0 ? 1 : 0; }
    // Only the low byte of the flag counts.
    void setPickArcsByCentre(unsigned flag)
    {
        mFlags = (flag & 0xFFu) != 0 ? uint16_t(mFlags | kCentreMarks) : uint16_t(mFlags & ~kCentreMarks);
    }
    uint8_t getFlagByte() const { return mFlagByte; }
    void setFlagByte(uint8_t flags) { mFlagByte = flags; }
    // The label text height in fine increments; 0 uses the dimension text
    // defaults.
    int16_t getLabelTextHeight() const { return mLabelTextHeight; }
    void setLabelTextHeight(int16_t height) { mLabelTextHeight = height; }
    const lengthFormat& getLabelLengthFormat() const { return mLabelFormat; }
    void setLabelLengthFormat(const lengthFormat& format) { mLabelFormat = format; }
    // The label format a new drawing starts with, and drawings of files that
    // stored none: whole millimetres in metric mode, else feet and inches to
    // sixteenths, or decimal feet when the flags ask for feet only.
    void setDefaultLengthFormat();
    // The flag bit of drawings whose default labels are in feet only.
    static constexpr uint16_t kFeetOnlyLabels = 0x0002;

private:
    // Makes a frame that covers no sheet yet when the list holds none.
    void createSheetFrame();

    basePlan* mOwner;
    SparsePtrArray<lobject*> mObjects;
    std::vector<point*> mPoints;
    point* mCurrentPoint = nullptr;
    uint16_t mFlags = 0;
    uint8_t mFlagByte = 0;
    int16_t mLabelTextHeight = 0;
    int32_t mNorthAngle = kNorthUp;
    lengthFormat mLabelFormat;
    // The slot of the sheet frame; looking the frame up repairs it, also
    // through a const picture.
    mutable int32_t mSheetFrameID = -1;
    std::string mName;
};
