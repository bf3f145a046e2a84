#pragma once
// The common face of everything that can carry arrowheads at its ends: lines,
// arcs, polylines, text callouts and dimensions. The arrow page of the object
// dialogs and the drawing code use it without knowing the object's class.
// Getters that take a plan answer that plan's defaults where the object has
// no settings of its own.
#include <cstdint>

#include "foundation/rgbColor.h"

class ArrowRecord;
class Location2;
class RelativeReference;
class basePlan;

class ArrowInterface {
public:
    virtual ~ArrowInterface() = default;

    virtual bool canHaveArrows() const = 0;
    // While "Include Arrow" is on, the arrow page enables its "Default"
    // choices for objects that answer true.
    virtual bool offersArrowDefaults() const = 0;
    virtual bool reservedArrowQueryA() const = 0;
    virtual bool hasArrows() const = 0;
    virtual void setHasArrows(bool on, const basePlan* plan) = 0;
    virtual int16_t getArrowKind(const basePlan* plan) const = 0;
    virtual void setArrowKind(int16_t kind) = 0;
    virtual int16_t getDefaultArrowKind(const basePlan* plan) const = 0;
    virtual byLayerColor getArrowColor(const basePlan* plan) const = 0;
    virtual void setArrowColor(const byLayerColor& colour) = 0;
    virtual byLayerColor getDefaultArrowColor(const basePlan* plan) const = 0;
    virtual int16_t getArrowSize(const basePlan* plan) const = 0;
    virtual int16_t getMaxArrowSize() const = 0;
    virtual void setArrowSize(int16_t size) = 0;
    virtual int16_t getDefaultArrowSize(const basePlan* plan) const = 0;
    virtual bool reservedArrowQueryB() const = 0;
    virtual int16_t getArrowStyleValue() const = 0;
    virtual void setArrowStyleValue(int16_t value) = 0;
    virtual int16_t getDefaultArrowStyleValue() const = 0;
    virtual bool allowsArrowBothEnds() const = 0;
    virtual bool isArrowBothEndsFixed() const = 0;
    virtual bool getArrowBothEnds() const = 0;
    virtual void setArrowBothEnds(bool on) = 0;
    virtual bool reservedArrowQueryC() const = 0;
    virtual bool reservedArrowQueryD() const = 0;
    virtual void reservedArrowCommand(int32_t value) = 0;
    virtual bool offersArrowFlag() const = 0;
    virtual bool getArrowFlag() const = 0;
    virtual void setArrowFlag(bool on) = 0;
    virtual const RelativeReference& getEndAttachment() const = 0;
    virtual void setEndAttachment(const RelativeReference& reference) = 0;
    virtual Location2 getArrowEndPoint() const = 0;
    virtual const RelativeReference& getStartAttachment() const = 0;
    virtual void setStartAttachment(const RelativeReference& reference) = 0;
    virtual Location2 getArrowStartPoint() const = 0;
};

// What lines and the polylines made of them answer alike: the plan defaults
// of a new arrow line, any size up to the largest, no arrow style value,
// both ends free to choose, the arrow flag offered, the reserved queries
// false.
class LineArrowInterface : public ArrowInterface {
public:
    bool offersArrowDefaults() const override { return true; }
    bool reservedArrowQueryA() const override { return false; }
    int16_t getDefaultArrowKind(const basePlan* plan) const override;
    byLayerColor getDefaultArrowColor(const basePlan* plan) const override;
    int16_t getMaxArrowSize() const override { return 32767; }
    int16_t getDefaultArrowSize(const basePlan* plan) const override;
    bool reservedArrowQueryB() const override { return false; }
    int16_t getArrowStyleValue() const override { return -1; }
    void setArrowStyleValue(int16_t) override {}
    int16_t getDefaultArrowStyleValue() const override { return -1; }
    bool allowsArrowBothEnds() const override { return true; }
    bool isArrowBothEndsFixed() const override { return false; }
    bool reservedArrowQueryC() const override { return false; }
    bool reservedArrowQueryD() const override { return false; }
    void reservedArrowCommand(int32_t) override {}
    bool offersArrowFlag() const override { return true; }

protected:
    // The arrow record a new arrow line would get from the plan.
    static void fillFromDefaults(ArrowRecord& record, const basePlan* plan);
};

// The arrow of an object that keeps its settings in an arrow record of its
// own while it has arrows (lines, arcs and texts): the getters answer the
// record, or the plan's defaults and references to nothing without one; the
// setters change the record and do nothing without one.
class RecordArrowInterface : public LineArrowInterface {
public:
    // On: a record from the plan's arrow defaults unless there is one; off:
    // the record goes.
    void setHasArrows(bool on, const basePlan* plan) override;
    int16_t getArrowKind(const basePlan* plan) const override;
    // Only the low byte is kept.
    void setArrowKind(int16_t kind) override;
    byLayerColor getArrowColor(const basePlan* plan) const override;
    void setArrowColor(const byLayerColor& colour) override;
    int16_t getArrowSize(const basePlan* plan) const override;
    void setArrowSize(int16_t size) override;
    bool getArrowFlag() const override;
    void setArrowFlag(bool on) override;
    const RelativeReference& getEndAttachment() const override;
    // The reference is copied without its owner.
    void setEndAttachment(const RelativeReference& reference) override;
    const RelativeReference& getStartAttachment() const override;
    void setStartAttachment(const RelativeReference& reference) override;

protected:
    // The object's own arrow record, null while it has none.
    virtual ArrowRecord* ownArrowRecord() const = 0;
    // Makes the record (with its built-in settings) when there is none.
    virtual void makeOwnArrowRecord() = 0;
    virtual void dropOwnArrowRecord() = 0;
};
