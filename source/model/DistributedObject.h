#pragma once
// Distributions: one prototype object repeated at regular places along a
// polyline path or over a closed polyline region. The copies are never
// stored: the distribution keeps the prototype and its parameters and
// computes the list of places whenever its owner draws, measures, builds 3D
// faces, adds materials or is broken up, moving a temporary copy (or the
// prototype itself) to each place.
//
// The owner (model/DistributedObjectOwner.h) is the polyline object that holds
// the distribution; the path is that same polyline seen as a polyLineS2.
// Neither is owned, and reading clears both, so the owner sets them again.
#include <cstdint>
#include <string>
#include <vector>

class BoundingBox;
class DistributedObjectChild;
class DistributedObjectOwner;
class Location2;
class SymbolStore;
class TovelView;
class baseIOStream;
class basePlan;
class drawingContext;
class lobject;
class polyLine;
class polyLineS2;
class plan3D;
class viewScene;

// One place of a distribution.
class distributedObjectTransform {
public:
    distributedObjectTransform() = default;
    distributedObjectTransform(double px, double py, double angle, bool isMarked)
        : x(px), y(py), rotation(angle), marked(isMarked)
    {
    }
    virtual ~distributedObjectTransform() = default;

    double x = 0.0;
    double y = 0.0;
    // Radians.
    double rotation = 0.0;
    // Every second place of a path in relative orientation with alternating
    // sides; the copy there is set from its own box.
    bool marked = false;
};

using DistributedPlaces = std::vector<distributedObjectTransform>;

class DistributedObject {
public:
    // Orientation modes.
    static constexpr int32_t kAbsoluteAngle = 0;
    static constexpr int32_t kRelativeAngle = 1;
    static constexpr int32_t kRandomAngle = 2;
    // Spacings and steps not greater than this give no places.
    static constexpr double kMinimumSpacing = 0.001;
    // The most places a distribution makes (and, over a region, the most
    // lattice points it tests): more are counted before any is made, reported
    // once per distribution, and left out.
    static constexpr int64_t kMostDistributedPlaces = 100000;

    DistributedObject();
    // Every field; the prototype is a copy of the source's.
    DistributedObject(const DistributedObject& other);
    DistributedObject& operator=(const DistributedObject&) = delete;
    virtual ~DistributedObject();

    virtual DistributedObject* clone() const = 0;
    // The stored form; reading clears the owner and path links.
    virtual baseIOStream& read(baseIOStream& stream);
    virtual baseIOStream& write(baseIOStream& stream);
    // The number of places.
    virtual int32_t getCount() const;
    // The places, computed anew on every call.
    virtual void computePlacements(DistributedPlaces& places) const = 0;

    // --- Links ----------------------------------------------------------------
    DistributedObjectOwner* getOwner() const { return mOwner; }
    // Also the prototype's owner link.
    void setOwner(DistributedObjectOwner* owner);
    polyLineS2* getPath() const { return mPath; }
    void setPath(polyLineS2* path) { mPath = path; }

    // --- Prototype --------------------------------------------------------------
    // A copy of the object becomes the prototype when that copy can be one (a
    // DistributedObjectChild); otherwise the copy is deleted and nothing
    // changes. Null removes the prototype.
    void setPrototype(const lobject* object);
    DistributedObjectChild* getPrototype() const { return mPrototype; }
    lobject* getPrototypeObject() const;

    // --- Parameters ---------------------------------------------------------------
    double getSpacing() const { return mSpacing; }
    // Spacings of 0.001 or less leave the spacing as it is.
    void setSpacing(double spacing);
    double getRotation() const { return mRotation; }
    void setRotation(double radians) { mRotation = radians; }
    int32_t getOrientationMode() const { return mOrientationMode; }
    void setOrientationMode(int32_t mode) { mOrientationMode = mode; }
    bool getShowObjects() const { return mShowObjects; }
    void setShowObjects(bool on) { mShowObjects = on; }
    bool getShowPath() const { return mShowPath; }
    void setShowPath(bool on) { mShowPath = on; }
    bool getAlternate() const { return mAlternate; }
    void setAlternate(bool on) { mAlternate = on; }

    // The angle a point gets in random orientation: the same point always
    // gets the same angle.
    double getRandomAngle(const Location2& point) const;
    // Moves the object from its position to the place, rotates it about its
    // position and, at a marked place, sets it from its own box.
    static void placeObject(lobject& object, const distributedObjectTransform& place);

