#pragma once
// A wall type of a document: a named, ordered build-up of wall layers. Only
// its name is in place so far; its layers come with the wall types' own code.
#include <string>

class WallType {
public:
    WallType() = default;
    explicit WallType(std::string name) : mName(std::move(name)) {}

    const std::string& getName() const { return mName; }
    void setName(const std::string& name) { mName = name; }

private:
    std::string mName;
};
