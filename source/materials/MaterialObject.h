#pragma once
// The part of a plan object that holds copies of the object's surface
// materials while it travels without a document (library items, copied
// objects, objects moving between documents). Each copy's number is the part
// of the object it colours; the list holds at most one copy per part.
#include <cstdint>
#include <memory>
#include <vector>

class MaterialImageCollector;
class baseIOStream;
class genPlanInfo;
class lobject;
class matDesc;

class MaterialObject {
public:
    MaterialObject();
    MaterialObject(const MaterialObject& other);
    MaterialObject& operator=(const MaterialObject& other);
    virtual ~MaterialObject();

    // The plan object that carries this part.
    virtual lobject* getOwnerObject();

    // An int32 count, then each material in its own stored form.
    virtual void readMaterials(baseIOStream& stream);
    virtual void writeMaterials(baseIOStream& stream) const;

    // Turns the copies into numbers of the plan defaults' table and empties
    // the list.
    virtual void registerMaterials(genPlanInfo& defaults);
    // The same, then for every material child with a list of its own.
    void registerMaterialsDeep(genPlanInfo& defaults);
    // Copies the materials the owner uses from the plan defaults' table.
    virtual void captureMaterials(const genPlanInfo& defaults);
    // Copies material number into the list as the part's material: a number
    // without bit 15 copies that table entry (when there is one); "no change"
    // (0x8003) does nothing; any other number with bit 15 removes the part's
    // entry.
    void captureMaterial(const genPlanInfo& defaults, int32_t part, int16_t number);
    // Recording for a trip to another document: for each part of the owner
    // the copy its number stands for in the plan information joins the list
    // (captureMaterial). Without information the owner's own plan's is taken,
    // else its document's; with none at all nothing is recorded.
    virtual void recordMaterials(const genPlanInfo* info);
    // Forgets what was recorded: the list ends empty.
    virtual void dropRecordedMaterials();
    // Stores a number for a part of the owner; owners give it a body.
    virtual void setMaterialNumber(int32_t part, int16_t number);
    virtual void clearMaterials();

    bool hasSameMaterials(const MaterialObject& other) const;
    // Position of the entry of the part; -1 when none.
    int32_t findMaterialIndex(int32_t part) const;
    // The entry at a position; null outside the list.
    matDesc* getPartMaterial(int32_t position) const;
    int32_t getMaterialListSize() const { return static_cast<int32_t>(mMaterials.size()); }
    bool hasNoMaterials() const { return mMaterials.empty(); }
    // The entry of the material's part takes its values; without one, a copy
    // is appended.
    void setPartMaterial(const matDesc& material);
    void removePartMaterial(int32_t part);

    // Adds the image files of the list's materials.
    virtual void collectImages(MaterialImageCollector& collector, int32_t extra) const;

    // Number values of material references.
    static constexpr int16_t kUseDefault = static_cast<int16_t>(0x8000);
    static constexpr int16_t kNoMaterialShown = static_cast<int16_t>(0x8001);
    static constexpr int16_t kNoChange = static_cast<int16_t>(0x8003);

private:
    std::vector<std::unique_ptr<matDesc>> mMaterials;
};
