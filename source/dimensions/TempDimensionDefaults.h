#pragma once
// The settings of the temporary dimensions shown while objects are edited:
// whether they are shown. Their stored form comes with the dimension code;
// until then they store nothing and start shown.
class baseIOStream;

class TempDimensionDefaults {
public:
    void read(baseIOStream&) {}
    void write(baseIOStream&) const {}

    bool isShown() const { return mShown; }
    void setShown(bool on) { mShown = on; }

private:
    bool mShown = true;
};
