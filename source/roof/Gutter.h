#pragma once
// Gutters: an extruded profile run along the eaves of a roof. A gutter is a
// molding polyline of its own kind; the roof defaults keep one as the
// template whose profile every built gutter copies.
#include <cstdint>
#include <vector>

#include "cad/ExtrusionPolyLine.h"

class basePlan;
class matRecord;
class moldingObject;
class picture;
class roofParms;

class Gutter : public ExtrusionPolyLine {
public:
    static constexpr const char* kClassName = "Gutter";
    static constexpr int16_t kType = 269;
    static constexpr uint8_t kGutterKind = 9;
    static constexpr int32_t kNameId = 6209;
    static constexpr int32_t kSecondNameId = 6269;
    static constexpr int32_t kTypeLayer = -54;
    // The material the default profile takes.
    static constexpr int16_t kDefaultProfileMaterial = -24;
    // The roof defaults' material part whose number the template gutter of
    // an old file takes.
    static constexpr int32_t kRoofMaterialPart = 9;

    // An empty gutter with the default profile.
    Gutter();
    // A copy with the source's profiles; with withHoles its loops come along
    // as gutters.
    Gutter(const Gutter& other, bool withHoles, bool withEdges = true);
    Gutter(const Gutter& other) : Gutter(other, true) {}
    // A gutter along the path, with the default profile.
    Gutter(const polyLineS2& path, bool withHoles);
    Gutter& operator=(const Gutter& other);

    VISITABLE_AS(Gutter, ExtrusionPolyLine)
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }
    int32_t getTypeNameStringId() const override { return kNameId; }
    int32_t getTypeNameStringId2() const override { return kSecondNameId; }
    void getTypeLayerId(LayerID& id) const override { id = LayerID(kTypeLayer); }
    // A copy without loops.
    lobject* clone() const override;
    polyLine* cloneEmpty() const override;
    // The copy an edit works on keeps the loops.
    EditObjectCopy makeEditCopy() const override;

    // The molding polyline's record; files from before gutters stored their
    // profiles get the default profile at the head of the list.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    // The default cross-section: a gutter molding over the open profile
    // (0, 0), (0, -3), (3, -3), (4, 0) in units, named "Default Gutter".
    static moldingObject* makeDefaultProfile();
    // Every profile takes the roof defaults' gutter material, when they set
    // one.
    void applyRoofMaterial(const roofParms& defaults);

    // The gutter takes the profiles of the roof defaults' template gutter
    // (copies), keeping its own path: gutters of files from before gutters
    // kept their own settings.
    void takeRoofDefaults(const roofParms& defaults);
    // The profile at the index, then, in a document with roof defaults, the
    // template gutter's profile at the same index.
    bool takeMoldingAt(int32_t index, std::vector<lobject*>& list) override;
    // Placed in a plan, the gutter asks for the document's fascia and
    // gutters to be built again and every view to be redrawn.
    void registerWithDocument(basePlan* plan, bool skip) override;
    // The materials list row of each profile: the gutter item (41) of the
    // roof section (9), in place of the molding rows.
    static constexpr int32_t kListItem = 41;
    static constexpr int32_t kListSection = 9;
    int32_t setMaterialRowKind(matRecord& row, const moldingObject& molding) override;
    // The 3D faces of a gutter are of a kind of their own.
    static constexpr int32_t kFaceKind = 91;
    int32_t getMoldingFaceKind() const override { return kFaceKind; }

    // Files from before gutters were objects of their own kept them as
    // closed polylines of the gutter kind: each becomes a gutter in its slot
    // of the picture, with its edges, loops and height. Newer files are left
    // as they are. Answers the gutters made.
    static int32_t convertLegacyGutters(picture& objects, int32_t version);

protected:
    polyLineS* copyAsLoop() const override;

private:
    void addDefaultProfileFirst();
    void copyLoopsAsGutters(const polyLineS& source);
};
