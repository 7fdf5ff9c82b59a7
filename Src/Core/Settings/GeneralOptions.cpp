#include "Core/Settings/GeneralOptions.h"

#include <mutex>
#include <utility>

#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"

const wxString POSITIVE_ROW_CLR_DFLT = "DBEFDB";
const wxString NEGATIVE_ROW_CLR_DFLT = "EFDBDB";

std::atomic<int> GeneralOptions::m_dayStartOffset{0};
wxString GeneralOptions::m_clrPosTxt;
wxString GeneralOptions::m_clrNegTxt;
wxString GeneralOptions::m_clrPosRow;
wxString GeneralOptions::m_clrNegRow;
wxString GeneralOptions::m_useCardImages;

namespace
{
const char* const group = "General";
const char* const invalidTextDefault = "#C0C0C0:-";
const wxString positiveTextDefault = "009900";
const wxString negativeTextDefault = "AA0000";
const char* const rowHighlightDefault = "E1F3FC";

// The invalid-value cache; an empty text means not read yet. Guarded by the settings lock.
wxString g_invalidText;
wxColour g_invalidColour;

std::mutex g_hookLock;
GeneralOptions::ClearIcmCacheFn g_clearIcmCache;
GeneralOptions::RowHighlightFn g_rowHighlight;

wxString hexDigits(const wxColour& colour)
{
    return wxString::Format("%02X%02X%02X", colour.Red(), colour.Green(), colour.Blue());
}

// The cached getters run for every formatted amount: nothing in them may convert a
// narrow literal into a wxString (a locale conversion each time), so the key is only
// turned into a text when the file is actually read and the defaults are made once.
wxString cachedSetting(wxString& cache, const char* key, const wxString& defaultValue)
{
    Options::SettingsLock lock;
    if (cache.empty())
        cache = Options::getString(group, key, defaultValue);
    return cache;
}

// Takes the value into the cache and writes it, both under the settings lock so that
// cache and file never disagree for long. The store warns of a value too long for it
// with a message box, which must not be shown while the lock is held: such a value is
// written after the lock has been released.
void storeCached(wxString& cache, const char* key, const wxString& value)
{
    const bool fitsStore = static_cast<int>(value.length()) + 2 <= Options::maxValueLength;
    {
        Options::SettingsLock lock;
        cache = value;
        if (fitsStore)
        {
            Options::setString(group, key, value);
            return;
        }
    }
    Options::setString(group, key, value);
}
}

void GeneralOptions::reloadSettings()
{
    m_dayStartOffset.store(Options::getInteger(group, "DayStartOffset", dayStartOffsetDefault()));
    ClearIcmCacheFn clear;
    {
        std::lock_guard<std::mutex> lock(g_hookLock);
        clear = g_clearIcmCache;
    }
    if (clear)
        clear();
}

int GeneralOptions::dayStartOffset()
{
    return m_dayStartOffset.load();
}

int GeneralOptions::dayStartOffsetDefault()
{
    return 0;
}

void GeneralOptions::dayStartOffset(int hour)
{
    if (m_dayStartOffset.exchange(hour) == hour)
        return;
    Options::setInteger(group, "DayStartOffset", hour);
}

void GeneralOptions::getInvalidValueText(wxString& text, wxColour& colour)
{
    Options::SettingsLock lock;
    if (g_invalidText.empty())
    {
        const wxString stored = Options::getString(group, "InvalidText", invalidTextDefault);
        // The colour ends at the first ":"; the text keeps any later one.
        const wxString colourPart = wxGetBetween(stored, "", ":", 0, 0);
        const wxString textPart = wxGetBetween(stored, ":", "", 0, 0);
        if (!g_invalidColour.Set(colourPart))
            g_invalidColour.Set("#C0C0C0");
        g_invalidText = textPart;
    }
    text = g_invalidText;
    colour = g_invalidColour;
}

void GeneralOptions::getInvalidValueTextDefault(wxString& text, wxColour& colour)
{
    text = "-";
    colour = wxColour(192, 192, 192, 255);
}

void GeneralOptions::setInvalidValueText(const wxString& text, const wxColour& colour)
{
    // An unset colour has no digits to store; it is kept as the grey it would read back as.
    const wxColour stored = colour.IsOk() ? colour : wxColour(192, 192, 192);
    const wxString value = "#" + hexDigits(stored) + ":" + text;
    const bool fitsStore = static_cast<int>(value.length()) + 2 <= Options::maxValueLength;
    {
        Options::SettingsLock lock;
        g_invalidText = text;
        g_invalidColour = stored;
        if (fitsStore)
        {
            Options::setString(group, "InvalidText", value);
            return;
        }
    }
    Options::setString(group, "InvalidText", value);
}

