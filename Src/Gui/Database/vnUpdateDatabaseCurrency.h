#pragma once

// Rewrites every conversion factor of one database for its global currency: sessions and
// tournaments in the global currency get 1.0, every other one the rate of its start day
// to the global currency. The rates are fetched first; when any is missing, or is no
// factor (negative), nothing is changed and the failures are kept for the caller to
// show. Otherwise the reset and the new factors are written in one transaction, so an
// interrupted run leaves the earlier factors. Runs synchronously on the caller's thread
// and reports progress through its signal.
#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Core/SmartPointer.h"

class Connection;
struct SessionCurrencyInfo;

class vnUpdateDatabaseCurrency
{
public:
    explicit vnUpdateDatabaseCurrency(SmartPointer<Connection> connection);
    virtual ~vnUpdateDatabaseCurrency();

    // True when the factors were rewritten; false with failures() saying why.
    bool process();
    const Array<wxString>& failures() const { return m_failures; }

    // (percentage 0 ... 100, message)
    Signal_2<int, const wxString&> sigProgress;

private:
    struct Planned
    {
        int id = 0;
        double rate = 1.0;
    };
    bool plan(bool tournament, const wxString& global, std::vector<Planned>& planned);
    bool write(const std::vector<Planned>& sessions, const std::vector<Planned>& tourneys);

    SmartPointer<Connection> m_connection;
    Array<wxString> m_failures;
};

namespace DatabaseCurrency
{
// A rate the user typed: digits with "." or a decimal "," ("1,25" is 1.25; with both,
// "," separates thousands). -1 when the text is no number.
double readFixedRate(const wxString& text);
} // namespace DatabaseCurrency
