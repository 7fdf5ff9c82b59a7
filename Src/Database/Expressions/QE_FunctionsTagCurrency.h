#pragma once

#include "Database/Expressions/QE_Token.h"

class Query;

// Functions that reach other services of the program: the icons of a hand's tags (on the
// connection of the owning query's last run), an amount converted between currencies at
// today's stored rate (no download is started), the global currency, and the user's text
// for values that cannot be shown. Stateless; any evaluating thread.

// tag_image_list( id_hand, flg_trny, flg_tag ): "Tags/<icon>," for each tag of the hand.
class QE_FunctionTagImageList : public QE_Function
{
public:
    explicit QE_FunctionTagImageList(Query* query);
    QE_Token execute(Array<QE_Token> arguments) override;

private:
    Query* m_query;
};

#define VN_QE_FUNCTION(ClassName)                                                                                      \
    class ClassName : public QE_Function                                                                               \
    {                                                                                                                  \
    public:                                                                                                            \
        ClassName();                                                                                                   \
        QE_Token execute(Array<QE_Token> arguments) override;                                                          \
    };

// currency( amt, from, to ): unconverted where no rate above 0 is stored for today (UTC).
VN_QE_FUNCTION(QE_FunctionCurrency)
// global_currency
VN_QE_FUNCTION(QE_OperatorGlobalCurrency)
// invalid_value: "{CLR:rrggbb}" (lower-case digits) and the text.
VN_QE_FUNCTION(QE_OperatorInvalidValue)

#undef VN_QE_FUNCTION

// The user's text for a value that cannot be shown, in the user's colour.
QE_Token qeInvalidValue();
