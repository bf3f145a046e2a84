#pragma once
// The material painter of 3D views: a click picks the face under the
// pointer, finds the object and the material part the face shows, and either
// changes that part (component mode) or, through the chosen scope, replaces
// the face's material on every part that shows it. With blending on, a plain
// colour painted over a textured material makes a material that keeps the
// texture and takes the colour. The eyedropper takes up the material under
// the pointer as the painter's.
#include <cstdint>
#include <memory>
#include <string>

#include "edit/AbstractPaintBehavior.h"

class Document;
class Face;
class TovelView;
class lobject;
class matDesc;
class plan;

// Paints faces of a document's 3D models; one per activation of the painter,
// which asks the wall-type question at most once.
class FacePainter {
public:
    FacePainter(Document& document, std::shared_ptr<matDesc> paint);

    // Faces the painter and the eyedropper can pick: pictures (kinds 90 and
    // 113), faces taken out of the view and faces without a material never
    // count.
    static bool isPickable(const Face& face);
    // A material without a texture that is not the default-material marker.
    static bool isBlendable(const std::shared_ptr<matDesc>& material);

    // Paints the face; true when it took the paint.
    bool paintFace(Face& face);
    // The paint for a face: with blending, a textured face's material tinted
    // with the paint's colour (a new material of the table), else the paint.
    std::shared_ptr<matDesc> blendMaterial(const Face& face);
    // Asked once: whether walls may take a new wall type.
    bool askWallTypeChange();
    // The face's material name; empty when its number names none.
    static std::string materialNameOf(const Document& document, const Face& face);

private:
    bool canPaintFace(const Face& face) const;
    bool paintComponentFace(lobject& object, int32_t roomNumber, Face& face, int16_t newNumber, plan* floorPlan);

    Document& mDocument;
    std::shared_ptr<matDesc> mPaint;
    // 2 until asked, then 1 for Yes and 0 for No.
    int32_t mWallTypeAnswer = 2;
};

class MaterialPainterBehavior : public AbstractPaintBehavior {
public:
    static constexpr int32_t kBehaviorCode = 88;

    explicit MaterialPainterBehavior(edit& owner);

    std::string describePaintSource() const override;
    std::string describePaintTarget(const Location2& point) const override;
    int32_t getCursorId() const override;
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;

    // The material of the edit's object (the painter's material); none
    // when the edit holds another object.
    std::shared_ptr<matDesc> getPaintingMaterial() const;

private:
    std::unique_ptr<FacePainter> mPainter;
};

class MaterialPickerBehavior : public CreationBehavior {
public:
    static constexpr int32_t kBehaviorCode = 214;

    explicit MaterialPickerBehavior(edit& owner);
    ~MaterialPickerBehavior() override;

    // The base's handle test; the status bar names the material under the
    // pointer.
    bool tryHandles(int x, int y) override;
    int32_t getCursorId() const override { return 40; }
    bool hasCustomCursor() const override { return true; }
    bool actsOnClick() const override { return true; }
    bool changesDocument() const override { return false; }
    bool mouseDrag(lobject*) override { return true; }
    void adjustSnapAlgorithms(SnapAlgorithmList& algorithms) override { algorithms.clear(); }
    // Takes up the material under the click as the painter's and starts the
    // painter; never a change of the plan.
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
};

// The face of the view's 3D scene under a device point that the painter can
// pick; null outside 3D views.
Face* pickPaintableFace(TovelView& view, const Location2& devicePoint);
