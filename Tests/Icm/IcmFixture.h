#pragma once

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Core/TextHelpers.h"
#include "Icm/ICMEval.h"

namespace IcmTest
{
inline Array<wxString> texts(std::initializer_list<const char*> items)
{
    Array<wxString> list;
    for (const char* item : items)
        list.add(item);
    return list;
}

// The bits of a hand's two cards in a 64-bit mask.
inline uint64_t handMask(const wxString& hand)
{
    return (uint64_t{1} << wxGetCardIndex(hand.Mid(0, 2))) | (uint64_t{1} << wxGetCardIndex(hand.Mid(2, 2)));
}

inline std::vector<uint64_t> comboMasks(const wxString& desc)
{
    std::vector<uint64_t> masks;
    for (const wxString& hand : ICMEval::getCardCombosFromDesc(desc))
        masks.push_back(handMask(hand));
    return masks;
}

// The shipped tables of descriptions, loaded once.
inline bool loadShippedTables()
{
    if (ICMEval::tablesLoaded())
        return true;
    return ICMEval::loadTables(wxString(VN_SOURCE_DIR) + "/Data/" + ICMEval::kTableFileName);
}
} // namespace IcmTest
