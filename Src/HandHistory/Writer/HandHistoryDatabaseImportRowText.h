#pragma once

// The COPY text that the hand rows are printed into: each value followed by a tab,
// integers in decimal, amounts with a fixed number of decimals and a point whatever the
// process locale, flags as "t" or "f", NULL as "\N". Internal to the import writer's
// row builders.

#include <charconv>
#include <cmath>
#include <string>

#include <wx/string.h>

namespace ImportRowText
{
class Row
{
public:
    explicit Row(size_t reserve) { m_text.reserve(reserve); }

    void integer(long long value)
    {
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
        widen(buffer, result.ptr);
        m_text += L'\t';
    }
    void amount(double value, int decimals = 2)
    {
        // As "%.*f" prints it; a value that is not finite (which no numeric column takes)
        // or too large for the buffer as zero.
        if (!std::isfinite(value))
            value = 0;
        char buffer[400];
        auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, decimals);
        if (result.ec != std::errc())
            result = std::to_chars(buffer, buffer + sizeof(buffer), 0.0, std::chars_format::fixed, decimals);
        widen(buffer, result.ptr);
        m_text += L'\t';
    }
    void flag(bool value)
    {
        m_text += value ? L't' : L'f';
        m_text += L'\t';
    }
    void letter(char value)
    {
        m_text += static_cast<wchar_t>(value);
        m_text += L'\t';
    }
    void null() { m_text += L"\\N\t"; }
    // A text already in COPY form (escaped where it comes from outside input).
    void text(const wxString& value)
    {
        m_text += value.ToStdWstring();
        m_text += L'\t';
    }
    void literal(const wchar_t* value)
    {
        m_text += value;
        m_text += L'\t';
    }

    // The columns with the tab after the last one (a part that another part follows).
    wxString part() const { return wxString(m_text); }
    // The columns as one line: the last tab becomes the line feed.
    wxString line() const
    {
        std::wstring text = m_text;
        if (!text.empty() && text.back() == L'\t')
            text.back() = L'\n';
        else
            text += L'\n';
        return wxString(text);
    }

private:
    // Digits, signs and points only.
    void widen(const char* begin, const char* end)
    {
        for (const char* c = begin; c != end; ++c)
            m_text += static_cast<wchar_t>(*c);
    }

    // Wide like the toolkit's own strings, so that no row is converted on the way.
    std::wstring m_text;
};
}
