#pragma once
// The user's library as the program adds to it during a run: elements placed
// under named top folders of the user library ("-My Materials" for
// materials). The library databases are not kept here.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class lobject;

// A library element built over a library object (here a material), with the
// name it shows in the library.
class libObjectElement {
public:
    libObjectElement(std::shared_ptr<lobject> object, bool isNew);

    const std::string& getName() const { return mName; }
    void setName(const std::string& name) { mName = name; }
    const std::shared_ptr<lobject>& getObject() const { return mObject; }
    bool isNew() const { return mNew; }
    // The index of the element's category among the library's category
    // names (8 materials, 10 backdrops); -1 until one is set.
    int32_t getCategory() const { return mCategory; }
    void setCategory(int32_t category) { mCategory = category; }

private:
    std::shared_ptr<lobject> mObject;
    std::string mName;
    int32_t mCategory = -1;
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