wxColour GeneralOptions::stringToColor(const wxString& text)
{
    auto channel = [&text](size_t start) {
        const wxString pair = start < text.length() ? text.Mid(start, 2) : wxString();
        return static_cast<unsigned char>(wxGetAsInt(pair, 16, 0) & 0xFF);
    };
    return wxColour(channel(0), channel(2), channel(4), 255);
}

wxString GeneralOptions::colorPositiveText()
{
    return cachedSetting(m_clrPosTxt, "ColorPositiveText", positiveTextDefault);
}

wxString GeneralOptions::colorPositiveTextDefault()
{
    return positiveTextDefault;
}

void GeneralOptions::colorPositiveText(const wxString& colour)
{
    storeCached(m_clrPosTxt, "ColorPositiveText", colour);
}

void GeneralOptions::colorPositiveText(const wxColour& colour)
{
    colorPositiveText(hexDigits(colour));
}

wxString GeneralOptions::colorNegativeText()
{
    return cachedSetting(m_clrNegTxt, "ColorNegativeText", negativeTextDefault);
}

wxString GeneralOptions::colorNegativeTextDefault()
{
    return negativeTextDefault;
}

void GeneralOptions::colorNegativeText(const wxString& colour)
{
    storeCached(m_clrNegTxt, "ColorNegativeText", colour);
}

void GeneralOptions::colorNegativeText(const wxColour& colour)
{
    colorNegativeText(hexDigits(colour));
}

wxString GeneralOptions::colorPositiveRow()
{
    return cachedSetting(m_clrPosRow, "ColorPositiveRow", POSITIVE_ROW_CLR_DFLT);
}

wxString GeneralOptions::colorPositiveRowDefault()
{
    return POSITIVE_ROW_CLR_DFLT;
}

void GeneralOptions::colorPositiveRow(const wxString& colour)
{
    storeCached(m_clrPosRow, "ColorPositiveRow", colour);
}

void GeneralOptions::colorPositiveRow(const wxColour& colour)
{
    colorPositiveRow(hexDigits(colour));
}

wxString GeneralOptions::colorNegativeRow()
{
    return cachedSetting(m_clrNegRow, "ColorNegativeRow", NEGATIVE_ROW_CLR_DFLT);
}

wxString GeneralOptions::colorNegativeRowDefault()
{
    return NEGATIVE_ROW_CLR_DFLT;
}

void GeneralOptions::colorNegativeRow(const wxString& colour)
{
    storeCached(m_clrNegRow, "ColorNegativeRow", colour);
}

void GeneralOptions::colorNegativeRow(const wxColour& colour)
{
    colorNegativeRow(hexDigits(colour));
}

bool GeneralOptions::useCardImages()
{
    Options::SettingsLock lock;
    if (m_useCardImages.empty())
        m_useCardImages = Options::getBoolean(group, "UseCardImages", true) ? L"Y" : L"N";
    return m_useCardImages == L"Y";
}

wxString GeneralOptions::defaultGlobalCurrency()
{
    Options::SettingsLock lock;
    return Options::getString(group, "GlobalCurrency", "USD");
}

void GeneralOptions::defaultGlobalCurrency(const wxString& currency)
{
    // Written outside the lock when the store would warn about its length (see
    // storeCached); nothing is cached here.
    const bool fitsStore = static_cast<int>(currency.length()) + 2 <= Options::maxValueLength;
    if (!fitsStore)
    {
        Options::setString(group, "GlobalCurrency", currency);
        return;
    }
    Options::SettingsLock lock;
    Options::setString(group, "GlobalCurrency", currency);
}

wxString GeneralOptions::colorRowHighlight()
{
    return Options::getString(group, "ColorHighlightRow", rowHighlightDefault);
}

wxString GeneralOptions::colorRowHighlightDefault()
{
    return rowHighlightDefault;
}

void GeneralOptions::colorRowHighlight(const wxColour& colour)
{
    Options::setString(group, "ColorHighlightRow", hexDigits(colour));
    RowHighlightFn apply;
    {
        std::lock_guard<std::mutex> lock(g_hookLock);
        apply = g_rowHighlight;
    }
    if (apply)
        apply(colour);
}

GeneralOptions::ClearIcmCacheFn GeneralOptions::setClearIcmCacheHook(ClearIcmCacheFn fn)
{
    std::lock_guard<std::mutex> lock(g_hookLock);
    std::swap(fn, g_clearIcmCache);
    return fn;
}

GeneralOptions::RowHighlightFn GeneralOptions::setRowHighlightHook(RowHighlightFn fn)
{
    std::lock_guard<std::mutex> lock(g_hookLock);
    std::swap(fn, g_rowHighlight);
    return fn;
}

void GeneralOptions::resetCachesForTests()
{
    Options::SettingsLock lock;
    m_dayStartOffset.store(0);
    m_clrPosTxt.clear();
    m_clrNegTxt.clear();
    m_clrPosRow.clear();
    m_clrNegRow.clear();
    m_useCardImages.clear();
    g_invalidText.clear();
    g_invalidColour = wxColour();
}
