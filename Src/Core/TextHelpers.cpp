#include "Core/TextHelpers.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include <wx/arrstr.h>
#include <wx/fontenc.h>
#include <wx/strconv.h>

// clang-format off
const int32_t g_cardIndexRanks[88] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   // 0..15
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   // 16..31
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   // 32..47
    0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0,   // 48..63: "2" to "9"
    0, 13, 0, 0, 0, 0, 0, 0, 0, 0, 10, 12, 0, 0, 0, 0, // 64..79: "A", "J", "K"
    0, 11, 0, 0, 9, 0, 0, 0,                          // 80..87: "Q", "T"
};

const int32_t g_cardIndexSuits[124] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   // 0..15
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   // 16..31
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   // 32..47
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   // 48..63
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   // 64..79
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   // 80..95
    0, 0, 0, 0, 13, 0, 0, 0, 26, 0, 0, 0, 0, 0, 0, 0, // 96..111: "c" (0), "d", "h"
    0, 0, 0, 39, 0, 0, 0, 0, 0, 0, 0, 0,              // 112..123: "s"
};
// clang-format on

namespace
{
inline int rankValue(wchar_t c)
{
    const uint32_t u = static_cast<uint32_t>(c);
    return u < 88 ? g_cardIndexRanks[u] : 0;
}

// The suit's offset, or -1 for a character that is no suit ("c" has offset 0, so the
// table alone cannot tell it from an unknown character).
inline int suitOffset(wchar_t c)
{
    switch (c)
    {
    case L'c':
    case L'd':
    case L'h':
    case L's':
        return g_cardIndexSuits[static_cast<uint32_t>(c)];
    default:
        return -1;
    }
}

inline const unsigned char* bytes(const void* data)
{
    return static_cast<const unsigned char*>(data);
}

wxString convert(const void* data, size_t size, const wxMBConv& conv)
{
    if (size == 0)
        return wxString();
    return wxString(static_cast<const char*>(data), conv, size);
}
}

bool vnxIsValidCard(const wxString& text)
{
    const size_t n = text.length();
    if (n == 0 || n % 2 != 0)
        return false;
    for (size_t i = 0; i < n; i += 2)
        if (rankValue(text[i]) == 0 || suitOffset(text[i + 1]) < 0)
            return false;
    return true;
}

int wxGetCardIndex(const wxString& text)
{
    if (text.length() != 2)
        return 0;
    return wxGetCardIndexFast(text[0], text[1]);
}

int wxGetCardIndexFast(wchar_t rank, wchar_t suit)
{
    const int r = rankValue(rank);
    const int s = suitOffset(suit);
    if (r == 0 || s < 0)
        return 0;
    return s + r;
}

int vnxFindMatching(const wxString& text, int position, char open, char close)
{
    const int length = static_cast<int>(text.length());
    if (position < 0 || position >= length)
        return -1;

    const wxUniChar start = text[static_cast<size_t>(position)];
    wxUniChar wanted;
    int step;
    if (start == wxUniChar(open))
    {
        wanted = wxUniChar(close);
        step = 1;
    }
    else if (start == wxUniChar(close))
    {
        wanted = wxUniChar(open);
        step = -1;
    }
    else
        return -1;

    int depth = 1;
    for (int i = position + step; i >= 0 && i < length; i += step)
    {
        const wxUniChar c = text[static_cast<size_t>(i)];
        if (c == wanted)
        {
            if (depth == 1)
                return i;
            --depth;
        }
        else if (c == start)
            ++depth;
    }
    return -1;
}

wxString vnxEquityFormat(double equity)
{
    const double e = std::fabs(equity);
    const bool oneDecimal = (e > 0.000001 && e < 0.005) || (e > 0.995 && e < 0.999999);
    return wxString::Format(oneDecimal ? "%.1f%%" : "%.0f%%", e * 100.0);
}

int vnxGetTableCount(int players, int seatsPerTable)
{
    if (players == 0 || seatsPerTable == 0)
        return 0;
    // 64 bits: INT_MIN / -1 does not fit in an int.
    const int64_t p = players;
    const int64_t s = seatsPerTable;
    if (p % s != 0)
        return 0;
    switch (p / s)
    {
    case 1:
    case 2:
    case 3:
    case 5:
    case 7:
    case 10:
    case 15:
    case 20:
    case 40:
        return static_cast<int>(p / s);
    default:
        return 0;
    }
}

