/*
 * Answers the played-minutes and session-information calls by forwarding them to the shared
 * LookupManager. Each execute turns its tokens into integers with number, adds the stored query
 * pointer and passes the answer through count, which makes the integer token. The
 * session-information calls also take a text as their first argument, which moves the ids and
 * dates one place to the right. Nothing is cached here, so repeated calls go to the manager again.
 */
#include "Database/Expressions/QE_FunctionsSessions.h"

#include "Database/Lookups/LookupManager.h"

namespace
{
using T = QE_Token;

// Returns a reference to the one shared manager, so its state is common to every function here.
LookupManager& lookups()
{
    return LookupManager::sm_inst;
}

// Reads by position with no bounds test; the index must lie below the argument count the
// constructor declares.
int number(const Array<T>& arguments, int at)
{
    return arguments[at].getValueNumberInt();
}

// A failed count shows as none.
T count(int value)
{
    // Only -1 is mapped to 0; any other value, negative ones included, passes unchanged.
    return T::fromInt(value == -1 ? 0 : value);
}

// Chosen by overload when the manager call returns a double. The fraction is dropped toward zero
// before the test for -1, so 12.9 gives 12 and -1.0 gives 0.
T count(double value)
{
    return count(static_cast<int>(value));
}
} // namespace

// The query pointer is only stored, neither tested nor released here, so the query must outlive
// the function object.
#define VN_QE_SESSION_CONSTRUCTOR(ClassName, name, arguments, usage, description)                                      \
    ClassName::ClassName(Query* query)                                                                                 \
        : QE_Function(name, arguments, usage, description)                                                             \
        , m_query(query)                                                                                               \
    {                                                                                                                  \
    }

// The number after each name is the argument count handed to QE_Function. It has to cover the
// highest index that execute reads: lookup_sessioninfo_day declares 5 and reads 0 to 4.
VN_QE_SESSION_CONSTRUCTOR(QE_FunctionLookupRealMinutesLimit, "lookup_realminutes_limit", 2,
                          "lookup_realminutes_limit( id_player, id_limit )",
                          "Finds the actual minutes played for the given player at the given limit.  Returns a number.")
VN_QE_SESSION_CONSTRUCTOR(QE_FunctionLookupRealMinutesPlayer, "lookup_realminutes_player", 1,
                          "lookup_realiminutes_player( id_player )",
                          "Finds the actual minutes played for the given player.  Returns a number.")
VN_QE_SESSION_CONSTRUCTOR(QE_FunctionLookupRealMinutesMonth, "lookup_realminutes_month", 3,
                          "lookup_realminutes_month( id_player , month , year )",
                          "Finds the actual minutes played for the given player in the given month/year.  Returns a "
                          "number.")
VN_QE_SESSION_CONSTRUCTOR(QE_FunctionLookupRealMinutesDay, "lookup_realminutes_day", 4,
                          "lookup_realminutes_day( id_player , day , month , year )",
                          "Finds the actual minutes played for the given player in the given day/month/year.  Returns "
                          "a number.")
VN_QE_SESSION_CONSTRUCTOR(QE_FunctionLookupSessionInfoLimit, "lookup_sessioninfo_limit", 3,
                          "lookup_sessioninfo_limit( id_player, id_limit )",
                          "Finds the information for the given player at the given limit.  Returns a number.")
VN_QE_SESSION_CONSTRUCTOR(QE_FunctionLookupSessionInfoPlayer, "lookup_sessioninfo_player", 2,
                          "lookup_sessioninfo_player( info, id_player )",
                          "Finds the information for the given player.  Returns a number.")
VN_QE_SESSION_CONSTRUCTOR(QE_FunctionLookupSessionInfoMonth, "lookup_sessioninfo_month", 4,
                          "lookup_sessioninfo_month( info, id_player , month , year )",
                          "Finds the information for the given player in the given month/year.  Returns a number.")
VN_QE_SESSION_CONSTRUCTOR(QE_FunctionLookupSessionInfoDay, "lookup_sessioninfo_day", 5,
                          "lookup_sessioninfo_day( info, id_player , day , month , year )",
                          "Finds the information for the given player in the given day/month/year.  Returns a "
                          "number.")

#undef VN_QE_SESSION_CONSTRUCTOR

T QE_FunctionLookupRealMinutesLimit::execute(Array<T> arguments)
{
    // The player comes before the limit; both are plain integers, so swapping them would compile
    // and silently ask for the wrong data.
    return count(lookups().getRealMinutesPlayedByLimit(m_query, number(arguments, 0), number(arguments, 1)));
}

T QE_FunctionLookupRealMinutesPlayer::execute(Array<T> arguments)
{
    return count(lookups().getRealMinutesPlayedByPlayer(m_query, number(arguments, 0)));
}

T QE_FunctionLookupRealMinutesMonth::execute(Array<T> arguments)
{
    // Month precedes year, in the order of the expression: ( 7 , 3 , 2020 ) asks for player 7 in
    // month 3 of 2020.
    return count(lookups().getRealMinutesPlayedByMonth(m_query, number(arguments, 0), number(arguments, 1),
                                                       number(arguments, 2)));
}

T QE_FunctionLookupRealMinutesDay::execute(Array<T> arguments)
{
    // The date runs day, month, year, matching the usage text; keep the two in step when changing
    // either.
    return count(lookups().getRealMinutesPlayedByDay(m_query, number(arguments, 0), number(arguments, 1),
                                                     number(arguments, 2), number(arguments, 3)));
}

T QE_FunctionLookupSessionInfoLimit::execute(Array<T> arguments)
{
    // The text at index 0 selects the information and goes to the manager ahead of the query, so
    // the player is read from index 1 and the limit from index 2.
    return count(lookups().getSessionInfoByLimit(trimValuePrecision(arguments[0]), m_query, number(arguments, 1),
                                                 number(arguments, 2)));
}

T QE_FunctionLookupSessionInfoPlayer::execute(Array<T> arguments)
{
    return count(lookups().getSessionInfoByPlayer(trimValuePrecision(arguments[0]), m_query, number(arguments, 1)));
}

T QE_FunctionLookupSessionInfoMonth::execute(Array<T> arguments)
{
    // Same date order as the minutes function for a month, but starting at index 2 because the
    // information text takes index 0.
    return count(lookups().getSessionInfoByMonth(trimValuePrecision(arguments[0]), m_query, number(arguments, 1),
                                                 number(arguments, 2), number(arguments, 3)));
}

T QE_FunctionLookupSessionInfoDay::execute(Array<T> arguments)
{
    // The longest of these calls: information, player, day, month and year occupy indexes 0 to 4,
    // and count again turns a result of -1 into 0.
    return count(lookups().getSessionInfoByDay(trimValuePrecision(arguments[0]), m_query, number(arguments, 1),
                                               number(arguments, 2), number(arguments, 3), number(arguments, 4)));
}
