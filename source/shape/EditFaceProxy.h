#pragma once
// The outline of the first face of a shape as a closed polyline in the
// face surface's own 2D coordinates, so that the polyline machinery can
// answer questions about it (the const proxy) or edit it and have the
// edited outline written back into the shape as a new face (the proxy).
// Each further wire of the face (a hole) is a loop of the same class
// contained in the outer one.
#include <memory>

#include "cad/polyLine.h"

class ShapeObject;
class TopoDS_Face;

class EditFaceProxyConst : public polyLineS2 {
public:
    // The outline of the object's first face; no edges for a shape without
    // faces.
    explicit EditFaceProxyConst(const ShapeObject& object);
    // A copy on the same face: with its edges or without, and when asked
    // (and the source is not itself a hole) with copies of its holes.
    EditFaceProxyConst(const EditFaceProxyConst& source, bool copyHoles, bool copyEdges);
    EditFaceProxyConst& operator=(const EditFaceProxyConst&) = delete;
    ~EditFaceProxyConst() override;

    lobject* clone() const override { return new EditFaceProxyConst(*this, true, true); }
    polyLine* cloneEmpty() const override { return new EditFaceProxyConst(*this, false, false); }

    // The outline stands for a face of a solid: it is not a plan polyline
    // of its own.
    bool isAttached() const override { return false; }
    bool isBox() const override { return false; }
    bool isNotSpline() const override { return false; }
    bool canFill(const edit&) const override { return false; }
    bool allowsCloud() const override { return false; }
    bool isFilled() const override { return true; }

    // The first face the kernel's explorer finds in the object's shape; a
    // null face when it has none.
    static TopoDS_Face getFirstFace(const ShapeObject& object);
    const TopoDS_Face& getFace() const { return *mFace; }

protected:
    // On the object's first face, with no loops yet.
    EditFaceProxyConst(const ShapeObject& object, bool unbuilt);
    // Rebuilds the loops from the face's wires: the first wire is this
    // loop, every later one a contained loop.
    void buildFromFace();
    // Copies the source's holes after this loop; nothing for a source that
    // is itself a hole.
    void copyContainedLoops(const EditFaceProxyConst& source);

private:
    std::unique_ptr<TopoDS_Face> mFace;
};

class EditFaceProxy : public EditFaceProxyConst {
public:
    explicit EditFaceProxy(ShapeObject& owner);
    EditFaceProxy(const EditFaceProxy& source, bool copyHoles, bool copyEdges);
    // The outer loop writes the outline, holes included, back into its
    // owner as the face on the first face's surface. A failure is reported,
    // never thrown, and leaves the owner's shape as it was.
    ~EditFaceProxy() override;

    lobject* clone() const override { return new EditFaceProxy(*this, true, true); }
    polyLine* cloneEmpty() const override { return new EditFaceProxy(*this, false, false); }

    ShapeObject* getOwnerShape() const { return mOwner; }
    // What the destructor does: false when the face could not be built.
    // Holes write nothing (true).
    bool writeBack();

private:
    // Marks every contained loop as a hole, which never writes back (a hole
    // is unlinked from its outer loop before it is destroyed).
    void markHoles();

    ShapeObject* mOwner;
    bool mIsOuter = true;
};
