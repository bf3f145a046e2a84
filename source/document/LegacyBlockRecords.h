#pragma once
// The architectural blocks among the object records of the oldest designs,
// one record file per floor.

#include <cstdint>
#include <memory>

class cabinet;
class pictIO;
class plan;

// The record type of an architectural block.
constexpr int16_t kLegacyArchitecturalBlockRecord = 16;

// A cabinet read from a record joins the floor's cabinets at the slot it
// names, or at the first free one when another cabinet holds that slot or
// it names none, so that no cabinet is lost or overwritten.
void joinLegacyCabinetSlot(plan& floor, cabinet& read);

// An architectural block from its record at the file's version, with its
// members, joined to the floor's cabinets at its stored slot (the first free
// one when another cabinet holds it or it names none). A block whose record
// could not be read whole joins no list: its sequence number is
// cabinet::kUnplacedRecord and the caller owns it.
std::unique_ptr<cabinet> readLegacyArchitecturalBlock(pictIO& file, plan& floor);
