/*
 * Converts entry names between their readable form and the plain ASCII form an archive stores.
 * Plain ASCII names pass both encoders untouched; others become Base64 text, whole in
 * filenameEncode or behind a readable folder prefix in base64Adjust. filenameDecode goes the other
 * way, for the last component alone.
 */
#include "Backup/BackupNames.h"

#include <wx/base64.h>
#include <wx/strconv.h>

#include "Backup/ZipTools.h"
#include "Core/Buffer.h"
#include "Core/Digests.h"

bool isPlainAscii(const wxString& text)
{
    for (wxUniChar c : text)
        if (c.GetValue() > 127)
            return false;
    return true;
}

wxString filenameEncode(wxString name, bool)
{
    if (isPlainAscii(name))
        return name;
    const wxScopedCharBuffer utf8 = name.utf8_str();
    return wxBase64Encode(utf8.data(), utf8.length());
}

wxString filenameDecode(wxString name)
{
    wxString prefix;
    const int slash = name.Find('/', true);
    if (slash != wxNOT_FOUND)
    {
        prefix = name.Left(static_cast<size_t>(slash) + 1);
        name = name.Mid(static_cast<size_t>(slash) + 1);
    }
    // A character above 127 becomes "_", which is outside the Base64 alphabet, so the strict
    // decode below fails and yields no bytes.
    wxString ascii;
    for (wxUniChar c : name)
        ascii += c.GetValue() > 127 ? wxUniChar('_') : c;
    size_t errorAt = 0;
    const wxMemoryBuffer bytes = wxBase64Decode(ascii, wxBase64DecodeMode_Strict, &errorAt);
    if (bytes.GetDataLen() >= 500)
        return wxString();
    wxString text = wxString::FromUTF8(static_cast<const char*>(bytes.GetData()), bytes.GetDataLen());
    // FromUTF8 gives an empty text for bytes that are not valid UTF-8; they are then read in the
    // current locale's encoding.
    if (text.empty() && bytes.GetDataLen() > 0)
        text = wxString(static_cast<const char*>(bytes.GetData()), *wxConvCurrent, bytes.GetDataLen());
    return prefix + text;
}

namespace
{
// The text before the first occurrence of the part after the last separator.
wxString prefixBefore(const wxString& name, wxUniChar separator)
{
    const int last = name.Find(separator, true);
    if (last == wxNOT_FOUND)
        return wxString();
    const wxString tail = name.Mid(static_cast<size_t>(last) + 1);
    if (tail.empty())
        return wxString();
    const int at = name.Find(tail);
    return at == wxNOT_FOUND ? wxString() : name.Left(static_cast<size_t>(at));
}

// Gives the whole text back when the head does not occur in it.
wxString after(const wxString& text, const wxString& head)
{
    const int at = text.Find(head);
    return at == wxNOT_FOUND ? text : text.Mid(static_cast<size_t>(at) + head.length());
}
} // namespace

wxString base64Adjust(wxString name, bool firstFolder)
{
    if (isPlainAscii(name))
        return name;
    const wxString slashPrefix = prefixBefore(name, '/');
    const wxString backslashPrefix = prefixBefore(name, '\\');
    if (slashPrefix.empty() && backslashPrefix.empty())
        return name;
    wxString head;
    wxString rest;
    // "Optional/Data/é.txt" keeps "Optional/" here and encodes "Data/é.txt"; the other branch
    // keeps "Optional/Data/" and encodes "é.txt" alone.
    if (firstFolder)
    {
        head = name.BeforeFirst('/') + "/";
        rest = after(name, head);
    }
    else
    {
        head = slashPrefix.length() >= backslashPrefix.length() ? slashPrefix : backslashPrefix;
        rest = after(name, head);
        rest.Replace("\\", "/");
    }
    return head + vnxBase64Encode(Buffer(rest));
}

bool backupNameIsSafe(const wxString& name)
{
    return zipEntryNameIsSafe(std::string(name.utf8_str()));
}