StandardizedVersion::StandardizedVersion(const wxString& text)
{
    const wxArrayString parts = wxSplit(text, '.', '\\');
    if (parts.size() != 3)
        return;
    int32_t* numbers[3] = {&m_major, &m_minor, &m_patch};
    for (size_t i = 0; i < 3; ++i)
    {
        if (!parts[i].IsNumber())
            continue;
        // Decimal, as atoi reads it, but held to the 32-bit range instead of overflowing.
        const long long value = std::strtoll(parts[i].mb_str(wxConvLibc).data(), nullptr, 10);
        *numbers[i] = static_cast<int32_t>(value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : value);
    }
}

int64_t StandardizedVersion::weight() const
{
    // Each product is taken in 32 bits (wrapping), the sum in 64.
    const int32_t a = static_cast<int32_t>(static_cast<uint32_t>(m_major) * 65536u);
    const int32_t b = static_cast<int32_t>(static_cast<uint32_t>(m_minor) * 256u);
    return static_cast<int64_t>(a) + b + m_patch;
}

bool StandardizedVersion::operator>(const wxString& text) const
{
    return weight() > StandardizedVersion(text).weight();
}

bool StandardizedVersion::operator<(const wxString& text) const
{
    return weight() < StandardizedVersion(text).weight();
}

bool Unicode::hasUTF8Bom(const void* data, size_t size)
{
    const unsigned char* b = bytes(data);
    return size >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF;
}

bool Unicode::isUTF8(const void* data, size_t size)
{
    if (size == 0 || hasUTF8Bom(data, size))
        return true;
    const unsigned char* b = bytes(data);
    size_t i = 0;
    while (i < size && b[i] < 0x80)
        ++i;
    if (i == size)
        return true;

    const unsigned char lead = b[i];
    if (lead < 0xC2 || lead > 0xF4)
        return false;
    const size_t following = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    // A sequence cut off by the end of the input is not well-formed.
    if (size - i - 1 < following)
        return false;
    for (size_t k = 1; k <= following; ++k)
    {
        const unsigned char c = b[i + k];
        if (c < 0x80 || c > 0xBF)
            return false;
    }
    if (lead == 0xE0 && b[i + 1] < 0xA0)
        return false;
    return true;
}

bool Unicode::isUTF16le(const void* data, size_t size)
{
    if (size < 2)
        return false;
    const unsigned char* b = bytes(data);
    if (b[0] == 0xFF && b[1] == 0xFE)
        return true;
    if (size % 2 != 0)
        return false;
    return b[1] == 0;
}

bool Unicode::isUTF16be(const void* data, size_t size)
{
    const unsigned char* b = bytes(data);
    return size >= 2 && b[0] == 0xFE && b[1] == 0xFF;
}

wxString Unicode::fromCP1252(const void* data, size_t size)
{
    const wxCSConv conv(wxFONTENCODING_CP1252);
    return convert(data, size, conv);
}

wxString Unicode::fromNative(const void* data, size_t size)
{
    // By its iconv name: on this platform the toolkit's own Mac Roman encoding id falls
    // back to Latin-1 without a word.
    const wxCSConv conv("MACINTOSH");
    return convert(data, size, conv);
}

wxString Unicode::fromUTF8(const void* data, size_t size)
{
    if (hasUTF8Bom(data, size))
    {
        data = bytes(data) + 3;
        size -= 3;
    }
    const wxMBConvUTF8 conv;
    return convert(data, size, conv);
}

wxString Unicode::fromUTF16le(const void* data, size_t size)
{
    const unsigned char* b = bytes(data);
    if (size >= 2 && b[0] == 0xFF && b[1] == 0xFE)
    {
        data = b + 2;
        size -= 2;
    }
    const wxCSConv conv(wxFONTENCODING_UTF16LE);
    return convert(data, size, conv);
}

wxString Unicode::fromUTF16be(const void* data, size_t size)
{
    if (isUTF16be(data, size))
    {
        data = bytes(data) + 2;
        size -= 2;
    }
    const wxCSConv conv(wxFONTENCODING_UTF16BE);
    return convert(data, size, conv);
}

wxString Unicode::fixControlChars(const wxString& text)
{
    wxString result(text);
    for (wxString::iterator it = result.begin(); it != result.end(); ++it)
        if (*it == wxUniChar(0x00A0))
            *it = wxUniChar(' ');
    return result;
}
