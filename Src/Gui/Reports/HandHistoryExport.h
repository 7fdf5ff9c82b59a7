#pragma once

#include <wx/string.h>

#include "Core/Array.h"

struct vnHandSelection;

// The pieces of the hand lists' hand-history export that need no window: reading the
// stored texts, the per-site file names and the Open Hand History documents.
namespace HandHistoryExport
{
// One stored history text per hand of the selection, in its order (empty when the hand
// is not in the active database), and a parallel list of tournament ids: the hand's
// tournament for a found tournament hand, -1 for a found cash hand, 0 when not found.
// False with `error` (the connection's error text, or the lookup's) when no connection
// was obtained or a lookup failed; then both lists are empty.
bool historiesAndTids(const vnHandSelection& hands, Array<wxString>& texts, Array<int>& tids, wxString& error);

// The chosen path with its extension replaced by "{1}." and the extension ("{1}" alone
// when it has none): "{1}" is where the site part of each file name goes.
wxString fileTemplate(const wxString& path);

// The template's file for a site: "_" and the site's abbreviation (or its id when no
// site interface knows it) in place of "{1}", or nothing when the export holds one site.
wxString fileName(const wxString& fileTemplate, int siteId, bool singleSite);

// The hand's Open Hand History document, made by parsing its stored text; false when no
// site's parser reads the text into a complete hand.
bool standardized(const wxString& text, wxString& document);

// The option bits of the documents the export writes.
constexpr unsigned int kOhhOptions = 0x8000003E;
} // namespace HandHistoryExport
