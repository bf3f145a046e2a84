#pragma once
// Wires between electrical items: connections whose ends are attached to
// two items and that keep the switch types of the items they join up to
// date.
#include "document/StepTrace.h"
#include "electrical/ConnectionObject.h"

class Electrical;

class ElectricalConnection : public ConnectionObject {
public:
    static constexpr const char* kClassName = "ElectricalConnection";
    static constexpr int16_t kType = 290;

    ElectricalConnection() = default;
    explicit ElectricalConnection(polyLineS& source) : ConnectionObject(source) {}
    ElectricalConnection(const ElectricalConnection& other) : ConnectionObject(other) {}
    ElectricalConnection& operator=(const ElectricalConnection&) = delete;

    VISITABLE_AS(ElectricalConnection, ConnectionObject)
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }
    lobject* clone() const override { return new ElectricalConnection(*this); }
    int32_t getTypeNameStringId() const override { return 6126; }
    int32_t getTypeNameStringId2() const override { return 6284; }

    // The items the ends are attached to; null for a free end or an item
    // that is gone.
    Electrical* getStartItem() const;
    Electrical* getEndItem() const;

    // Joins the two items with the default curve from the first point to
    // the second (an item's position where no point is given) and brings
    // their switch types up to date. Nothing happens when an end has neither
    // item nor point, or when both ends are the same item.
    void connect(Electrical* start, Electrical* end, const Location2* startPoint, const Location2* endPoint);
    // Attaches one end to the item at the point and moves the end there;
    // null frees the end.
    void attachStart(Electrical* item, const Location2& point);
    void attachEnd(Electrical* item, const Location2& point);
    // Frees both ends and brings the switch types of the items they were
    // attached to up to date.
    void detachEnds();

    // Files 1104 to 1370 stored some wires with their ends' attachments the
    // wrong way round: an attachment that lies at the other end of the wire
    // is put back on its own end.
    void fixReversedEnds();
    void repairAfterRead()
    {
        noteStep("ElectricalConnection::repairAfterRead");
        fixReversedEnds();
    }

private:
    void connectionsChanged();
};
