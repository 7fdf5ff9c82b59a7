/*
 * Reads and writes a text file of named colour-range lists and packs colours into 32-bit numbers
 * for it. Loading turns the file's text into an array of presets, line by line; saving formats
 * that whole array and writes it at once, so a caller edits the array and stores it afterwards.
 * Presets are looked up by name in array order, which is also their order in the file.
 */
#include "Gui/HudEditor/vnColorRangePresets.h"

#include <wx/tokenzr.h>

#include "Core/Buffer.h"
#include "Core/Digests.h"
#include "Core/MessageBox.h"
#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"

uint32_t vnColorRangeValue(const wxColour& colour)
{
    // An unset colour and transparent black both give 0, so reading 0 back yields transparent
    // black.
    if (!colour.IsOk())
        return 0;
    // Widening each channel first matters: an alpha of 255 shifted by 24 as an int would overflow.
    // Opaque red becomes 0xffff0000.
    return (static_cast<uint32_t>(colour.Alpha()) << 24) | (static_cast<uint32_t>(colour.Red()) << 16) |
           (static_cast<uint32_t>(colour.Green()) << 8) | static_cast<uint32_t>(colour.Blue());
}

wxColour vnColorRangeColour(uint32_t value)
{
    return wxColour(static_cast<unsigned char>((value >> 16) & 0xff), static_cast<unsigned char>((value >> 8) & 0xff),
                    static_cast<unsigned char>(value & 0xff), static_cast<unsigned char>((value >> 24) & 0xff));
}

int32_t vnColorRangeSigned(const wxColour& colour)
{
    return static_cast<int32_t>(vnColorRangeValue(colour));
}

wxColour vnColorRangeFromSigned(const wxString& text)
{
    wxString trimmed = text;
    trimmed.Trim(true).Trim(false);
    if (trimmed.empty())
        return wxColour();
    long long value = 0;
    if (!trimmed.ToLongLong(&value))
        return wxColour();
    // Opaque white is stored as -1; its low 32 bits are 0xffffffff, which gives opaque white
    // again.
    return vnColorRangeColour(static_cast<uint32_t>(static_cast<unsigned long long>(value) & 0xffffffffULL));
}

Array<color_range_preset> vnParseColorRangePresets(const wxString& fileText)
{
    Array<color_range_preset> presets;
    wxStringTokenizer lines(fileText, "\n", wxTOKEN_STRTOK);
    while (lines.HasMoreTokens())
    {
        wxString line = lines.GetNextToken();
        // A line ended by CR LF reads as one ended by LF (the decoder drops the CR too).
        line.Replace("\r", wxString());
        wxStringTokenizer fields(line, "\t", wxTOKEN_STRTOK);
        if (!fields.HasMoreTokens())
            continue;
        color_range_preset preset;
        preset.name = vnxBase64Decode(fields.GetNextToken()).toString();
        // A line with a name alone still yields a preset, with no ranges.
        wxString rangesText;
        if (fields.HasMoreTokens())
            rangesText = vnxBase64Decode(fields.GetNextToken()).toString();
        wxStringTokenizer rangeLines(rangesText, "\n", wxTOKEN_STRTOK);
        while (rangeLines.HasMoreTokens())
        {
            wxString rangeLine = rangeLines.GetNextToken();
            wxArrayString parts = wxStringTokenize(rangeLine, "\t", wxTOKEN_STRTOK);
            if (parts.size() != 3)
                continue;
            LayoutManager::cond_fmt range;
            range.min = wxGetAsDouble(parts[0], 0);
            range.max = wxGetAsDouble(parts[1], 0);
            range.color = vnColorRangeColour(wxGetAsUInt(parts[2], 16, 0xffffffffU));
            preset.ranges.add(range);
        }
        presets.add(preset);
    }
    return presets;
}

wxString vnFormatColorRangePresets(const Array<color_range_preset>& presets)
{
    wxString text;
    for (const color_range_preset& preset : presets)
    {
        wxString ranges;
        // FromCDouble writes a decimal point in any locale, so the file does not depend on the
        // user's settings. A bound keeps four decimals: 33.33336 becomes 33.3334.
        for (const LayoutManager::cond_fmt& range : preset.ranges)
            ranges += wxString::FromCDouble(range.min, 4) + "\t" + wxString::FromCDouble(range.max, 4) + "\t" +
                      wxString::Format("%08x", vnColorRangeValue(range.color)) + "\n";
        // In Base64 a tab or line feed inside the name or the ranges cannot be taken for a
        // separator.
        text += vnxBase64Encode(Buffer(preset.name)) + "\t" + vnxBase64Encode(Buffer(ranges)) + "\n";
    }
    return text;
}

wxString vnColorRangePresetsPath()
{
    return Options::getConfigDirectory() + "/ColorRanges.cfg";
}

Array<color_range_preset> vnLoadColorRangePresets(const wxString& path)
{
    return vnParseColorRangePresets(wxReadFile(path));
}

bool vnSaveColorRangePresets(const wxString& path, const Array<color_range_preset>& presets)
{
    return wxWriteFile(path, vnFormatColorRangePresets(presets));
}

int vnFindColorRangePreset(const Array<color_range_preset>& presets, const wxString& name)
{
    // The match is exact, including case.
    for (int i = 0; i < presets.getCount(); ++i)
        if (presets[i].name == name)
            return i;
    return -1;
}

Array<LayoutManager::cond_fmt> vnCopyColorRanges(const Array<LayoutManager::cond_fmt>& ranges)
{
    Array<LayoutManager::cond_fmt> copy;
    for (const LayoutManager::cond_fmt& range : ranges)
        copy.add(range);
    return copy;
}

void vnPutColorRangePreset(Array<color_range_preset>& presets, const wxString& name,
                           const Array<LayoutManager::cond_fmt>& ranges)
{
    // The old entry is removed before the arguments are copied, so name and ranges must not refer
    // into presets.
    int found = vnFindColorRangePreset(presets, name);
    if (found >= 0)
        presets.removeAt(found);
    color_range_preset preset;
    preset.name = name;
    preset.ranges = vnCopyColorRanges(ranges);
    presets.add(preset);
}

int vnRemoveColorRangePreset(Array<color_range_preset>& presets, const wxString& name)
{
    // With presets A, B and C, removing B returns 1; in a box whose entry 0 is the reset entry,
    // entry 1 is then A.
    int found = vnFindColorRangePreset(presets, name);
    if (found >= 0)
        presets.removeAt(found);
    return found;
}

bool vnStoreColorRangePresets(wxWindow* parent, const wxString& path, const Array<color_range_preset>& presets)
{
    if (vnSaveColorRangePresets(path, presets))
        return true;
    wxMessageBoxVN3("The color range presets could not be saved to the file \"" + path +
                        "\". They are kept until the program ends.",
                    "Error", wxOK | wxICON_ERROR, parent, false, 0, 0, "&OK", "&Cancel", "&Yes", "&No");
    return false;
}
