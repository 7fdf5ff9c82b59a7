#pragma once

#include <vector>

#include <wx/filename.h>
#include <wx/string.h>

#include "Core/TextHelpers.h"
#include "HandHistory/Evaluation/HandEvaluatorBitMask.h"

namespace EvaluatorTestSupport
{
// Card integers of a text such as "Kc Kd Ah".
inline std::vector<int> cards(const char* text)
{
    std::vector<int> out;
    const wxString s(text);
    for (size_t i = 0; i + 1 < s.length(); i += 3)
        out.push_back(wxGetCardIndex(s.Mid(i, 2)));
    return out;
}

// The committed heads-up tables file of the source tree's data folder.
inline wxString headsUpTablesFile()
{
    const wxString path = wxString(VN_SOURCE_DIR) + "/Data/" + HandEvaluatorBitMask::kHeadsUpFileName;
    return wxFileName::FileExists(path) ? path : wxString();
}

// Loads the shipped tables once; false when they cannot be found or read.
inline bool loadHeadsUpTables()
{
    if (HandEvaluatorBitMask::hasHeadsUpTables())
        return true;
    const wxString path = headsUpTablesFile();
    return !path.empty() && HandEvaluatorBitMask::loadHeadsUpTables(path);
}
} // namespace EvaluatorTestSupport
