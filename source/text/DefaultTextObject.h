#pragma once
// The text defaults of a sheet: one 32-bit value and the layer new text goes
// on. Their stored form is that layer alone.
#include <cstdint>

#include "model/LayerID.h"
#include "model/lobject.h"

class DefaultTextObject : public lobject {
public:
    DefaultTextObject() = default;
    DefaultTextObject(const DefaultTextObject& other) : lobject(other), mValue(other.mValue), mLayer(other.mLayer) {}
    DefaultTextObject& operator=(const DefaultTextObject& other)
    {
        mValue = other.mValue;
        mLayer = other.mLayer;
        return *this;
    }
    ~DefaultTextObject() override = default;

    // The layer, in the width of the stream's version; a record cut short
    // throws and keeps the layer there was.
    baseIOStream& read(baseIOStream& stream) override
    {
        LayerID layer;
        layer.read(stream);
        mLayer = layer;
        return stream;
    }
    baseIOStream& write(baseIOStream& stream) override
    {
        mLayer.write(stream);
        return stream;
    }

    int32_t getValue() const { return mValue; }
    void setValue(int32_t value) { mValue = value; }

    void getLayerId(LayerID& id) const override { id = mLayer; }
    void setLayerId(LayerID id) override { mLayer = id; }

private:
    int32_t mValue = 0;
    LayerID mLayer = kTypeDefaultLayer;
};
