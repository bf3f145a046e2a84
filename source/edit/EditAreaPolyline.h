#pragma once
// The outline of an edit area: a closed polyline drawn over a floor plan
// that stands for what lies inside it. The edit tools move, turn and resize
// it like any polyline, but it only records each operation; the contents
// take the recorded operations in one step when the edit ends. It keeps a
// saved copy of the whole document, from which copies of the area take
// their contents, and is never kept in plan files or undo snapshots: only
// whole-document copies and clipboard documents carry it, with that copy.
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "cad/polyLine.h"
#include "foundation/Location3.h"
#include "foundation/pvector.h"
#include "foundation/transform.h"

class Document;
class TovelView;
class edit;
class genPlanInfo;
class plan;

class EditAreaPolyline : public polyLineS2 {
public:
    static constexpr int16_t kType = 291;
    static constexpr int32_t kTypeNameString = 6030;

    EditAreaPolyline();
    // A copy of the outline and the settings; the copy takes a copy of its
    // own of the saved document.
    EditAreaPolyline(const EditAreaPolyline& other);
    ~EditAreaPolyline() override;
    EditAreaPolyline& operator=(const EditAreaPolyline&) = delete;

    VISITABLE_AS(EditAreaPolyline, polyLineS2)

    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }
    int32_t getTypeNameStringId() const override { return kTypeNameString; }
    // A copy area: it copies its contents instead of moving them.
    lobject* clone() const override;
    // While the area is dragged, its feedback is a plain copy of the
    // outline: it shows where the area goes without recording anything and
    // without copying the saved document.
    EditObjectCopy makeEditCopy() const override;

    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // Only into a copy of its document (a clipboard document or a whole
    // copy), never into plan files or undo snapshots.
    bool isWrittenAsRecord() const override;

    // The operations the edit tools apply are recorded, the latest of each
    // kind replacing the one before; the outline stays.
    void move(const Location3& offset) override;
    void moveBy(const Vector2& offset) override;
    void transform(const ::transform& matrix) override;
    void setBox(const pvector& box) override;

    // Replaces the saved document by a full copy of the document.
    void setCopiedDocument(Document& document);
    Document* getSavedDocument() const { return mSavedDocument.get(); }
    // The floor of the plan whose picture holds the area, kept in the area;
    // an area outside pictures keeps the floor it had.
    int16_t getSourceFloor();
    // The floor of the plan the area was drawn over, for an area that
    // belongs to no picture.
    void setSourceFloor(int16_t floor) { mSourceFloor = floor; }

    // A move alone: no copy and no new box.
    bool hasPureMove() const { return mMovePending && !mIsCopy && !mBoxPending; }
    // Carries the recorded operations over to another object: box, then
    // transform, then move; true when one was applied.
    bool applyPendingTo(lobject& object) const;
    // As above; with record, an object with an identity is remembered
    // among the changed objects of the destination plan, to be updated and
    // drawn again when the transfer ends.
    bool applyPendingTo(lobject& object, bool record);

    // --- Carrying the recorded operations over (EditAreaTransfer.cpp) ----------------------
    // An edit of the area ended without being cancelled: what lies inside
    // takes the recorded operations.
    void editEnded(edit& controller) { runTransfer(controller); }
    // The area is about to be deleted: what lies inside it is deleted; the
    // area itself stays with its edit.
    void aboutToBeDeleted(edit& controller);
    // Moves, turns, resizes, copies or deletes what lies inside the area,
    // on its floor or on every floor, then moves the outline itself and
    // clears the recorded operations. Nothing without one.
    void runTransfer(edit& controller);
    bool isDeletingContents() const { return mDeleteContents; }
    plan* getSourcePlan() const { return mSourcePlan; }
    plan* getDestinationPlan() const { return mDestinationPlan; }
    const std::set<std::pair<plan*, uint32_t>>& getChangedObjects() const { return mChangedObjects; }

    bool isCopy() const { return mIsCopy; }
    bool isMovePending() const { return mMovePending; }
    bool isTransformPending() const { return mTransformPending; }
    bool isBoxPending() const { return mBoxPending; }
    const Location3& getPendingMove() const { return mPendingMove; }
    const ::transform& getPendingTransform() const { return mPendingTransform; }
    bool visibleLayersOnly() const { return mVisibleLayersOnly; }
    void setVisibleLayersOnly(bool on) { mVisibleLayersOnly = on; }
    bool allFloors() const { return mAllFloors; }
    void setAllFloors(bool on) { mAllFloors = on; }

    // --- The directions of the walls inside (EditAreaWallAngles.cpp) -----------------------
    // Whether walls inside the area stand off the allowed angles for more
    // than a tenth of the wall length inside: off-angle directions (folded
    // into (-45, 45] degrees, close ones merged by length) go to the angle
    // list, largest share first.
    bool analyzeWallAngles(TovelView& view);
    const std::vector<double>& getAngles() const { return mAngles; }
    const std::vector<double>& getAngleWeights() const { return mAngleWeights; }
    double getOnAngleLength() const { return mOnAngleLength; }
    // The turn, in degrees, that brings the main off-angle direction onto
    // the 7.5-degree step toward zero; 0 without angles.
    double rotationToAllowedStep() const;
    // Puts the first count angles into the empty entries of the plan's eight
    // allowed angles, in order; an entry whose magnitude is below 0.008
    // radians is empty. Answers how many were placed.
    static int32_t addAllowedAngles(std::array<double, 8>& allowed, const std::vector<double>& angles, int32_t count);
    // The answers of the allowed-angles question.
    static constexpr int16_t kAllowedAnglesRotate = 0;
    static constexpr int16_t kAllowedAnglesAdd = 1;
    // Carries out the answer: rotate records a turn about the pivot onto the
    // 7.5-degree step (true: the area changed); add puts the first count
    // angles into the empty allowed angles of the plan defaults ("gen" when
    // there are none) and loads them into the snapping table. Any other
    // answer changes nothing.
    bool applyAllowedAnglesChoice(int16_t choice, int32_t count, const Location2& pivot, genPlanInfo* defaults);

