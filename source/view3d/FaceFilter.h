#pragma once
// The face filter of a 3D view, for the two places that ask it: the scene's
// own answer for a single face (viewScene::acceptsFace), which looks up
// what it needs of the scene as it goes, and the collection, which asks it
// of every face of the models and looks the scene up once for the call.
// Both run the one body below, so that they cannot drift apart.
#include <array>
#include <cstdint>

#include "view3d/Face.h"
#include "view3d/FaceObject.h"
#include "view3d/viewScene.h"

class TovelView;

// Which of the filter's per-kind rules rules a face kind.
enum class FaceKindRule : uint8_t {
    None,
    SmallFace,
    PlatformSlab,
    Platform,
    AllFloorsOnly,
    NotInFloorOverviews,
    Framing,
};

namespace faceFilter {

constexpr uint32_t kRuledKinds = 128;

constexpr FaceKindRule ruleOfKind(uint32_t kind)
{
    switch (kind) {
    case 40:
    case 45:
    case 85:
    case 86:
    case 105:
        return FaceKindRule::SmallFace;
    case 66:
        return FaceKindRule::PlatformSlab;
    case 75:
        return FaceKindRule::Platform;
    case 70:
    case 71:
    case 72:
    case 73:
    case 83:
    case 91:
        return FaceKindRule::AllFloorsOnly;
    case 76:
    case 78:
    case 79:
    case 80:
        return FaceKindRule::NotInFloorOverviews;
    case 93:
    case 94:
    case 95:
    case 96:
    case 97:
    case 98:
    case 109:
    case 112:
        return FaceKindRule::Framing;
    default:
        return FaceKindRule::None;
    }
}

// The rules by kind as a table: the collection looks one up for every face.
constexpr std::array<FaceKindRule, kRuledKinds> kRules = [] {
    std::array<FaceKindRule, kRuledKinds> rules{};
    for (uint32_t kind = 0; kind < kRuledKinds; ++kind) {
        rules[kind] = ruleOfKind(kind);
    }
    return rules;
}();

} // namespace faceFilter

inline FaceKindRule faceKindRule(uint32_t kind)
{
    return kind < faceFilter::kRuledKinds ? faceFilter::kRules[kind] : FaceKindRule::None;
}

// What the filter asks of the scene rather than of the face, answered once:
// for a collection, whose faces all meet the same scene and view.
class HeldFaceFilterAnswers {
public:
    HeldFaceFilterAnswers(const viewScene& scene, TovelView* view);
    // The flag byte that marks faces for the other kind of view.
    int otherViewTypeFlag() const { return mOtherViewTypeFlag; }
    bool showsSpecialPenLayer() const { return mSpecialPenLayer; }
    bool showsFirstFloorLayer() const { return mFirstFloorLayer; }
    // An off-screen view, or a scene of its own model, takes every face
    // that the face's own marks let through.
    bool takesEveryFace() const { return mEveryFace; }

private:
    int mOtherViewTypeFlag;
    bool mSpecialPenLayer;
    bool mFirstFloorLayer;
    bool mEveryFace;
};

namespace faceFilter {

// Whether the source face of a piece or view copy lets it through; source
// becomes that face's object number.
bool acceptsPieceSource(const viewScene& scene, const Face& piece, int32_t& source);
// Whether the layer of the face's plan object is shown (a face without one
// is).
bool showsOwnerLayer(const viewScene& scene, const Face& face);

} // namespace faceFilter

// Whether the view keeps the face (keepSmallFaces for the OpenGL side);
// answers tells what the scene shows.
template <class Answers>
inline bool acceptsFaceWith(viewScene& scene, const Answers& answers, TovelView* view, Face& face,
                            bool keepSmallFaces)
{
    if (face.hasFlag(Face::kDeletedInView) || face.hasFlag(answers.otherViewTypeFlag())) {
        return false;
    }
    FaceObject* owner = face.getOwner();
    if (owner != nullptr && !owner->isFaceShownIn(face, scene)) {
        return false;
    }
    if (face.hasFlag(Face::kSpecialPen) && !answers.showsSpecialPenLayer()) {
        return false;
    }
    int32_t source = face.mObjectNumber;
    // A piece or copy stands for the face it was made from.
    if (viewScene::isPieceOrCopy(face) && !faceFilter::acceptsPieceSource(scene, face, source)) {
        return false;
    }
    if (answers.takesEveryFace()) {
        return true;
    }
    if (face.mFloor == 0 && !answers.showsFirstFloorLayer()) {
        return false;
    }
    if (owner != nullptr && !faceFilter::showsOwnerLayer(scene, face)) {
        return false;
    }
    return faceKindRule(face.mKind) == FaceKindRule::None ||
           scene.acceptsFaceKind(face, source, view, keepSmallFaces);
}
