// The function registry and the evaluator: registration order and texts, lookups, removal,
// grouping by parentheses and precedence, and every failure as an error token.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../LogCapture.h"
#include "ExpressionFixture.h"

namespace
{
using namespace ExpressionTest;

// Adds no variables of its own, because the registry test compares the complete list of names and
// one extra registration would change its count.
class QE_PredicateTest : public Fixture
{
};

// Counts its calls, to show when the evaluator runs a function.
class CountingFunction : public QE_Function
{
public:
    // The counter stays with the caller and has to live as long as the function can be executed.
    CountingFunction(const wxString& name, int arguments, int* calls)
        : QE_Function(name, arguments, "", "")
        , m_calls(calls)
    {
    }
    // The result is the number of arguments received, so the value of an expression shows how the
    // evaluator split the argument list, while the counter shows how often it called.
    QE_Token execute(Array<QE_Token> arguments) override
    {
        ++*m_calls;
        return QE_Token::fromInt(arguments.getCount());
    }

private:
    // Not owned. It points to a local variable of the test body, so it is used in execute and
    // nowhere else.
    int* m_calls;
};
}

TEST_F(QE_PredicateTest, RegistryListsTheFunctionsInOrderWithTheirTexts)
{
    struct Case
    {
        const char* name;
        int arguments;
        const char* usage;
        const char* description;
    };
    // The rows stand in registration order, and the loop below compares by position, so a new
    // function has to be added here at the place where it is registered. An argument count of -1
    // accepts any number of arguments; 0 marks a function that is used like a variable, by its
    // bare name.
    const Case cases[] = {
        {"format_number", 4, "format_number( value , decimals , commas , color )", "Formats a number.  Returns a string."},
        {"format_money", 2, "format_money( value , color )", "Formats a number into a money format.  Returns a string."},
        {"format_currency", 3, "format_currency( value , color, cur )",
         "Formats a number into a money format.  Returns a string."},
        {"format_date", 2, "format_date( date , format )",
         "Formats a date.  Returns a string.  Valid formats: 'date', 'datetime', 'datetimes', datetimesm'"},
        {"format_bool", 2, "format_bool( value , format )",
         "Formats a boolean.  Returns a string.  Valid formats: 'check', 'yesno', 'yn'"},
        {"format", -1, "format( format_str , ... )",
         "Formats a string, inserting any number of values into the string.  Use {1}, {2}, {3}, ... to indicate "
         "where the values should be inserted.  Returns a string."},
        {"ignore_formatting", -1, "ignore_formatting( string )",
         "Ignores all further formatting for this string to protect from bad user data."},
        {"show_when_true", 1, "show_when_true( true )",
         "Used in conjunction with \"Show in Report when Applicable\" to show the stat only when the condition is "
         "true.  Returns an empty string"},
        {"build_date", 6, "build_date( year , month , day , hour , min , sec )",
         "Builds a date variable.  Returns a date."},
        {"date_diff", 3, "date_diff( date1 , date2, units )",
         "Determines how long date1 follows after date2.  Returns an integer.  Valid units: 'minutes', 'hours', "
         "'days'."},
        {"trim", 2, "trim( string , len )", "Trims a string to len characters."},
        {"length", 1, "length( string )", "Returns the number of characters in the string."},
        {"substr", 3, "substr( string, from, length)",
         "Returns a section of the string (the first character is index 1)."},
        {"strpos", 2, "strpos( string, search )",
         "Returns the index in the string of the position of the search (the first character is index 1, 0 means "
         "not found)."},
        {"replace", 3, "replace( source, replace, with )",
         "Replaces all instances of a string within a string with another string"},
        {"lookup_limit_desc", 1, "lookup_limit_desc( id_limit )", "Finds the description of the limit ID.  Returns a string."},
        {"lookup_limit_bb", 1, "lookup_limit_bb( id_limit )", "Finds the value of the BB for the limit.  Returns a number."},
        {"lookup_limit_currency", 1, "lookup_limit_currency( id_limit )",
         "Finds the currency for the limit.  Returns a currency string."},
        {"lookup_limit_info", 2, "lookup_limit_info( id_limit , info )",
         "Finds information about the limit.  Returns variable types.  Valid info values: 'bb', 'sb', 'desc', 'nl', "
         "'pl', 'sortval'"},
        {"lookup_from_id", 2, "lookup_from_id( id , lookup )",
         "Finds the value lookup for the given id.  Returns variable types.  Valid lookup values: 'blindsbb', "
         "'blindsdesc', 'blindssort', 'limitbb', 'limitdesc', 'limitsort', 'sitename', 'sitedisplayname', 'siteabbr', "
         "'cardpair', 'card', 'card_rank', 'finalhand', 'finalhandlo', 'month', 'tourneytabletype', 'tourneytype', "
         "'icondesc'"},
        {"lookup_handrank", 3, "lookup_handrank( id_final_hand , showed , folded )",
         "Finds the name of the final hand, or if the player folded.  Returns a string."},
        {"lookup_handrankval", 3, "lookup_handrankval( id_final_hand , showed , folded )",
         "Finds the sortable value of the final hand, or if the player folded.  Returns a number."},
        {"lookup_cards", -1, "lookup_cards( id1 , id2, id3, ... )", "Formats the given card ids"},
        {"lookup_cards_sort", -1, "lookup_cards_sort( id1 , id2, id3, ... )", "Formats the given card ids"},
        {"lookup_isbuddy", 2, "lookup_isbuddy( player_name , id_site )",
         "Determines if the player is a buddy.  Returns a boolean."},
        {"lookup_realminutes_limit", 2, "lookup_realminutes_limit( id_player, id_limit )",
         "Finds the actual minutes played for the given player at the given limit.  Returns a number."},
        {"lookup_realminutes_player", 1, "lookup_realiminutes_player( id_player )",
         "Finds the actual minutes played for the given player.  Returns a number."},
        {"lookup_realminutes_month", 3, "lookup_realminutes_month( id_player , month , year )",
         "Finds the actual minutes played for the given player in the given month/year.  Returns a number."},
        {"lookup_realminutes_day", 4, "lookup_realminutes_day( id_player , day , month , year )",
         "Finds the actual minutes played for the given player in the given day/month/year.  Returns a number."},
        {"lookup_sessioninfo_limit", 3, "lookup_sessioninfo_limit( id_player, id_limit )",
         "Finds the information for the given player at the given limit.  Returns a number."},
        {"lookup_sessioninfo_player", 2, "lookup_sessioninfo_player( info, id_player )",
         "Finds the information for the given player.  Returns a number."},
        {"lookup_sessioninfo_month", 4, "lookup_sessioninfo_month( info, id_player , month , year )",
         "Finds the information for the given player in the given month/year.  Returns a number."},
        {"lookup_sessioninfo_day", 5, "lookup_sessioninfo_day( info, id_player , day , month , year )",
         "Finds the information for the given player in the given day/month/year.  Returns a number."},
        {"if", 3, "if( expr , then , else )",
         "Checks the boolean result of the expression, then returns the then or else variable depending on that "
         "value."},
        {"rgb", 3, "rgb( r , g, b )", "Returns the color."},
        {"rgb_lookup", 1, "rgb_lookup( val )", "Returns the color."},
        {"min", 2, "min( a , b )", "Returns the minimum of the two values."},
        {"max", 2, "max( a , b )", "Returns the maximum of the two values."},
        {"sqrt", 1, "sqrt( a )", "Returns the square root of value."},
        {"stddev_bb100", 1, "stddev_bb100( id_player )", "Returns the standard deviation."},
        {"stddev_bbhr", 1, "stddev_bbhr( id_player )", "Returns the standard deviation."},
        {"stddev_dlr100", 1, "stddev_dlr100( id_player )", "Returns the standard deviation."},
        {"stddev_dlrhr", 1, "stddev_dlrhr( id_player )", "Returns the standard deviation."},
        {"tag_image_list", 3, "tag_image_list( id_hand, flg_trny, flg_tag )",
         "Returns a list of report formatted images for the tags."},
        {"currency", 3, "currency( amt, from, to )", "Converts the amount to the specified currency"},
        {"global_currency", 0, "global_currency", "Returns the global currency."},
        {"invalid_value", 0, "invalid_value", "Returns the user selected invalid value text."},
        {"equity_icm", 6, "equity_icm( id_tourney, id_hand, id_site, player_name, based_on, my_curr )",
         "equity_icm( id_tourney, id_hand, id_site, player_name, based_on, my_curr )"},
        {"equity_icmpct", 5, "equity_icmpct( id_tourney, id_hand, id_site, player_name, based_on, my_curr )",
         "Returns the ICM equity % for SNG tourneys."},
        {"_remote", -1, "", ""},
    };
    const Array<wxString> names = predicate.getFunctions();
    // Fatal, because the loop uses the table's indexes on the list of names and a shorter list
    // would be read past its end.
    ASSERT_EQ(static_cast<int>(std::size(cases)), names.getCount());
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // Checks the position in the list; the lookup after it checks that the same name also
        // leads to a function with the expected texts.
        EXPECT_EQ(c.name, names[static_cast<int>(i)]);
        const QE_Function* f = predicate.getFunction(c.name);
        // Fatal, because the pointer is dereferenced in the lines that follow.
        ASSERT_NE(nullptr, f);
        EXPECT_EQ(c.arguments, f->getArgumentCount());
        EXPECT_EQ(c.usage, f->getUsage());
        EXPECT_EQ(c.description, f->getDescription());
    }
    // Operators are no registered functions.
    EXPECT_EQ(nullptr, predicate.getFunction("and"));
    // Operators are recognised apart from the registry, so a lookup that gives null does not mean
    // that the parser would refuse the word.
    EXPECT_EQ(nullptr, predicate.getFunction("+"));
}

