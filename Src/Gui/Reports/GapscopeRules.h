#pragma once

// The leak rules of the Gapscope analysis: which ranges of a cash statistic count as ideal
// and as questionable for one game, stakes level, table size, bet type and position, the
// statistics' descriptions and groups, and the advice shown for a value out of range.
//
// The rules ship as "Stats/GSRanges.xml" in the data folder (read-only). The first read
// compiles them into "Stats/GSRanges.vn4" in the user's data folder; later reads take the
// compiled form while it is at least as new as the XML. A compiled file that cannot be
// read whole (wrong version, counts that do not match what follows, bytes left over) is
// logged and the rules are compiled again.
//
// GUI thread (the reading shows a busy window and may show a message box).

#include <wx/string.h>

#include "Core/Array.h"

class wxWindow;

// The position tables of the rules: page titles and position filters by position key.
wxString prvPositionLookup(const wxString& key);
wxString prvPositionReverseLookup(const wxString& title);
wxString prvPositionFilter(const wxString& key);
// A rule's statistic name with its position suffix ("name\tSB", "name\tBB") turned into
// the name of the statistic's positional variant; any other suffix is dropped.
wxString prvFixStatName(const wxString& name);

class rptCashLeaksAnalysisRules
{
public:
    static constexpr uint32_t kCacheVersion = 1001;

    struct leak_value_info
    {
        wxString m_name;
        wxString m_display;
        double m_idealLow = 0;
        double m_idealHigh = 0;
        double m_questionableLow = 0;
        double m_questionableHigh = 0;
        double m_rangeLow = 0;
        double m_rangeHigh = 0;
    };

    struct leak_profile_info
    {
        wxString m_game;
        wxString m_stakes;
        wxString m_tableSize;
        wxString m_betType;
        wxString m_position;
        Array<leak_value_info> m_values;
    };

    struct leak_stat_info
    {
        wxString m_name;
        wxString m_display;
        wxString m_group;
        wxString m_video;
    };

    struct leak_text_info
    {
        wxString m_name;
        wxString m_position;
        wxString m_badHighText;
        wxString m_badLowText;
        wxString m_quesHighText;
        wxString m_quesLowText;
    };

    // "<data folder>/Stats/GSRanges.xml" and "<user data folder>/Stats/GSRanges.vn4".
    static wxString sourcePath();
    static wxString cachePath();

    // Fills the (empty) rule lists from the compiled file when it is current and whole,
    // else from the XML, which is then compiled again. `parent` (may be null) carries the
    // busy window and the error box. False when no rules could be read: the lists stay
    // empty and the box "Unable to Load" has been shown.
    bool readLeakInfo(wxWindow* parent);

    // The XML text into the lists (names as written); false with the parser's reason.
    bool readSource(const wxString& text, wxString& error);
    // The compiled form into the lists (names as stored); false with what did not fit,
    // the lists then empty.
    bool readCache(const void* bytes, size_t length, wxString& problem);
    // The lists in the compiled form (a version below 1001 leaves out the videos).
    bool writeCache(const wxString& path, uint32_t version = kCacheVersion) const;
    // prvFixStatName on the names of the rule values and of the descriptions.
    void normaliseNames();
    void clearRules();

    Array<wxString> m_groupNames;
    Array<wxString> m_groupDescriptions;
    Array<leak_stat_info> m_statInfo;
    Array<leak_text_info> m_statTexts;
    Array<leak_profile_info> m_profiles;
};
