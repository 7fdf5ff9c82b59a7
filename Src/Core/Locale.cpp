#include "Core/Locale.h"

#include <cstdlib>
#include <mutex>
#include <random>

#include <wx/filename.h>

#include "Core/StringFunctions.h"

// These objects are made ahead of the program's ordinary static objects (GCC's
// init_priority), so that static initialisers elsewhere may already use them.
__attribute__((init_priority(101))) const wxString vnxEmptyString;
__attribute__((init_priority(101))) const wxString vnxPathSeparator(wxFileName::GetPathSeparators(wxPATH_NATIVE)[0]);
__attribute__((init_priority(101))) const wxString vnxNativeLineEnd(wxUniChar(0x0A));

namespace
{
// Default-constructed: the standard default seed 5489.
__attribute__((init_priority(101))) std::mt19937_64 g_randomEngine;
std::mutex g_randomMutex;

std::mutex g_localeMutex;
} // namespace

void vnxRandomEngineSeed(const uint32_t* values, int count)
{
    // A seed sequence spreads all values over the 312 state words; the engine's own
    // seeding rule keeps the state from being all zero.
    std::seed_seq sequence(values, values + (count > 0 ? count : 0));
    std::lock_guard<std::mutex> lock(g_randomMutex);
    g_randomEngine.seed(sequence);
}

uint64_t vnxRandomEngineDraw()
{
    std::lock_guard<std::mutex> lock(g_randomMutex);
    return g_randomEngine();
}

wxString vnxSystemLocaleIdentifier()
{
    // The variables in the order the C library consults them for messages.
    const char* value = nullptr;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* v = std::getenv(name);
        if (v && *v)
        {
            value = v;
            break;
        }
    }
    wxString id = value ? wxString::FromUTF8(value) : wxString();
    // "de_CH.UTF-8@euro": the language and territory are the identifier.
    const size_t cutAt = id.find_first_of(".@");
    if (cutAt != wxString::npos)
        id.Truncate(cutAt);
    if (id.empty() || id == "C" || id == "POSIX")
        return "en_US";
    return id;
}

wxString vnLocale()
{
    static wxString cached;
    std::lock_guard<std::mutex> lock(g_localeMutex);
    if (cached.empty())
        cached = wxReplace(vnxSystemLocaleIdentifier(), "_", "-");
    return cached;
}