    // --- What the owner hands on ------------------------------------------------------
    // The path (when shown, or always in single-colour mode), then a placed
    // copy of the prototype at every place.
    void draw(drawingContext& context) const;
    // The bounds of a placed copy at every place.
    void addToBounds(TovelView* view, BoundingBox& box) const;
    // The prototype itself, at every place in turn, builds its faces.
    void build3DFaces(plan3D& model);
    // Placed copies of the prototype as objects of its plan.
    void breakUp(std::vector<lobject*>& objects) const;
    // The prototype's materials-list items, once per place; nothing when the
    // list is limited to an area (null: none) that the polyline does not
    // overlap.
    void addMaterials(std::vector<std::string>& items, polyLine* area) const;

    // Passed to the prototype; nothing without one.
    void setFacesValid(bool valid);
    void update();
    int32_t update(int32_t flags);
    void updateMaterialFromOwner();
    // The prototype follows, then leaves the plan's lists again.
    void moveToPlan(basePlan* plan, basePlan* sourcePlan);
    void detach();
    void joinPlan(basePlan* plan);
    void makeBlocksFromSymbols(SymbolStore& store, bool librarySymbol);
    bool hasLibrarySymbol() const;
    void setLibrarySymbol(bool librarySymbol);
    void releaseIdentity();

protected:
    // A place of a path or a region in the orientation mode: the rotation
    // of the mode, the random angle of the point in random mode.
    double placeRotation(const Location2& point, double relativeAngle) const;
    // How many places (or lattice points) may be made of the number counted:
    // at most kMostDistributedPlaces, reported the first time it is more.
    int64_t placesAllowed(double counted) const;
    // A value read from the stream that cannot serve is reported as damaged
    // data, and the field keeps what it held.
    static void takeIfUsable(double& field, double value, bool usable);

    DistributedObjectOwner* mOwner = nullptr;
    polyLineS2* mPath = nullptr;
    DistributedObjectChild* mPrototype = nullptr;
    double mSpacing;
    double mRotation = 0.0;
    int32_t mOrientationMode = kAbsoluteAngle;
    bool mShowObjects = true;
    bool mShowPath = true;
    bool mAlternate = false;

private:
    void deletePrototype();

    mutable bool mReportedTooManyPlaces = false;
};

// Places along a path: by spacing from a start offset, or a fixed number
// spread evenly from end to end.
class PathDistributedObject : public DistributedObject {
public:
    PathDistributedObject();
    PathDistributedObject(const PathDistributedObject& other) = default;

    DistributedObject* clone() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    int32_t getCount() const override;
    void computePlacements(DistributedPlaces& places) const override;

    double getSideOffset() const { return mSideOffset; }
    void setSideOffset(double offset) { mSideOffset = offset; }
    double getStartOffset() const { return mStartOffset; }
    void setStartOffset(double offset) { mStartOffset = offset; }
    bool getFixedCount() const { return mFixedCount; }
    void setFixedCount(bool on) { mFixedCount = on; }
    int32_t getCountValue() const { return mCount; }
    void setCount(int32_t count) { mCount = count; }

    // The distance between places on a path of the length.
    double getStep(double pathLength) const;
    // The distance along the path of the first place.
    double getFirstDistance(double pathLength) const;

private:
    double mSideOffset = 0.0;
    double mStartOffset = 0.0;
    bool mFixedCount = false;
    int32_t mCount = 3;
};

// Places on a lattice over a closed region: a square grid, or a staggered
// one whose rows are closer and every second row shifted by half a step,
// anchored at the region's centre or first vertex.
class RegionDistributedObject : public DistributedObject {
public:
    RegionDistributedObject() = default;
    RegionDistributedObject(const RegionDistributedObject& other) = default;

    DistributedObject* clone() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    void computePlacements(DistributedPlaces& places) const override;

    bool getFromStart() const { return mFromStart; }
    void setFromStart(bool on) { mFromStart = on; }
    double getXOffset() const { return mXOffset; }
    void setXOffset(double offset) { mXOffset = offset; }
    double getYOffset() const { return mYOffset; }
    void setYOffset(double offset) { mYOffset = offset; }

    // The distance between rows: shorter on the staggered grid.
    double getRowSpacing() const;
    // The lattice origin moved by whole steps into the box.
    Location2 getLatticeOrigin(const BoundingBox& box) const;

private:
    bool mFromStart = false;
    double mXOffset = 0.0;
    double mYOffset = 0.0;
};
