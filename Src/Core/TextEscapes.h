#pragma once

#include <wx/string.h>

// Escapes that make a text safe for one destination, and the decoders of the program's
// XML-style escape. None keeps state; each returns a new text.

// For a value between the quotes of an escape-string literal (E'...'): each apostrophe
// becomes \' and each backslash \\.
wxString vnxSqlSafe(const wxString& text);

// For a search text placed in a LIKE pattern inside an escape-string literal
// (... LIKE E'%<text>%'): the text matches literally. "%" becomes \\% and "_" becomes \\_
// (the literal turns the two backslashes into the LIKE escape character), an apostrophe
// becomes '' and a backslash \\\\ (one literal backslash in the pattern).
wxString vnxSqlLikeSafe(const wxString& text);

// vnxSqlSafe, then every "%" doubled: for SQL texts that are then used as a format string.
wxString vnxFormatSafe(const wxString& text);

// Every "&" doubled, so that a static label shows it instead of taking it for the mark of
// a keyboard accelerator.
wxString vnSafeStaticText(const wxString& text);

// The escape that carries user and hand texts (player names, actions, notes) through the
// normalised hand text and the notes export and import.
class Xml
{
public:
    // "%" -> "%25", "&" -> "&amp;", '"' -> "&quot;", "'" -> "&apos;", "<" -> "&lt;",
    // ">" -> "&gt;".
    static wxString encode(const wxString& text);
    // decodePercent, then decodeAmpersand: decode(encode(t)) == t for every text.
    static wxString decode(const wxString& text);
    // "&quot;", "&apos;", "&lt;", "&gt;", then "&amp;" last ("&amp;lt;" gives "&lt;").
    static wxString decodeAmpersand(const wxString& text);
    // "%" and the two characters after it, read as a hexadecimal character code, become
    // that character ("%C3%A9" gives U+00C3 U+00A9: codes, not UTF-8 bytes). A decoded
    // character is never decoded again. A sequence without a code (not hexadecimal, or
    // holding a sign, a point or a comma) stays as it is.
    static wxString decodePercent(const wxString& text);
    // The same for the "=XX" escapes of quoted-printable mail bodies.
    static wxString decodeEqual(const wxString& text);
};
