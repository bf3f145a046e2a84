#pragma once
// The settings of the temporary dimensions shown while objects are edited.
// Its settings and their stored form come with the dimension code; until
// then it stores nothing.
class baseIOStream;

class TempDimensionDefaults {
public:
    void read(baseIOStream&) {}
    void write(baseIOStream&) const {}
};
