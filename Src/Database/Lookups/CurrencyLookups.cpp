#include "Database/Lookups/CurrencyManager.h"

namespace
{
struct Definition
{
    const char* code;
    // The symbol as a literal, or null when it is one of the manager's signs.
    const char* symbol;
    const wxString* sign;
};

// The built-in definitions in lookup order.
const Definition kDefinitions[] = {
    {"USD", "$", nullptr},
    {"EUR", nullptr, &CurrencyManager::sm_eur},
    {"GBP", nullptr, &CurrencyManager::sm_gbp},
    {"INR", nullptr, &CurrencyManager::sm_inr},
    {"CNY", nullptr, &CurrencyManager::sm_cny},
    {"PLY", "P", nullptr},
    {"XSC", "SC", nullptr},
};

wxString symbolOf(const Definition& d)
{
    return d.sign ? *d.sign : wxString::FromUTF8(d.symbol);
}
}

wxString CurrencyManager::getCurrencyFromCurrency(const wxString& code)
{
    for (const Definition& d : kDefinitions)
        if (code == d.code)
            return code;
    return wxString();
}

wxString CurrencyManager::getSymbol(const wxString& code)
{
    for (const Definition& d : kDefinitions)
        if (code == d.code)
        {
            const wxString symbol = symbolOf(d);
            return symbol.empty() ? code : symbol;
        }
    return wxString();
}

wxString CurrencyManager::getCurrencyFromSymbol(const wxString& symbol)
{
    if (symbol == "$")
        return "USD";
    if (symbol == "kr")
        return "SEK";
    if (symbol == "C$")
        return "CAD";
    if (symbol.empty())
        return wxString();
    for (const Definition& d : kDefinitions)
        if (symbol == symbolOf(d))
            return d.code;
    return wxString();
}

wxString CurrencyManager::getSymbolFromLimit(const wxString& limit)
{
    size_t end = 0;
    while (end < limit.length() && !(limit[end] >= '0' && limit[end] <= '9'))
        ++end;
    wxString symbol = limit.substr(0, end);
    symbol.Trim(true).Trim(false);
    return symbol;
}

wxString CurrencyManager::getCurrencyFromLimit(const wxString& limit)
{
    const wxString symbol = getSymbolFromLimit(limit);
    const wxString code = getCurrencyFromSymbol(symbol);
    return code.empty() ? getCurrencyFromCurrency(symbol) : code;
}
