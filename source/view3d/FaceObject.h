#pragma once
// The face set of a plan object with a body: the faces it built into its
// floor's 3D model (owned by the model, not by the object), whether they are
// current, and the OpenGL display lists compiled from them.
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

class Face;
class FaceObject;
class Render3DWindow;
class lobject;
class viewScene;

// One compiled display list of a face set, for one render window and key.
// The record outlives its holder when a render window still holds it.
struct DisplayList {
    Render3DWindow* window = nullptr;
    FaceObject* holder = nullptr;
    int32_t key = 0;
    // The OpenGL list name; 0 before one is generated.
    uint32_t name = 0;
    uint8_t valid = 0;

    // Marks the list for recompiling.
    void invalidate() { valid = 0; }
};

class FaceObject {
public:
    FaceObject() = default;
    // A copied object never shares faces.
    FaceObject(const FaceObject&) {}
    FaceObject& operator=(const FaceObject&) { return *this; }
    virtual ~FaceObject();

    // The plan object that carries this part.
    virtual lobject* getObject() = 0;
    // Another object builds these faces (openings: their wall).
    virtual bool facesBuiltElsewhere() { return false; }
    virtual void setFacesValid(bool valid) = 0;
    // False keeps the faces out of the model's clean-up lists.
    virtual bool contributesFaces() { return true; }
    virtual bool isFaceShownIn(const Face& face, const viewScene& scene);
    // Adds the faces that form one surface with the given face.
    virtual void collectRelatedFaces(const Face& face, std::set<Face*>& related);

    const std::set<Face*>& getFaces() const { return mFaces; }
    bool areFacesValid() const { return mFacesValid != 0; }
    // Which model's build made the current faces (its face-set number):
    // faces marked current are current only in that model.
    uint64_t getFacesModel() const { return mFacesModel; }
    void setFacesModel(uint64_t model) { mFacesModel = model; }

    // Membership: only Face::setOwner calls these.
    void addFace(Face* face);
    void removeFace(Face* face);
    // Detaches every face (they stay in their model), empties the set and
    // marks the faces invalid.
    void clearFaces();
    void invalidateDisplayLists();
    // The record for the pair, made (invalid, no name) when there is none.
    std::shared_ptr<DisplayList> getDisplayList(Render3DWindow* window, int32_t key);
    void dropDisplayList(DisplayList* list);
    const std::vector<std::shared_ptr<DisplayList>>& getDisplayLists() const { return mDisplayLists; }
    // Has the floor's model drop the drawing data cached for its views.
    void invalidatePlanCache();

protected:
    void storeFacesValid(bool valid) { mFacesValid = valid ? 1 : 0; }

private:
    // Users that need a stable order sort by the faces' list indices.
    std::set<Face*> mFaces;
    uint8_t mFacesValid = 0;
    uint64_t mFacesModel = 0;
    std::vector<std::shared_ptr<DisplayList>> mDisplayLists;
};