TEST_F(QE_PredicateTest, AddingAndRemovingKeepsEveryOtherNameMapped)
{
    int calls = 0;
    variable("first", QE_Token("1", QE_Token::TYPE_INT));
    // The returned pointers are kept to compare identity later: the lookup must give the very same
    // object, not just one with an equal name.
    QE_Function* middle = variable("middle", QE_Token("2", QE_Token::TYPE_INT));
    QE_Function* last = variable("last", QE_Token("3", QE_Token::TYPE_INT));
    // A taken name keeps its function.
    predicate.addFunction(new CountingFunction("middle", 0, &calls));
    EXPECT_EQ(middle, predicate.getFunction("middle"));

    // Parsed while all three names exist. The tokens hold names and not function pointers, so the
    // removal below takes effect when this list is evaluated.
    const Array<QE_Token> parsed = predicate.parsePredicate("first + middle + last", true);
    // The removed entry lies between two others, so "last" moves up one place in the order and
    // must still be found, in its exact spelling and ignoring case. Removing an unknown name does
    // nothing.
    predicate.removeFunction("middle");
    predicate.removeFunction("no such name");
    EXPECT_EQ(nullptr, predicate.getFunction("middle"));
    EXPECT_EQ(last, predicate.getFunction("last"));
    EXPECT_EQ(last, predicate.getFunction("LAST"));
    EXPECT_EQ("sqrt", predicate.getFunction("sqrt")->getName());
    const Array<wxString> names = predicate.getFunctions();
    // With "middle" gone, "first" and "last" are neighbours at the end of the list, which shows
    // that the order of the remaining names is kept.
    EXPECT_EQ("first", names[names.getCount() - 2]);
    EXPECT_EQ("last", names[names.getCount() - 1]);
    // A function that is missing at evaluation gives an error token, not an exception, although
    // the text was parsed in the throwing mode. The lambda evaluates the saved tokens, because
    // result() would parse the text again and stop at the unknown name.
    EXPECT_EQ("{CLR:990000}Error: Expression: Invalid function specified: 'middle'|error",
              [&] {
                  const QE_Token t = predicate.evaluate(parsed, -1);
                  return (t.text + "|" + typeName(t.type)).ToStdString();
              }());

    // A query replaces a variable's value by removing it and registering a new one.
    variable("middle", QE_Token("20", QE_Token::TYPE_INT));
    EXPECT_EQ("24|int", result("first + middle + last"));
    // The function that was refused for its taken name has never run, neither before the removal
    // nor after it.
    EXPECT_EQ(0, calls);
}

