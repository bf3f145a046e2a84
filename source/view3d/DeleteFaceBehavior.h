#pragma once
// The Delete Surface tool of 3D views: the surface under the pointer is
// highlighted, and the release takes it out of the current view only (the
// view scene keeps the removed faces so that Undo brings them back; the
// model and the plan are not changed). With Alt held only the face under
// the pointer is meant, not its whole surface; with Ctrl held the surface is
// marked rather than removed.
#include <cstdint>
#include <map>
#include <utility>
#include <set>
#include <vector>

#include "cad/Line.h"
#include "edit/CreationBehavior.h"
#include "shell/CommandIds.h"

class DeleteFaceBehavior;
class Face;
class viewScene;

constexpr int32_t kDeleteSurfaceCommand = kCommandDeleteSurface;
constexpr int32_t kDeleteFaceBehaviorCode = 116;
constexpr int32_t kDeleteFaceCursor = 21;
// The mark a Ctrl click leaves in a face's shade byte.
constexpr uint8_t kFaceMarkedShadeBit = 0x80;

// The object the edit framework draws for the tool: no geometry of its own;
// every drawing of it is the highlight of its behaviour's faces.
class FaceProxy : public Line {
public:
    explicit FaceProxy(const DeleteFaceBehavior* behavior) : mBehavior(behavior) {}

    // A copy serves the same behaviour.
    lobject* clone() const override { return new FaceProxy(*this); }
    void draw(drawingContext& context) override { drawObject(context); }
    void drawObject(drawingContext& context) override;
    using Line::drawSelected;
    void drawSelected(drawingContext& context, int16_t) override { drawObject(context); }
    const DeleteFaceBehavior* getBehavior() const { return mBehavior; }

private:
    const DeleteFaceBehavior* mBehavior;
};

class DeleteFaceBehavior : public CreationBehavior {
public:
    // Keeps the selection; the proxy becomes the edit's only object, and the
    // face under the pointer is picked at once.
    explicit DeleteFaceBehavior(edit& owner);
    ~DeleteFaceBehavior() override;

    // The face under the device point and, without Alt, its surface.
    void trackPointer(const Location2& point) override;
    // A right-button press is refused; any other starts the click.
    bool mouseDown(lobject* copy) override;
    bool mouseDrag(lobject*) override { return true; }
    // The release: the surface under the release point leaves the view as
    // one deletion step, or with Ctrl is marked.
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    bool actsOnClick() const override { return true; }
    // The tool owns the whole window from the start: it follows the
    // pointer before any press.
    bool hasSelectedHandle() const override { return true; }
    // The plan is left alone: nothing to count as a change or undo.
    bool changesDocument() const override { return false; }
    void adjustSnapAlgorithms(SnapAlgorithmList& algorithms) override { algorithms.clear(); }

    Face* getPickedFace() const { return mPickedFace; }
    const std::set<Face*>& getSurface() const { return mSurface; }
    // The picked face and its surface in the highlight colour.
    void drawHighlight(drawingContext& context) const;

    // The surface of a face as the view shows it: the face, the faces its
    // object counts to the same surface, and every face reached through
    // shared edges from faces with neighbour links.
    static void collectSurface(const viewScene& scene, Face& face, std::set<Face*>& surface);

private:
    void pickAt(const Location2& devicePoint);

    // Whether a face picked earlier is still where its model held it: a
    // model built again since then (an undo of the plan) has freed it.
    bool isStillHeld(const viewScene& scene, const Face* face) const;

    Face* mPickedFace = nullptr;
    std::set<Face*> mSurface;
    // Where the models held the faces when they were picked.
    std::map<const Face*, std::pair<int16_t, int32_t>> mPlaces;
};
