/*
 * Walks the text once, copying each run of ordinary characters with a single append and writing an
 * escape between runs, with escape as the whole-string wrapper around append.
 */
#include "Database/PostgresCopyText.h"

void PostgresCopyText::append(wxString& out, const wchar_t* text, size_t length)
{
    // Runs of plain characters are appended whole: every line of every hand comes here.
    size_t plain = 0;
    for (size_t i = 0; i < length; ++i)
    {
        const wchar_t c = text[i];
        const wchar_t* escaped = nullptr;
        switch (c)
        {
        case L'\\':
            escaped = L"\\\\";
            break;
        case L'\t':
            escaped = L"\\t";
            break;
        case L'\n':
            escaped = L"\\n";
            break;
        case L'\r':
            escaped = L"\\r";
            break;
        case L'\0':
            escaped = L"";
            break;
        default:
            continue;
        }
        if (i > plain)
            out.append(text + plain, i - plain);
        out.append(escaped);
        // The next run starts after the escaped character: in "ab", tab, "c" the tab at i = 2
        // writes "ab" and its escape, and plain = 3 leaves "c".
        plain = i + 1;
    }
    if (length > plain)
        out.append(text + plain, length - plain);
}

wxString PostgresCopyText::escape(const wxString& text)
{
    wxString out;
    out.reserve(text.length() + 8);
    append(out, text.wc_str(), text.length());
    return out;
}
