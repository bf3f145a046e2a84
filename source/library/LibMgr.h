#pragma once
// The user's library as the program adds to it during a run: elements placed
// under named top folders of the user library ("-My Materials" for
// materials). The library databases are not kept here.
#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class lobject;

// A library element built over a library object (a material, an image, a
// plant ...), with the name it shows in the library, its kind, keywords,
// copyright and the units it was made in.
class libObjectElement {
public:
    // The 128-bit product set an element carries (stored, read and copied
    // unchanged).
    using ProductSet = std::bitset<128>;

    libObjectElement(std::shared_ptr<lobject> object, bool isNew);

    const std::string& getName() const { return mName; }
    void setName(const std::string& name) { mName = name; }
    const std::shared_ptr<lobject>& getObject() const { return mObject; }
    bool isNew() const { return mNew; }
    // The index of the element's category among the library's category
    // names (8 materials, 10 backdrops); -1 until one is set.
    int32_t getCategory() const { return mCategory; }
    void setCategory(int32_t category) { mCategory = category; }
    // The library kind (0-24, -1 none): the category index.
    int32_t getKind() const { return mCategory; }
    void setKind(int32_t kind) { mCategory = kind; }

    void setObject(std::shared_ptr<lobject> object) { mObject = std::move(object); }

    bool isMetric() const { return mMetric; }
    void setMetric(bool metric) { mMetric = metric; }

    // The element's keywords: those of the object's library data when the
    // object has such data, else the element's own.
    std::set<std::string> getKeywordSet() const;
    const std::set<std::string>& getKeywords() const { return mKeywords; }
    void setKeywords(const std::set<std::string>& keywords) { mKeywords = keywords; }
    // The style numbers of the object's library data (none without).
    std::set<int> getStyles() const;
    bool hasLibraryData() const;

    const std::string& getCopyright() const { return mCopyright; }
    void setCopyright(const std::string& copyright) { mCopyright = copyright; }

    const ProductSet& getProductSet() const { return mProductSet; }
    void setProductSet(const ProductSet& set) { mProductSet = set; }
    // The set as 128 characters '0' and '1', highest bit first.
    std::string getProductSetText() const { return mProductSet.to_string(); }

    // The manufacturer id of the object, -1 without object or manufacturer.
    int32_t getManufacturerId() const;

private:
    std::shared_ptr<lobject> mObject;
    std::string mName;
    std::string mCopyright;
    std::set<std::string> mKeywords;
    ProductSet mProductSet;
    int32_t mCategory = -1;
    bool mMetric = false;
    bool mNew = false;
};

class LibMgr {
public:
    static LibMgr& getInstance();

    // Adds the element under the user library's top folder of that name,
    // making the folder when the user library has none of the name.
    void addToUserFolder(std::shared_ptr<libObjectElement> element, const std::string& folderName);
    // The elements of a top folder of the user library, in the order added;
    // none for a folder that does not exist.
    std::vector<std::shared_ptr<libObjectElement>> getUserFolder(const std::string& folderName) const;
    std::vector<std::string> getUserFolderNames() const;

private:
    LibMgr() = default;
    std::vector<std::string> mFolderOrder;
    std::map<std::string, std::vector<std::shared_ptr<libObjectElement>>> mUserFolders;
};
