#pragma once

#include <wx/string.h>

#include "Core/Array.h"
#include "Hud/LayoutManager.h"

// How the group editor shows a statistic before any value exists: whether it is a number,
// whether colour ranges may be attached, and the sample text standing for its value. Read
// once from the statistic's display-format and value expressions.
struct vnStatSampleClass
{
    bool numeric = true;
    bool colorRangeCapable = true;
    // "99", "$99", "9,999", "Player Name" or a leading part of it, "XYZ".
    wxString sampleValue;
};

// `format` as stored (it is lowered here), `value` as stored (it is not).
vnStatSampleClass vnClassifyStatistic(const wxString& format, const wxString& value);

// The value part: the sample, for a number with decimals above 0 followed by "." and one
// "9" a decimal place.
wxString vnStatSampleValuePart(const vnStatSampleClass& cls, const LayoutManager::group_item_info& record);
// The count part of a number by the times/opportunities mode: " (99/999)", " (99)",
// " (999)", else nothing.
wxString vnStatSampleCountPart(const vnStatSampleClass& cls, const LayoutManager::group_item_info& record);
// Prefix, value part, suffix, count part: the text measured for the item's size.
wxString vnStatSampleText(const vnStatSampleClass& cls, const LayoutManager::group_item_info& record);

// The "Has Position" choices (labels and values) offered for a statistic of these
// categories: "Any", then in and out of position on the streets among "Flop", "Turn",
// "River".
void vnHasPositionChoices(const Array<wxString>& categories, Array<wxString>& labels, Array<int>& values);
