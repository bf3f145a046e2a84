#pragma once
// A fill pattern loaded from a pattern file. Its data and stored form come
// with the fill pattern code; until then it stores nothing.
#include <cstdint>
#include <string>

#include "model/lobject.h"

class filePattern : public lobject {
public:
    baseIOStream& read(baseIOStream& stream) override { return stream; }
    baseIOStream& write(baseIOStream& stream) override { return stream; }
    lobject* clone() const override { return new filePattern(*this); }

    int32_t getIndex() const { return mIndex; }
    void setIndex(int32_t index) { mIndex = index; }
    const std::string& getName() const { return mName; }
    void setName(const std::string& name) { mName = name; }

private:
    int32_t mIndex = -1;
    std::string mName;
};