TEST_F(QE_PredicateTest, GroupingAndPrecedence)
{
    variable("n", QE_Token("7", QE_Token::TYPE_INT));
    // The value holds a comma on purpose: commas separate arguments only as operator tokens,
    // neither inside a variable's value nor inside a quoted string.
    variable("name", QE_Token("a,b", QE_Token::TYPE_STRING));
    struct Case
    {
        const char* expression;
        const char* result;
    };
    // Equal operators group from the left: "2 ^ 3 ^ 2" is 8 ^ 2 = 64, where grouping from the
    // right would give 512, and "8 / 4 / 2" is 1 and not 4. "or" binds tighter than "and", so
    // "false and true or true" is false and (true or true), which is false. "(n) * (2)" starts and
    // ends with parentheses that do not belong together, so they must not be stripped as one outer
    // pair.
    const Case cases[] = {
        {"2 + 3 * 4", "14|int"},
        {"(2 + 3) * 4", "20|int"},
        {"2 ^ 3 ^ 2", "64|int"},
        {"true or false and false", "false|bool"}, // (true or false) and false
        {"false and true or true", "false|bool"},
        {"10 - 2 + 3", "11|int"},                 // 10 - (2 + 3) would be 5: "-" binds tighter
        {"8 / 4 / 2", "1|int"},
        {"6 mod 4 + 1", "5|int"},
        {"1 + 6 mod 4", "5|int"},
        {"n = 7 and n > 6", "true|bool"},
        {"((n))", "7|int"},
        {"(n) * (2)", "14|int"},
        {"replace(name, ',', ';')", "a;b|string"},
        {"if(n > 5, format('{1} big', n), 'small')", "7 big|string"},
        {"format", "|string"},                     // a call without arguments
        {"length(format)", "0|int"},
        {"", "|string"},
        {"'abc'", "abc|string"},
        {"'('", "(|string"},                       // a string is no parenthesis
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expression);
        // The result is compared together with its type, so a number that comes back as a string
        // of the same digits fails.
        EXPECT_EQ(c.result, result(c.expression));
    }
}

