#pragma once

#include <map>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Core/SmartPointer.h"
#include "Players/AutoRate.h"

class Connection;

// The Auto Rate settings beside the rule set, per database and per side (cash: keys ending
// "_cash", tournaments: "_tourney"): the criteria of a rating run and each icon's
// description and priority. Booleans are stored "true" / "false", integers as decimal
// text. Every read returns the default when the key is missing or cannot be read; every
// write says whether the database stored the value.
//
// The descriptions read or stored are cached per database for the life of the program;
// the cache is the GUI thread's. The other operations may run on any thread.
class AutoRateOptions
{
public:
    AutoRateOptions() = delete;

    static bool dontRateMe(const wxString& database, bool tournament);
    static bool dontRateMe(SmartPointer<Connection> connection, bool tournament);
    static bool dontRateMe(const wxString& database, bool tournament, bool value);

    static int minHands(const wxString& database, bool tournament);
    static int minHands(SmartPointer<Connection> connection, bool tournament);
    static bool minHands(const wxString& database, bool tournament, int value);

    static bool handsUseAll(const wxString& database, bool tournament);
    static bool handsUseAll(SmartPointer<Connection> connection, bool tournament);
    static bool handsUseAll(const wxString& database, bool tournament, bool value);

    static bool handsUseSince(const wxString& database, bool tournament);
    static bool handsUseSince(SmartPointer<Connection> connection, bool tournament);
    static bool handsUseSince(const wxString& database, bool tournament, bool value);

    // Midnight of the stored day; by default 1 January of the current year.
    static wxDateTime handsUseSinceDate(const wxString& database, bool tournament);
    static wxDateTime handsUseSinceDate(SmartPointer<Connection> connection, bool tournament);
    static bool handsUseSinceDate(const wxString& database, bool tournament, const wxDateTime& value);

    static AutoRate::pat_e playersAtTableWhich(const wxString& database, bool tournament);
    static AutoRate::pat_e playersAtTableWhich(SmartPointer<Connection> connection, bool tournament);
    static bool playersAtTableWhich(const wxString& database, bool tournament, AutoRate::pat_e value);

    static int playersAtTableMin(const wxString& database, bool tournament);
    static int playersAtTableMin(SmartPointer<Connection> connection, bool tournament);
    static bool playersAtTableMin(const wxString& database, bool tournament, int value);

    static int playersAtTableMax(const wxString& database, bool tournament);
    static int playersAtTableMax(SmartPointer<Connection> connection, bool tournament);
    static bool playersAtTableMax(const wxString& database, bool tournament, int value);

    static bool autoRateAutoImport(const wxString& database, bool tournament);
    static bool autoRateAutoImport(const wxString& database, bool tournament, bool value);
    static bool autoRateManualImport(const wxString& database, bool tournament);
    static bool autoRateManualImport(const wxString& database, bool tournament, bool value);

    // Stores the limit ids, each followed by a comma.
    static bool limits(const wxString& database, bool tournament, const Array<int>& limitIds);

    static wxString playersAtTableString(AutoRate::pat_e value);
    // The value of the text; 0 for any other text.
    static AutoRate::pat_e playersAtTableEnum(const wxString& text);

    // An index below 0 reads as 0. The description written is cached only when stored.
    static wxString iconDescription(const wxString& database, bool tournament, int index);
    static bool iconDescription(const wxString& database, bool tournament, int index, const wxString& text);
    static int iconPriority(const wxString& database, bool tournament, int index);
    static bool iconPriority(const wxString& database, bool tournament, int index, int priority);

    // The description an index has while none is stored.
    static wxString defaultIconDescription(int index);

    // The settings key of a base name on a side.
    static wxString key(const wxString& base, bool tournament);

private:
    static std::map<wxString, std::map<int, wxString>> s_cashDbMap;
    static std::map<wxString, std::map<int, wxString>> s_trnyDbMap;
};
