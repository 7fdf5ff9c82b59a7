/*
 * Classifies a statistic by plain substring tests on its two expressions, then composes sample
 * texts from that class and the item's record. The class is computed from the expressions alone,
 * so edits to decimals, percent, prefix or suffix need only the text functions again.
 * vnHasPositionChoices stands apart and fills two parallel arrays for a choice control.
 */
#include "Gui/HudEditor/vnGroupEditorStatSample.h"

vnStatSampleClass vnClassifyStatistic(const wxString& format, const wxString& value)
{
    vnStatSampleClass cls;
    const wxString f = format.Lower();
    const bool money = f.Contains("format_money") || f.Contains("format_currency");
    // A format without these marks can still be a number, but then the value must begin with
    // "_remote(" and mention "decimals" in exactly that case.
    if (f.StartsWith("/%") || f.Contains("format_number") || money)
        cls.numeric = true;
    else
        cls.numeric = value.StartsWith("_remote(") && value.Contains("decimals");

    cls.colorRangeCapable = cls.numeric;
    // Only a "_remote" value has to mention "color_range"; a number with another kind of value
    // keeps the capability.
    if (cls.numeric && value.StartsWith("_remote") && !value.Contains("color_range"))
        cls.colorRangeCapable = false;

    if (cls.numeric)
    {
        cls.sampleValue = "99";
        // Money is tested first, so it wins over the grouped form. The endings include the space
        // before "true": "format_number(x, 0, true, false)" gives "9,999", without that space it
        // gives "99".
        if (money)
            cls.sampleValue = "$" + cls.sampleValue;
        else if (f.StartsWith("format_number") && (f.EndsWith(" true, false)") || f.EndsWith(" true, true)")))
            cls.sampleValue = "9,999";
        return cls;
    }
    const wxString playerName = "Player Name";
    if (f.StartsWith("ignore_formatting") && f.Contains("str_player_name"))
    {
        cls.sampleValue = playerName;
        int trim = f.Find("trim(");
        if (trim != wxNOT_FOUND)
        {
            // The length is what stands between the first comma and the first ")" after "trim(".
            // For "trim(str_player_name, 8)" that is 8, and the sample becomes "Player N".
            wxString inside = f.Mid(static_cast<size_t>(trim) + 5);
            int close = inside.Find(')');
            if (close != wxNOT_FOUND)
                inside = inside.Left(static_cast<size_t>(close));
            long count = 5;
            int comma = inside.Find(',');
            wxString number = comma == wxNOT_FOUND ? wxString() : inside.Mid(static_cast<size_t>(comma) + 1);
            number.Trim(true).Trim(false);
            // A missing, unreadable or negative length falls back to 5, giving "Playe". A length
            // beyond the 11 characters keeps the whole name.
            if (number.empty() || !number.ToLong(&count, 10) || count < 0)
                count = 5;
            cls.sampleValue = playerName.Left(static_cast<size_t>(count));
        }
        return cls;
    }
    cls.sampleValue = "XYZ";
    return cls;
}

wxString vnStatSampleValuePart(const vnStatSampleClass& cls, const LayoutManager::group_item_info& record)
{
    wxString text = cls.sampleValue;
    // "$99" with 2 decimals becomes "$99.99". The test above 0 also keeps a negative count out of
    // the unsigned cast.
    if (cls.numeric && record.decimals > 0)
        text += "." + wxString('9', static_cast<size_t>(record.decimals));
    return text;
}

wxString vnStatSampleCountPart(const vnStatSampleClass& cls, const LayoutManager::group_item_info& record)
{
    if (!cls.numeric)
        return wxString();
    switch (static_cast<int>(record.percent))
    {
    case 1:
        return " (99/999)";
    case 2:
        return " (99)";
    case 3:
        return " (999)";
    default:
        return wxString();
    }
}

wxString vnStatSampleText(const vnStatSampleClass& cls, const LayoutManager::group_item_info& record)
{
    // The count follows the suffix: prefix "V:", suffix "%" and mode 1 around "99" give "V:99%
    // (99/999)".
    return record.prefix + vnStatSampleValuePart(cls, record) + record.suffix + vnStatSampleCountPart(cls, record);
}

void vnHasPositionChoices(const Array<wxString>& categories, Array<wxString>& labels, Array<int>& values)
{
    bool flop = false, turn = false, river = false;
    for (const wxString& category : categories)
    {
        flop = flop || category == "Flop";
        turn = turn || category == "Turn";
        river = river || category == "River";
    }
    labels = Array<wxString>();
    values = Array<int>();
    auto add = [&](const char* label, int value) {
        labels.add(label);
        values.add(value);
    };
    // Each label has a fixed value, so the values can have gaps: with "Turn" alone they are 0, 2
    // and 5. A choice must be mapped through values, not through its index.
    add("Any", 0);
    if (flop)
        add("In Position on Flop", 1);
    if (turn)
        add("In Position on Turn", 2);
    if (river)
        add("In Position on River", 3);
    if (flop)
        add("Out of Position on Flop", 4);
    if (turn)
        add("Out of Position on Turn", 5);
    if (river)
        add("Out of Position on River", 6);
}