TEST_F(QE_PredicateTest, EveryFailureIsAnErrorToken)
{
    variable("v", QE_Token("1", QE_Token::TYPE_INT));
    struct Case
    {
        const char* expression;
        const char* message;
    };
    // "5-3" fails because the parser makes it 5 and -3, which leaves two values without an
    // operator. With three tokens the middle one is taken as the operator, hence the '2' in the
    // message for "1 2 3". A function name without parentheses is called with no arguments, which
    // gives "Received 0" for sqrt. Messages name the function as the expression spells it, and an
    // error inside an argument comes out with its own message and not that of the outer function.
    const Case cases[] = {
        {"5-3", "Expression: Invalid operation specified in expression"},
        {"()", "Expression: Invalid operation specified in expression"},
        {"v()", "Expression: Invalid operation specified in expression"},
        {"1 , 2", "Expression: Invalid operation specified in expression"},
        {"1 mult 2", "Expression: Invalid operation specified in expression"},
        {") 1 (", "Expression: Invalid expression given"},
        {"1 2 3", "Expression: Invalid operator '2'"},
        {"'x' + 1", "Expression: Parameters on the left and right side of an operation must be compatible"},
        {"'abc' * 2", "Expression: Parameters on the left and right side of an operation must be compatible"},
        {"format_number + 1", "Expression: Invalid number of arguments passed to function 'format_number' (Expecting 4, Received 0)"},
        {"sqrt(1, 2)", "Expression: Invalid number of arguments passed to function 'sqrt' (Expecting 1, Received 2)"},
        {"length(sqrt)", "Expression: Invalid number of arguments passed to function 'sqrt' (Expecting 1, Received 0)"},
        {"Sqrt(1, 2)", "Expression: Invalid number of arguments passed to function 'Sqrt' (Expecting 1, Received 2)"},
        {"sqrt + 1", "Expression: Invalid number of arguments passed to function 'sqrt' (Expecting 1, Received 0)"},
        // A list ending in a function is taken as a call.
        {"1 + sqrt", "Invalid parameters to function given to QE_Predicate::evaluateSection"},
        {"1 + length('ab') length", "Invalid parameters to function given to QE_Predicate::evaluateSection"},
        {"true and 'abc'", "Expression: Invalid parameter passed to and: 'abc'"},
        {"'abc' mod 'x'", "Expression: Invalid parameter passed to mod: 'abc'"},
        // Both branches of if are evaluated, so an error in the one not taken still counts.
        {"if(true, 1, sqrt(1, 2))", "Expression: Invalid number of arguments passed to function 'sqrt' (Expecting 1, Received 2)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expression);
        // The rows parse without a syntax error, so each message comes from the evaluator, which
        // returns it as a token of the error type and does not throw.
        EXPECT_EQ(error(c.message), result(c.expression));
    }
}

TEST_F(QE_PredicateTest, FailuresAreLoggedAndLeaveThePredicateUsable)
{
    LogCapture log;
    // The open parenthesis is a syntax error, so in the showing mode these tokens are already the
    // error display. They are kept over the failing evaluation and used at the end.
    const Array<QE_Token> tokens = predicate.parsePredicate("format_money(1, false) + (2 * ", false);
    // The second argument overrides the number of decimals for this one evaluation; it is set to 2
    // so that a value left behind by the failure would show below.
    const QE_Token failed = predicate.evaluate(predicate.parsePredicate("1 2 3", true), 2);
    EXPECT_EQ(QE_Token::TYPE_ERROR, failed.type);
    EXPECT_TRUE(log.has("QueryExpression (Error)", "Query: (null) Exception: Expression: Invalid operator '2'"));
    // The override of a failed evaluation does not stay behind.
    EXPECT_EQ(-1, predicate.getDecimalsOverride());
    // A normal evaluation after the failure gives the usual text, so no state of the failed one
    // reaches it.
    EXPECT_EQ("$1.00|string", result("format_money(1, false)"));
    // A syntax error is shown as a string, unlike the error type of the failed evaluation above,
    // and these older tokens still evaluate after other texts have been parsed.
    EXPECT_EQ(QE_Token::TYPE_STRING, predicate.evaluate(tokens, -1).type);
}

TEST_F(QE_PredicateTest, ParsedTokensServeManyEvaluations)
{
    // The pointer is kept so that the value can change between evaluations without registering the
    // variable again or parsing the text again.
    QE_FunctionVariable* won = variable("amt_won", QE_Token("0", QE_Token::TYPE_INT));
    const Array<QE_Token> tokens = predicate.parsePredicate("format_money(amt_won / 100, true)", true);
    // The amounts are divided by 100 before formatting, so 1250 shows as 12.50. Positive and
    // negative values get different colours, the minus stands before the currency sign, and zero
    // has no colour.
    const std::vector<std::pair<QE_Token, std::string>> rows = {
        {QE_Token("1250", QE_Token::TYPE_INT), "{CLR:009900}$12.50"},
        {QE_Token("-1250", QE_Token::TYPE_INT), "{CLR:AA0000}-$12.50"},
        {QE_Token("0", QE_Token::TYPE_INT), "$0.00"},
        {QE_Token(12.5), "{CLR:009900}$0.13"}, // 0.125 read 1e-10 above rounds up
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.first.text.ToStdString());
        // The token list names the variable, so the next evaluation picks up the new value.
        won->setValue(row.first);
        EXPECT_EQ(row.second, predicate.evaluate(tokens, -1).text);
    }
    // Evaluation must leave the list as it was: still eight tokens, with the variable at index 2
    // as a function token and not replaced by the last value. Otherwise the second row would
    // already show the first row's amount.
    EXPECT_EQ(8, tokens.getCount());
    EXPECT_EQ(QE_Token::TYPE_FUNCTION, tokens[2].type);
    EXPECT_EQ("amt_won", tokens[2].text);
}

