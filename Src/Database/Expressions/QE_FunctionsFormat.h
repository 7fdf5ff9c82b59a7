#pragma once

#include "Database/Expressions/QE_Token.h"

class QE_Predicate;

// The formatting functions: the text that report cells, summaries and HUD items show,
// with the inline markup the report grid and the HUD read in front of it ("{CLR:RRGGBB}"
// colours, "{IMG:...}" images, "{IGNORE}", "{COLUMN:SHOW}" / "{COLUMN:HIDE}").
//
// Amounts are coloured with the general settings' positive and negative text colours. The
// three number formatters hold their owning predicate (not owned) and use its decimals
// override, when the evaluation in progress has one, in place of their own decimals. All
// run on the evaluating thread and keep no state between calls.

// What the three number formatters share: the owning predicate, whose decimals override
// wins over the formatter's own decimals.
class QE_FunctionFormatDecimals : public QE_Function
{
protected:
    QE_FunctionFormatDecimals(QE_Predicate* predicate, const wxString& name, int argumentCount,
                              const wxString& usage, const wxString& description);

    // `own`, or the override of the evaluation in progress when it has one.
    int decimals(int own) const;

private:
    QE_Predicate* m_predicate;
};

// format_number( value , decimals , commas , color )
class QE_FunctionFormatNumber : public QE_FunctionFormatDecimals
{
public:
    explicit QE_FunctionFormatNumber(QE_Predicate* predicate);
    QE_Token execute(Array<QE_Token> arguments) override;
};

// format_money( value , color ): "$1,234.50", "-$12.50"
class QE_FunctionFormatMoney : public QE_FunctionFormatDecimals
{
public:
    explicit QE_FunctionFormatMoney(QE_Predicate* predicate);
    QE_Token execute(Array<QE_Token> arguments) override;
};

// format_currency( value , color, cur ): as format_money with the currency's symbol.
class QE_FunctionFormatCurrency : public QE_FunctionFormatDecimals
{
public:
    explicit QE_FunctionFormatCurrency(QE_Predicate* predicate);
    QE_Token execute(Array<QE_Token> arguments) override;
};

// format_date( date , format ): a date style, or "mins:hourmin" for a count of minutes.
class QE_FunctionFormatDate : public QE_Function
{
public:
    QE_FunctionFormatDate();
    QE_Token execute(Array<QE_Token> arguments) override;
};

// format_bool( value , format ): check images, Yes/No, Y/N or True/False.
class QE_FunctionFormatBool : public QE_Function
{
public:
    QE_FunctionFormatBool();
    QE_Token execute(Array<QE_Token> arguments) override;
};

// format( format_str , ... ): the values fill {1}, {2}, ... in the order of the numbers.
class QE_FunctionFormat : public QE_Function
{
public:
    QE_FunctionFormat();
    QE_Token execute(Array<QE_Token> arguments) override;
};

// ignore_formatting( string ): "{IGNORE}" in front, so user data cannot inject markup.
class QE_FunctionIgnoreFormatting : public QE_Function
{
public:
    QE_FunctionIgnoreFormatting();
    QE_Token execute(Array<QE_Token> arguments) override;
};

// show_when_true( true ): the summary marker of "Show in Report when Applicable" columns.
class QE_FunctionShowWhenTrue : public QE_Function
{
public:
    QE_FunctionShowWhenTrue();
    QE_Token execute(Array<QE_Token> arguments) override;
};
