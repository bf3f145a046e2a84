#pragma once
// The materials-list settings of a document: a map from a column or
// category number to its setting.
#include <cstdint>
#include <map>

class Document;
class baseIOStream;

class MaterialListSettings {
public:
    explicit MaterialListSettings(Document* document = nullptr) : mDocument(document) {}

    // Stored form: an int32 count, then per entry the int32 key and the
    // int32 value, in key order.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    std::map<int32_t, int32_t>& getMap() { return mMap; }
    const std::map<int32_t, int32_t>& getMap() const { return mMap; }
    Document* getDocument() const { return mDocument; }

private:
    std::map<int32_t, int32_t> mMap;
    Document* mDocument;
};
