#pragma once
// An interactive behaviour of an edit controller: one way of editing (moving
// a handle, drawing a line ...). This holds what the snap pass asks of the
// behaviour that owns the current gesture.
#include <memory>
#include <optional>

#include "edit/SnapQuery.h"
#include "foundation/Location2.h"
#include "foundation/Location3.h"

class Surface;
class TovelView;
class lobject;

class EditBehavior {
public:
    EditBehavior() = default;
    virtual ~EditBehavior() = default;
    EditBehavior(const EditBehavior&) = delete;
    EditBehavior& operator=(const EditBehavior&) = delete;

    // A behaviour with a selected handle owns the gesture; behaviours without
    // handles (creation, commands) answer true.
    virtual bool hasSelectedHandle() const { return mSelectedHandle != -1; }
    // Whether the behaviour's work ended with the gesture.
    virtual bool isFinished() const { return true; }
    void selectHandle(int index) { mSelectedHandle = index; }

    // --- Snapping -----------------------------------------------------------------
    // True when the behaviour places its points itself: the window builds no
    // snap algorithms for it.
    virtual bool snapsItself() const { return false; }
    // Adds its own algorithms to the window's list, or reorders it.
    virtual void adjustSnapAlgorithms(SnapAlgorithmList& algorithms);
    // Adjusts a query after the window set it up.
    virtual void configureSnapQuery(SnapQuery& query);
    // Adds the positions to snap besides the cursor (the corners of a
    // dragged object, say).
    virtual void collectSnapCandidates(SnapQuery& query);
    // Its own snap for the query; false when the window computes the snap.
    virtual bool provideSnap(const SnapQuery& query, SnapSettings& result);
    // The object being edited, or null.
    virtual lobject* getEditObject() const { return nullptr; }
    // The surface the behaviour edits on, or null for the view's default one.
    virtual std::shared_ptr<const Surface> getEditSurface() const { return mEditSurface; }
    void setEditSurface(std::shared_ptr<const Surface> surface) { mEditSurface = std::move(surface); }
    // The model point under a device point on the edit surface: along the
    // view ray through it; nothing when the ray misses the surface.
    virtual std::optional<Location3> projectMousePoint(TovelView& view, const Location2& devicePoint,
                                                       const std::shared_ptr<const Surface>& surface) const;

private:
    int mSelectedHandle = -1;
    std::shared_ptr<const Surface> mEditSurface;
};

// The device point's view ray met with the surface, as a model point.
std::optional<Location3> projectDevicePoint(TovelView& view, const Location2& devicePoint, const Surface& surface);
