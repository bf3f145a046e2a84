#pragma once
// The layer-set settings of a document: among them the name given to each of
// the twelve kinds of layer set.
#include <array>
#include <cstdint>
#include <string>

class baseIOStream;

class LayerSettings {
public:
    static constexpr int kKindCount = 12;

    explicit LayerSettings(bool isLayout = false) : mIsLayout(isLayout) {}

    // Stored form: an int32 count, then that many counted strings (the names
    // of kinds 1, 2, ...); names beyond the twelve kinds are dropped.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    // The name of kind 1 to 12; "" for any other kind.
    const std::string& getSetName(int kind) const;
    void setSetName(int kind, const std::string& name);
    bool isLayout() const { return mIsLayout; }

    bool operator==(const LayerSettings& other) const { return mNames == other.mNames; }

private:
    std::array<std::string, kKindCount> mNames;
    bool mIsLayout;
};
