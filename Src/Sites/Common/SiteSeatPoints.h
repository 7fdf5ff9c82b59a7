#pragma once

#include <functional>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "Core/Array.h"

// A site's seat centre points and preferred seats per table size, as settings of its group:
// "CenterPoints.%d" holds "x,y|x,y|..." (seat 1 first) and "Preferred.%d" the seat the
// user sits in (empty or 0: none). What happens when the stored points do not fit the
// table size is the site's rule (Fallback). Any thread.
class SiteSeatPoints
{
public:
    enum class Fallback
    {
        // Empty, or a count other than the seats: the built-in points of that size; a
        // size without built-in points keeps what was stored.
        builtInOnWrongCount,
        // Empty: the built-in points; anything stored is used whatever its length.
        storedWhateverLength,
        // As builtInOnWrongCount, and the result has exactly one point per seat (missing
        // points are (0, 0), extra points dropped).
        exactSeatCount,
    };
    // The built-in "x,y|..." text for a table size; empty when the site has none.
    using BuiltInFn = std::function<wxString(int seats)>;

    SiteSeatPoints(wxString group, BuiltInFn builtIn, Fallback fallback);

    Array<wxPoint> centerPoints(int seats) const;
    // 0 when absent, empty or not a number.
    int preferredSeat(int seats) const;
    // Seat 0 stores the empty text.
    void preferredSeat(int seats, int seat) const;

    // One point per "|" piece (empty pieces dropped); a piece of exactly two ","
    // pieces gives x and y as decimal integers (0 when not a number), any other (0, 0).
    static Array<wxPoint> parse(const wxString& text);
    // The number of "|" pieces that parse() reads.
    static int count(const wxString& text);

private:
    wxString m_group;
    BuiltInFn m_builtIn;
    Fallback m_fallback;
};
