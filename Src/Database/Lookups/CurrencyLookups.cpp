// Lookups between currency codes, symbols and limit names over the manager's definitions.
#include "Database/Lookups/CurrencyManager.h"

wxString CurrencyManager::getCurrencyFromCurrency(const wxString& code)
{
    const Array<currency_info> list = definitions();
    for (int i = 0; i < list.getCount(); ++i)
        if (list[i].currency == code)
            return code;
    return wxString();
}

wxString CurrencyManager::getSymbol(const wxString& code)
{
    const Array<currency_info> list = definitions();
    for (int i = 0; i < list.getCount(); ++i)
        if (list[i].currency == code)
            return list[i].symbol.empty() ? code : list[i].symbol;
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
    // An empty symbol (a limit name without one) must not pick a definition whose symbol
    // is empty, nor one whose sign is not filled in yet.
    if (symbol.empty())
        return wxString();
    const Array<currency_info> list = definitions();
    for (int i = 0; i < list.getCount(); ++i)
        if (list[i].symbol == symbol)
            return list[i].currency;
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
