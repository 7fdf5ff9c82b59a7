/*
 * Answers four query functions from other parts of the program: a hand's tag icons, an amount in
 * another currency, the global currency, and the text for a value that cannot be shown. Each
 * execute() checks the arguments it is given, asks the service that knows the answer and packs
 * that into a token. Where tag_image_list has nothing to ask, it returns an empty string rather
 * than throwing.
 */
#include "Database/Expressions/QE_FunctionsTagCurrency.h"

#include <wx/colour.h>
#include <wx/datetime.h>

#include "Core/Settings/GeneralOptions.h"
#include "Database/Connection.h"
#include "Database/Expressions/QE_FunctionServices.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Query/Query.h"

namespace
{
using T = QE_Token;

T text(const wxString& value)
{
    return T(value, T::TYPE_STRING);
}
} // namespace

QE_FunctionTagImageList::QE_FunctionTagImageList(Query* query)
    : QE_Function("tag_image_list", 3, "tag_image_list( id_hand, flg_trny, flg_tag )",
                  "Returns a list of report formatted images for the tags.")
    , m_query(query)
{
}

T QE_FunctionTagImageList::execute(Array<T> arguments)
{
    // The flag comes first: when it is false, the other two arguments are neither checked nor
    // read, and no connection is asked for.
    validateParm(arguments[2], T::TYPE_BOOL);
    if (!arguments[2].getValueBool())
        return text(wxString());
    validateParm(arguments[0], T::TYPE_INT);
    validateParm(arguments[1], T::TYPE_BOOL);
    if (!m_query)
        return text(wxString());
    const QE_FunctionServices services = QE_FunctionServices::get();
    SmartPointer<Connection> connection = m_query->getConnection();
    if (!connection || !services.handTagIcons)
        return text(wxString());
    wxString error;
    const Array<wxString> icons =
        services.handTagIcons(connection, arguments[0].getValueNumberInt(), arguments[1].getValueBool(), error);
    wxString list;
    // A comma follows the last icon too: icons a and b give "Tags/a,Tags/b,", and a hand without
    // icons gives an empty string.
    for (const wxString& icon : icons)
        list << "Tags/" << icon << ",";
    return text(list);
}

QE_FunctionCurrency::QE_FunctionCurrency()
    : QE_Function("currency", 3, "currency( amt, from, to )", "Converts the amount to the specified currency")
{
}

T QE_FunctionCurrency::execute(Array<T> arguments)
{
    validateParm(arguments[0], T::TYPE_DOUBLE);
    validateParm(arguments[1], T::TYPE_STRING);
    validateParm(arguments[2], T::TYPE_STRING);
    const double amount = arguments[0].getValueNumberDouble(T::PRECISION_TRUNCATED);
    // Rates are stored by day, and today's rates are asked for by the UTC day.
    const wxDateTime today = wxDateTime::Now().ToUTC();
    const double rate =
        CurrencyManager::m_inst.getRate(today, trimValuePrecision(arguments[1]), trimValuePrecision(arguments[2]));
    // A rate of 0 or less is replaced by 1.0: at a rate of 1.25 an amount of 20 gives 25, at a
    // rate of 0 it stays 20.
    return T(amount * (rate > 0 ? rate : 1.0));
}

QE_OperatorGlobalCurrency::QE_OperatorGlobalCurrency()
    : QE_Function("global_currency", 0, "global_currency", "Returns the global currency.")
{
}

T QE_OperatorGlobalCurrency::execute(Array<T>)
{
    return text(CurrencyManager::m_inst.getGlobalCurrency());
}

QE_OperatorInvalidValue::QE_OperatorInvalidValue()
    : QE_Function("invalid_value", 0, "invalid_value", "Returns the user selected invalid value text.")
{
}

T QE_OperatorInvalidValue::execute(Array<T>)
{
    return qeInvalidValue();
}

T qeInvalidValue()
{
    wxString value;
    wxColour colour;
    GeneralOptions::getInvalidValueText(value, colour);
    // Each channel is padded to two digits, so the prefix has a fixed length: red 255, green 0,
    // blue 10 gives {CLR:ff000a}.
    return text(wxString::Format("{CLR:%02x%02x%02x}", colour.Red(), colour.Green(), colour.Blue()) + value);
}
