#pragma once

#include <cstdint>

#include <wx/colour.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Hud/LayoutManager.h"

// Named colour-range presets, kept for all profiles in "ColorRanges.cfg" of the user's
// configuration folder: one preset a line, the name's UTF-8 bytes in Base64, a tab, the
// Base64 of the ranges text ("%.4f\t%.4f\t%08x\n" a range), a line feed.
struct color_range_preset
{
    wxString name;
    Array<LayoutManager::cond_fmt> ranges;
};

// A colour as alpha x 2^24 + red x 2^16 + green x 2^8 + blue; 0 for an unset colour.
uint32_t vnColorRangeValue(const wxColour& colour);
// The colour of such a value (its low 32 bits).
wxColour vnColorRangeColour(uint32_t value);
// The list's signed decimal form ("%d"): opaque colours are negative.
int32_t vnColorRangeSigned(const wxColour& colour);
// Reads the signed form by its low 32 bits, so negative numbers round-trip; an empty or
// unreadable text gives an unset colour.
wxColour vnColorRangeFromSigned(const wxString& text);

// The presets of a file's text; bad content never stops the reading (empty lines and
// fields are skipped, a ranges line of other than three fields is skipped, a bound that
// is no number reads as 0, a colour that is no hexadecimal number as opaque white).
Array<color_range_preset> vnParseColorRangePresets(const wxString& fileText);
// The file's text for the presets, in order.
wxString vnFormatColorRangePresets(const Array<color_range_preset>& presets);

// The presets file's path in the user's configuration folder.
wxString vnColorRangePresetsPath();
// A missing file reads as no presets.
Array<color_range_preset> vnLoadColorRangePresets(const wxString& path);
// Writes the whole file through a temporary file beside it that is renamed over it, so a
// failed write leaves the previous file as it was; false on failure.
bool vnSaveColorRangePresets(const wxString& path, const Array<color_range_preset>& presets);

// The position of the first preset of that name, or -1.
int vnFindColorRangePreset(const Array<color_range_preset>& presets, const wxString& name);
// Replaces a preset of that name (the first) or adds one: the name moves to the end.
void vnPutColorRangePreset(Array<color_range_preset>& presets, const wxString& name,
                           const Array<LayoutManager::cond_fmt>& ranges);
// Removes the first preset of that name; its former position, -1 when there was none.
// In the preset box, whose entry 0 is "<Reset>", that position is the entry to choose
// next: the preset before the removed one, or "<Reset>".
int vnRemoveColorRangePreset(Array<color_range_preset>& presets, const wxString& name);
// A copy of the ranges that shares nothing with them.
Array<LayoutManager::cond_fmt> vnCopyColorRanges(const Array<LayoutManager::cond_fmt>& ranges);

class wxWindow;
// Writes the presets file; when that fails an error box names the file and false is
// answered. The caller's presets stay as they are, so nothing is lost for this session.
bool vnStoreColorRangePresets(wxWindow* parent, const wxString& path, const Array<color_range_preset>& presets);