private:
    // One floor of the transfer: floor -1 is the area's own floor into the
    // edit's plan.
    void transferFloor(edit& controller, int32_t floor, Document& saved, Document& destination);
    // The walls of the source plan that the area reaches: split at the
    // outline, their inside pieces moved, copied or deleted.
    void transferWalls(TovelView& view);

    std::unique_ptr<Document> mSavedDocument;
    plan* mSourcePlan = nullptr;
    plan* mDestinationPlan = nullptr;
    double mOnAngleLength = 0.0;
    std::vector<double> mAngles;
    std::vector<double> mAngleWeights;
    bool mVisibleLayersOnly = false;
    bool mIsCopy = false;
    bool mDeleteContents = false;
    bool mBoxPending = false;
    bool mMovePending = false;
    bool mTransformPending = false;
    bool mAllFloors = false;
    bool mWriteEnabled = true;
    int16_t mSourceFloor = -1;
    pvector mPendingBox;
    Location3 mPendingMove;
    ::transform mPendingTransform;
    // The objects the recorded operations reached, by destination plan and
    // identity.
    std::set<std::pair<plan*, uint32_t>> mChangedObjects;
    // The copies a run put into the destination, held until their
    // references are translated: then their arrows answer to them.
    std::vector<lobject*> mCopiesPlaced;
    // Each copied wall the area split: the number its copy was made under,
    // which references to the wall are translated to, and its inside pieces.
    std::vector<std::pair<uint32_t, std::vector<uint32_t>>> mSplitCopies;
};

// The Edit Area tool's end: a new edit of a new area over the window
// rectangle (pixels, from the dragged band), with a saved copy of the
// view's document; null when the view is no floor plan view.
edit* createEditArea(TovelView& view, int32_t left, int32_t top, int32_t right, int32_t bottom);
