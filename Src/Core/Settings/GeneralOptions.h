#pragma once

#include <atomic>
#include <functional>

#include <wx/colour.h>
#include <wx/string.h>

// Row-colour defaults of the reports.
extern const wxString POSITIVE_ROW_CLR_DFLT;
extern const wxString NEGATIVE_ROW_CLR_DFLT;

// The program-wide display and reporting settings of group "General" in the main
// settings file: the hour the user's day starts, the text and colour of a statistic
// without value, the colours of positive and negative amounts and rows, the highlight of
// the active report row, card images and the currency of databases that name none.
//
// Reports, the expression language and query threads ask for these very often, so most
// values are read once and then served from memory; only this class's setters (and, for
// the day start, reloadSettings when a database is made active) refresh them. A value
// edited in the file while the program runs is seen at the next start.
//
// Colours are stored as six upper-case hexadecimal digits (red, green, blue) without "#",
// except the invalid-value setting, which uses the HTML form "#RRGGBB".
class GeneralOptions
{
public:
    GeneralOptions() = delete;

    // Re-reads the day start and empties the shared ICM result caches (they depend on
    // it). Called each time a database is made active.
    static void reloadSettings();

    // The cached day-start hour (0 until reloadSettings or the setter ran); read without
    // a lock from any thread.
    static int dayStartOffset();
    static int dayStartOffsetDefault();
    // Stores the hour; a value equal to the cached one writes nothing.
    static void dayStartOffset(int hour);

    // The text and colour shown in place of a statistic that has no opportunities.
    static void getInvalidValueText(wxString& text, wxColour& colour);
    static void getInvalidValueTextDefault(wxString& text, wxColour& colour);
    static void setInvalidValueText(const wxString& text, const wxColour& colour);

    // Six hexadecimal digits "RRGGBB" as a colour with alpha 255; pairs that are missing
    // or no hexadecimal number give 0. A leading "#" is not skipped.
    static wxColour stringToColor(const wxString& text);

    // Colours of positive and negative amounts and rows, as stored ("009900", ...).
    static wxString colorPositiveText();
    static wxString colorPositiveTextDefault();
    static void colorPositiveText(const wxString& colour);
    static void colorPositiveText(const wxColour& colour);
    static wxString colorNegativeText();
    static wxString colorNegativeTextDefault();
    static void colorNegativeText(const wxString& colour);
    static void colorNegativeText(const wxColour& colour);
    static wxString colorPositiveRow();
    static wxString colorPositiveRowDefault();
    static void colorPositiveRow(const wxString& colour);
    static void colorPositiveRow(const wxColour& colour);
    static wxString colorNegativeRow();
    static wxString colorNegativeRowDefault();
    static void colorNegativeRow(const wxString& colour);
    static void colorNegativeRow(const wxColour& colour);

    // Whether cards are shown as small images (read once per run; no setter).
    static bool useCardImages();

    // The currency of databases that name none (read at every call).
    static wxString defaultGlobalCurrency();
    static void defaultGlobalCurrency(const wxString& currency);

    // The highlight colour of the active report row (read at every call). The setter also
    // hands the colour to the report grids.
    static wxString colorRowHighlight();
    static wxString colorRowHighlightDefault();
    static void colorRowHighlight(const wxColour& colour);

    // Services of higher layers, installed by them at start-up (tests install their own).
    // Each setter returns the hook it replaces; until one is installed nothing happens.
    // Empties the expression language's shared ICM result caches.
    using ClearIcmCacheFn = std::function<void()>;
    static ClearIcmCacheFn setClearIcmCacheHook(ClearIcmCacheFn fn);
    // Replaces the highlight colour shared by all report grids.
    using RowHighlightFn = std::function<void(const wxColour&)>;
    static RowHighlightFn setRowHighlightHook(RowHighlightFn fn);

    // For tests: forgets every cached value, as at program start.
    static void resetCachesForTests();

private:
    static std::atomic<int> m_dayStartOffset;
    static wxString m_clrPosTxt;
    static wxString m_clrNegTxt;
    static wxString m_clrPosRow;
    static wxString m_clrNegRow;
    static wxString m_useCardImages;
};
