#pragma once
// Library elements over plan objects, and the user's own top folders of the
// import library ("-My Materials" for materials) that the program adds to.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "library/libElement.h"

class baseSymbol;
class sym3DDxf;

// A library element built over a library object (a material, an image, a
// plant ...): the item of the library tree that holds one plan object.
class libObjectElement : public libElement {
public:
    static constexpr int16_t kTypeCode = 257;

    // Holds the object as given (the caller hands over a copy of its own).
    libObjectElement(std::shared_ptr<lobject> object, bool isNew);
    libObjectElement(const libObjectElement& other);
    // The library copy of a plan object: a clone moved so that its insert
    // point lies at the origin, updated and with its materials from its owner.
    static std::shared_ptr<libObjectElement> makeLibraryCopy(const lobject& object);

    int16_t which() const override { return kTypeCode; }
    lobject* clone() const override { return new libObjectElement(*this); }
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    bool setName(const std::string& name) override;

    const std::shared_ptr<lobject>& getObject() const { return mObject; }
    // Keeps a copy of the object, its materials from its owner; the caller
    // keeps its own. A null object changes nothing.
    void setObject(const lobject* object);
    bool isNew() const { return mNew; }
    // The index of the element's category among the library's category
    // names (8 materials, 10 backdrops): its kind; -1 until one is set.
    int32_t getCategory() const { return getKind(); }
    void setCategory(int32_t category) { setKind(category); }

    // The element's keywords: those of the object's library data when the
    // object has such data, else the element's own.
    std::set<std::string> getKeywordSet() const;
    // The style numbers of the object's library data (none without).
    std::set<int> getStyles() const;
    bool hasLibraryData() const;
    // The manufacturer id of the object, -1 without object or manufacturer.
    int32_t getManufacturerId() const;

    // --- Choosing the element in the browser -------------------------------------
    // Queues the command for the element's object on the front plan window
    // (Select Objects where the object is not placed in that view); false
    // without a plan window.
    bool activate() override;
    // The object's faces pictured from the front left and above.
    bool drawWindowPreview(LibraryRender& renderer, TovelView& front, int32_t width, int32_t height, double orbit,
                           double tilt, double zoom) override;
    // A copy of the element's object, its sizes converted from the element's
    // unit system to the plan's, moved to the point and added to the
    // view's plan (the floor plan of a 3D view); null without a plan. An
    // element without an object throws the null-pointer error.
    lobject* createInstance(TovelView& view, const Location2& point) override;

    // --- Keywords, type and the calls passed on to the object ---------------------
    // Adds the keywords to the element's own and, when the object has library
    // data, to the data's; answers the element's keywords.
    std::set<std::string> addKeywords(const std::set<std::string>& keywords);
    // The element's keywords become those of getKeywordSet.
    void copyKeywordsFromObject();
    // The object's type code; -1, with a failed check, without an object.
    int16_t getObjectType() const;
    // One group of copies of the objects (for no document, detached from
    // their plans), its insert point at the origin.
    static std::shared_ptr<libObjectElement> makeLibraryGroup(const std::vector<const lobject*>& objects);
    void reloadImage() override;
    // A writable item opens when its object is one the library edits: a
    // material, a line style, an image or plant image, a molding.
    bool canOpenFromLibrary() const override;
    // The element's copyright, given also to the object's library data.
    void setCopyright(const std::string& copyright) override;
    // The element takes the copyright of the object's library data, when
    // the object has such data.
    void refreshCopyright() override;
    void setManufacturerRef(int32_t manufacturerId) override;
    void setSizeIndex(int16_t index) override;
    privilegedObject* getPrivilegedObject() override;
    // Tells the object that it is a library element's (after loading).
    void bindObject();
    // The object and the blocks of the symbol data give up their identity
    // in the document they came from.
    void detachFromDocument();
    // The symbol data made again from the object's symbols: copies of their
    // blocks and meshes, each symbol taking the indices of its own and the
    // library mark. None is kept when the object has no symbol part.
    void rebuildSymbolData();
    // Adds a copy of the mesh to the symbol data (an equal mesh there
    // serves), the symbol taking its index and the library mark.
    void buildSymbolData(const sym3DDxf* mesh, baseSymbol& symbol);

private:
    // The symbol joins the element: the library mark, and for the element's
    // own symbol the element's block and mesh; it leaves its document.
    void linkSymbolToElement(baseSymbol& symbol);

    std::shared_ptr<lobject> mObject;
    bool mNew = false;
};

class LibMgr {
public:
    static LibMgr& getInstance();

    // Stores the element in the import library, filed under the top folder of
    // that name (made when missing), so that it is there in later runs; a
    // failure is reported and answers false.
    bool addToUserFolder(std::shared_ptr<libObjectElement> element, const std::string& folderName);
    // The stored elements of a top folder of the import library, in the
    // folder's order; none for a folder that does not exist.
    std::vector<std::shared_ptr<libObjectElement>> getUserFolder(const std::string& folderName) const;

private:
    LibMgr() = default;
};
