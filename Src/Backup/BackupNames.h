#pragma once

#include <wx/string.h>

// Entry names inside a backup archive stay plain ASCII: a file whose name within its
// archive folder holds other characters is stored under the Base64 text of that name's
// UTF-8 bytes. These turn a name as the table of contents lists it into the forms the
// archive may hold it under, and back.

// The name unchanged when it is plain ASCII, else the Base64 text of all its UTF-8 bytes.
wxString filenameEncode(wxString name, bool warn);

// The name with its last component decoded from Base64: the folder prefix alone when that
// component is not Base64, an empty text when it decodes to 500 bytes or more.
wxString filenameDecode(wxString name);

// The stored form of a TOC name: unchanged when plain ASCII; else a folder prefix and the
// Base64 text of the rest. With `firstFolder` the prefix is the first folder alone
// ("Optional/"), otherwise everything up to the last separator.
wxString base64Adjust(wxString name, bool firstFolder);

bool isPlainAscii(const wxString& text);

// True when the name stays inside the folder it is restored or unpacked to: not empty,
// not absolute, no drive letter and no ".." component.
bool backupNameIsSafe(const wxString& name);