TEST_F(QE_PredicateTest, ZeroArgumentFunctionsResolveBeforeGrouping)
{
    int calls = 0;
    // The two differ only in their argument count: -1 takes whatever is passed, while 0 is
    // replaced by its value wherever the name stands, before parentheses are looked at.
    predicate.addFunction(new CountingFunction("count_any", -1, &calls));
    predicate.addFunction(new CountingFunction("count_none", 0, &calls));
    EXPECT_EQ("0|int", result("count_none"));
    EXPECT_EQ("3|int", result("count_any(1, 2, 3)"));
    EXPECT_EQ("0|int", result("count_any()"));
    EXPECT_EQ("2|int", result("count_any(1, , 2)")); // an empty part adds no argument
    // The inner name is called without arguments and gives 0, and that value is the single
    // argument of the outer call, so this row counts two calls.
    EXPECT_EQ("1|int", result("count_any(count_any)"));
    // The name is already replaced by its value when the empty parentheses are reached, which
    // leaves a value next to an empty group with no operator between them.
    EXPECT_EQ(error("Expression: Invalid operation specified in expression"), result("count_none()"));
    // One call each for count_none, count_any(1, 2, 3), count_any() and count_any(1, , 2), two for
    // the nested one and one for count_none().
    EXPECT_EQ(7, calls); // count_none() still ran before its group failed
}

