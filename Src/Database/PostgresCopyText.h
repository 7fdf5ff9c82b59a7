#pragma once

// The text form of COPY FROM STDIN for values that come from outside input (hand texts,
// hand numbers, names): the one escape that every COPY column of the program goes
// through. Backslash, tab, line feed and carriage return are written as "\\", "\t", "\n"
// and "\r" (unescaped, each would end the field or the row, or be refused by the server);
// a NUL, which no text value of the server can hold, is left out. Every other character,
// control characters included, goes as it is and comes back from the server unchanged.

#include <cstddef>

#include <wx/string.h>

namespace PostgresCopyText
{
// Appends the `length` characters at `text` to `out` in COPY form.
void append(wxString& out, const wchar_t* text, size_t length);
// The COPY form of a whole text.
wxString escape(const wxString& text);
}
