#pragma once

#include <wx/string.h>

// Secret values inside the text of a settings file (the INI files "Velvane.cfg" and
// "GuiSettings.cfg"), for copies that leave the program: the log's configuration line and
// the support bundle. A setting counts as secret when
// - its key ends in "Password", "Passwd", "Secret", "Token" or "ApiKey" (any case), which
//   covers the PostgreSQL account passwords of the database list,
// - it lies in the [Security] group (the scrambling keys), or
// - its value is kept in the scrambled "^E:" form (the scrambling key travels with the
//   file, so a scrambled value is as readable as a clear one).

// Whether the setting is secret by the rules above; `group` is the group's path as its
// header names it ("Database/Entry1"), empty before the first header.
bool vnxIsSecretSetting(const wxString& group, const wxString& key, const wxString& value);

// The settings text with every non-empty secret value replaced by `replacement` (an
// empty replacement blanks the value). Everything else, comments, blank lines, line ends
// and the spacing around "=", is kept as it is.
wxString vnxHideSecretSettings(const wxString& iniText, const wxString& replacement);