namespace
{
// Returns the text of its argument as it arrives, read directly as functions outside the
// engine may read it.
class RawTextFunction : public QE_Function
{
public:
    // Takes exactly one argument, so the evaluator refuses other counts before execute reads
    // arguments[0].
    RawTextFunction()
        : QE_Function("raw_text", 1, "", "")
    {
    }
    // Reads the text member and not getText(), so an argument whose text has not been printed yet
    // would show as "[]". The brackets make such an empty text visible.
    QE_Token execute(Array<QE_Token> arguments) override
    {
        return QE_Token("[" + arguments[0].text + "]", QE_Token::TYPE_STRING);
    }
};
}

// Real results inside an evaluation are kept as numbers; every result, every argument of a
// function and every text made from them must still show the printed text.
TEST_F(QE_PredicateTest, RealResultsShowTheirTextsWhereverTheyLeaveTheEvaluation)
{
    predicate.addFunction(new RawTextFunction());
    // A held real may have an empty text until it is asked for, which makes this variable the case
    // where a missing print would show.
    variable("half", QE_Token::heldReal(0.5));
    variable("a", QE_Token::fromInt(3));
    EXPECT_EQ("0.500000000000|double", result("half"));
    EXPECT_EQ("0.500000000000|double", result("(half)"));
    EXPECT_EQ("[0.500000000000]|string", result("raw_text(half)"));
    // format inserts the shown text with six decimals, while raw_text above sees all twelve.
    EXPECT_EQ("0.500000 half|string", result("format('{1} half', half)"));
    EXPECT_EQ("true|bool", result("half * 2 > 0.99"));

    // Each computed real reaches a function as the text that the same expression gives
    // as a result.
    const char* const reals[] = {"1 / 3",       "(1 / 3) * 3", "a / 2 * 1.5", "half * a",     "2.5 ^ 2",
                                 "1 / 3 * 30000", "half - 4",  "0.1 + 0.2",   "a / 7 + half", "-1.5 * a"};
    for (const char* expression : reals)
    {
        SCOPED_TRACE(expression);
        const QE_Token value = eval(expression);
        ASSERT_EQ(QE_Token::TYPE_DOUBLE, value.type);
        ASSERT_FALSE(value.text.empty());
        // The expression goes inside the call's parentheses as a whole, so it is the argument and
        // its value has to arrive with the same twelve decimals.
        EXPECT_EQ("[" + value.text.ToStdString() + "]|string", result(wxString("raw_text(") + expression + ")"));

        const Array<QE_Token> tokens = predicate.parsePredicate(expression, true);
        // evaluateHeld may return the number without its text. The readings below come before
        // settle(), because afterwards the text is there and they would no longer test the held
        // state.
        QE_Token held = predicate.evaluateHeld(tokens, -1);
        EXPECT_EQ(trimValuePrecision(value), trimValuePrecision(held));
        EXPECT_EQ(value.getValueNumberDouble(QE_Token::PRECISION_TRUNCATED),
                  held.getValueNumberDouble(QE_Token::PRECISION_TRUNCATED));
        // Settling fills in the text, which must equal the one the ordinary evaluation gave.
        held.settle();
        EXPECT_EQ(value.text, held.text);
    }
}
