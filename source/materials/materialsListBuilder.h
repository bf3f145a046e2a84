#pragma once
// The builder of a materials list: made with the column settings of the
// preferences while a materials list starts; the list window owns it
// afterwards. Only its ownership is in place so far.
class materialsListBuilder {
public:
    materialsListBuilder() = default;
    virtual ~materialsListBuilder() = default;
    materialsListBuilder(const materialsListBuilder&) = delete;
    materialsListBuilder& operator=(const materialsListBuilder&) = delete;
};
