// Reading the money texts of hand histories: the mix of forms the site parsers hand over
// (plain numbers, leading symbols and codes, trailing codes and euro signs, thousands
// separators, play-money points and unreadable texts), one text per call.
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

#include <wx/string.h>

#include "Core/Settings/Options.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/CurrencyManager.h"

namespace
{
const std::vector<wxString>& texts()
{
    static const std::vector<wxString> list = {
        wxS("$1,234.56"),       wxS("1,234.56 USD"), wxString::FromUTF8("€5"), wxString::FromUTF8("5€"),
        wxString::FromUTF8("5 €"), wxS("kr 100"),    wxS("USD 12"),           wxS("C$7.5"),
        wxS("1'000"),           wxS("1.234,56"),     wxS("100 FPP"),          wxS("-$5"),
        wxS("$-5"),             wxS("abc"),          wxS(""),                 wxString::FromUTF8("£0.25"),
        wxS("0.10"),            wxS("SC 250"),
    };
    return list;
}

void startManager()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    // The start-up fills the signs the reader compares against; its files stay out of
    // the user's folder.
    Options::setUserDirectory(wxString::FromUTF8(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                              "/vn-currency-bench");
    CurrencyManager::m_inst.init();
}
} // namespace

static void BM_ConvertCurrencyToDollars(benchmark::State& state)
{
    startManager();
    const std::vector<wxString>& list = texts();
    size_t k = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(convertCurrencyToDollars(list[k]));
        if (++k == list.size())
            k = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConvertCurrencyToDollars);

static void BM_GetCurrencyFromLimit(benchmark::State& state)
{
    startManager();
    const wxString limits[] = {wxS("$0.25/$0.50"), wxString::FromUTF8("€1/€2"), wxS("USD 5/10"), wxS("10/20")};
    size_t k = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(CurrencyManager::getCurrencyFromLimit(limits[k]));
        k = (k + 1) % 4;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetCurrencyFromLimit);
