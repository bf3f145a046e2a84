#pragma once
// The materials lists saved with a plan: its open materials-list windows'
// lists, keyed by their names, so that the windows find them again when the
// plan is opened.
#include <map>
#include <memory>
#include <string>

class Document;
class baseIOStream;
class matList;

class MaterialListSettings {
public:
    explicit MaterialListSettings(Document* document = nullptr);
    ~MaterialListSettings();
    MaterialListSettings(const MaterialListSettings&) = delete;
    MaterialListSettings& operator=(const MaterialListSettings&) = delete;

    // Stored form: an int32 count, then each list in name order in the
    // list's own layout (which holds its name). Reading makes each list a
    // report list of the document and files it under its name.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    std::map<std::string, std::unique_ptr<matList>>& getMap() { return mMap; }
    const std::map<std::string, std::unique_ptr<matList>>& getMap() const { return mMap; }
    // The list of a name; null when there is none.
    matList* find(const std::string& name) const;
    Document* getDocument() const { return mDocument; }

private:
    std::map<std::string, std::unique_ptr<matList>> mMap;
    Document* mDocument;
};
