#pragma once

#include <wx/string.h>

#include "Core/Array.h"

// Statistic names of the other tracker's HUD exports turned into this program's names.
// Three ways are tried in order: the conversion table of "StatConversion.dat" (exactly),
// the rules for its "QM." statistics (checked against the catalogue), and the table again
// ignoring case; a name none of them maps comes back unchanged.
//
// The table file: lines between CR and LF, fields between tabs (empty ones skipped); a
// line of exactly three fields maps its second and third field to its first, the target,
// in which "|" stands for the tab before a position suffix ("VPIP|POS:[BTN]").
class Hm2StatConversion
{
public:
    // The table of the file; empty when the file is missing.
    explicit Hm2StatConversion(const wxString& path);

    // `category` is the profile's statistics section, the only one the QM rules try.
    wxString convert(const wxString& category, const wxString& name) const;

private:
    Array<wxString> m_sources;
    Array<wxString> m_targets;
};

// Converts with the table of the data folder's "StatConversion.dat", read once per process.
wxString convertHm2Stat(const wxString& category, const wxString& name);
