#pragma once
// The device ID of a DeckLink input: what the engine and the view layer call the input by. It comes
// from the card's own stable identifiers, so it survives restarts and re-plugging; its top four bits
// are always clear, which keeps DeckLink IDs apart from the tagged IDs of the other device kinds.
//
// Pure functions and one reading of the card's attributes; any thread.

#include <QMDeckLinkSDK/DeckLinkInterfaces.h>
#include <cstdint>

// Only the low 60 bits of a DeckLink ID are used.
inline constexpr std::int64_t kQMDeckLinkDeviceIDMask = 0x0FFFFFFFFFFFFFFF;

// A vendor identifier as a device ID: its low 60 bits, with 0 made 1 (0 means "no identifier").
std::int64_t QMRuntimeDeckLinkIDFromVendor(std::int64_t vendorID);

// The device ID of a card: its persistent ID when that reads (even when it is 0), else its
// topological ID, through QMRuntimeDeckLinkIDFromVendor. 0 without a card, without profile
// attributes, or when neither ID can be read. The card is borrowed.
std::int64_t QMDeckLinkDeviceIDOf(IDeckLink* deckLink);
