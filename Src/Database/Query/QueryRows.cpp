/*
 * Reads a query's result row by row and turns each row, or each group of rows, into the values
 * shown. A step puts the result columns into tokens and predicate variables, evaluates the
 * variable expressions, then the display values and data points, each stage reading what the one
 * before has set. Summaries are gathered along the way and completed when the rows run out.
 * Columns with remote values need an earlier remote pass over the same rows, which stores their
 * values and leaves the summaries alone. The accessors at the end read the current row.
 */
#include <cstring>
#include <ctime>
#include <exception>

#include "Core/DateFunctions.h"
#include "Core/Exception.h"
#include "Core/StringFunctions.h"
#include "Core/Time.h"
#include "Database/Connection.h"
#include "Database/Query/Query.h"
#include "Database/Query/QueryInternal.h"

using namespace QueryInternal;

namespace
{
// Range groups take rows that start or end within half an hour of the group's span.
const wxTimeSpan kRangeSlack = wxTimeSpan::Milliseconds(1800000);

int hexDigit(wxUniChar c)
{
    if (c >= '0' && c <= '9')
        return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<int>(c - 'a') + 10;
    if (c >= 'A' && c <= 'F')
        return static_cast<int>(c - 'A') + 10;
    return -1;
}

// Two hexadecimal digits from `at`; a pair that is not one counts 0.
int hexPair(const wxString& text, size_t at)
{
    if (at + 1 >= text.length())
        return 0;
    const int high = hexDigit(text[at]);
    const int low = hexDigit(text[at + 1]);
    // "1f" gives 1 * 16 + 15 = 31, while "1g" gives 0 as a whole, not 16.
    return high < 0 || low < 0 ? 0 : high * 16 + low;
}

wxDateTime parseDate(const wxString& text)
{
    // Empty text gives an invalid date without asking the parser; callers test IsValid before they
    // compare.
    return text.empty() ? wxDateTime() : Time::LegacyParseDate(text, false);
}

wxString withContext(const std::exception& e, const char* what, int number, const wxString& expression)
{
    // The expression is joined on rather than passed through Format, so a percent sign in it is
    // not taken for a format specifier. Numbers count from 1, as the callers pass i + 1.
    return exceptionMessage(e) + wxString::Format(" (%s %d: \"", what, number) + expression + "\")";
}

void emptyRecords(Array<Query::column_info>& records)
{
    // The empty text marks a summary that has no value yet, which makes min and max take the first
    // value of the next group as it comes. The expression tokens and variables of the records
    // stay.
    const QE_Token empty(wxString(), QE_Token::TYPE_STRING);
    for (Query::column_info& record : records)
    {
        record.value = empty;
        record.summaryValue = empty;
        record.summaryText.clear();
    }
}
} // namespace

// ---- summary kinds -------------------------------------------------------------------------

void Query::calculateSummary(const wxString& kind, int32_t type, QE_Token& accumulator, QE_Token& value,
                             wxString& state)
{
    // Folds one value into the accumulator by the rule that the kind names; a column without a
    // kind keeps its accumulator untouched, as does an unknown word. The same code gathers rows
    // into a group and groups into the query's total.
    if (kind.empty())
        return;
    // Summaries keep values beyond the row, where their texts are read.
    value.settle();
    if (kind == L"sum" || kind == L"average")
    {
        // An average is only a running sum at this point; finishSummary divides the query's totals
        // once the last row is in.
        accumulator = QE_Token(accumulator.getValueNumberDouble(QE_Token::PRECISION_TRUNCATED) +
                               value.getValueNumberDouble(QE_Token::PRECISION_TRUNCATED));
    }
    else if (kind == L"count")
    {
        accumulator = QE_Token::fromInt(accumulator.getValueNumberInt() + 1);
    }
    else if (kind == L"countunique")
    {
        // The state lists the members seen between bars. After "a" and "b" it is "|a|b|", three
        // bars less one giving 2, and a second "a" is found and changes nothing. A bar inside a
        // value is replaced first, since it would otherwise count as one more member.
        const wxString member = wxReplace(trimValuePrecision(value), "|", "~!~");
        if (state.Contains("|" + member + "|"))
            return;
        if (state.empty())
            state = "|";
        state += member + "|";
        accumulator = QE_Token::fromInt(static_cast<int32_t>(state.Freq('|')) - 1);
    }
    else if (kind == L"min" || kind == L"max")
    {
        const bool min = kind == L"min";
        if (type == VALTYPE_BOOL)
        {
            accumulator = QE_Token(min ? "min:BOOL" : "max:BOOL", QE_Token::TYPE_STRING);
            return;
        }
        if (type == VALTYPE_DATE)
        {
            // Dates are compared as dates and not as texts. A value that is no date is passed
            // over, and an accumulator that is none yet, as at the first row, is replaced by the
            // first valid candidate.
            const wxDateTime candidate = parseDate(trimValuePrecision(value));
            if (!candidate.IsValid())
                return;
            const wxDateTime current = parseDate(trimValuePrecision(accumulator));
            if (!current.IsValid() || (min ? candidate.IsEarlierThan(current) : candidate.IsLaterThan(current)))
                accumulator = QE_Token(wxFormatDateTime(candidate, "datetimes"), QE_Token::TYPE_STRING);
            return;
        }
        if (type != VALTYPE_INT && type != VALTYPE_FLOAT && type != VALTYPE_OTHER && type != VALTYPE_STRING &&
            type != VALTYPE_BIGINT)
            return;
        // An accumulator without text has seen no value, so the first one is taken without a
        // comparison.
        if (trimValuePrecision(accumulator).empty())
        {
            accumulator = value;
            return;
        }
        int order = 0;
        if (type == VALTYPE_INT)
        {
            const int32_t a = value.getValueNumberInt();
            const int32_t b = accumulator.getValueNumberInt();
            order = a < b ? -1 : (a > b ? 1 : 0);
        }
        else if (type == VALTYPE_FLOAT)
        {
            const double a = value.getValueNumberDouble(QE_Token::PRECISION_TRUNCATED);
            const double b = accumulator.getValueNumberDouble(QE_Token::PRECISION_TRUNCATED);
            order = a < b ? -1 : (a > b ? 1 : 0);
        }
        else
        {
            // The remaining types compare as text and case-sensitively, so "B" comes before "a".
            order = trimValuePrecision(value).Cmp(trimValuePrecision(accumulator));
        }
        // The comparison is strict: of equal values the one met first stays.
        if (min ? order < 0 : order > 0)
            accumulator = value;
    }
    else if (kind == L"copy")
    {
        accumulator = value;
    }
    else if (kind == L"append")
    {
        // The separator goes in only when there is text already: "a" then "b" gives "a, b".
        // Repeated values are kept.
        const wxString text = trimValuePrecision(accumulator);
        accumulator = QE_Token(text + (text.empty() ? "" : ", ") + trimValuePrecision(value), QE_Token::TYPE_STRING);
    }
}

// ---- reading a row -------------------------------------------------------------------------

void Query::extractValue(ResultSet& rs, int column, int32_t type, QE_Token& value, QE_FunctionVariable* variable)
{
    // Reads one column of the current row by its declared type. A type outside the list leaves the
    // token with its earlier value.
    switch (type)
    {
    case VALTYPE_INT:
        value = QE_Token::fromInt(rs.getInt(column));
        break;
    case VALTYPE_BIGINT:
        value = QE_Token(rs.getBigInt(column), QE_Token::TYPE_STRING);
        break;
    case VALTYPE_FLOAT:
        // Held as a number: display values compute with it, few rows ever show its text.
        value = QE_Token::heldReal(rs.getDouble(column));
        break;
    case VALTYPE_BOOL:
        value = QE_Token::fromBool(rs.getBool(column));
        break;
    case VALTYPE_DATE:
    {
        // Nearly every row of a hand list has a time stamp: the server's text is turned
        // into the shown one directly, the toolkit's parser only reads what that refuses.
        wxString text;
        if (!formatServerTimestamp(rs.getRawString(column), m_timestampHour, text))
            text = wxFormatDateTime(rs.getDateTime(column), "datetimes");
        value = QE_Token(text, QE_Token::TYPE_STRING);
        break;
    }
    case VALTYPE_OTHER:
    case VALTYPE_STRING:
        value = QE_Token(rs.getString(column), QE_Token::TYPE_STRING);
        break;
    default:
        break;
    }
    // Passing no variable reads a value without publishing it. The range keys in nextGrouped are
    // read this way, because their row may turn out to belong to the next group.
    if (variable)
        variable->setValue(value);
}

namespace
{
// The digits at raw[at .. at + count) as a number; -1 when one is no digit.
int digitsAt(const char* raw, int at, int count)
{
    int value = 0;
    for (int i = at; i < at + count; ++i)
    {
        if (raw[i] < '0' || raw[i] > '9')
            return -1;
        value = value * 10 + (raw[i] - '0');
    }
    return value;
}

// Whether the local wall-clock time names one instant that reads back as itself.
bool readsBack(int year, int month, int day, int hour, int minute, int second, std::time_t& instant)
{
    // mktime moves impossible fields on to a real time, so 31 April becomes 1 May and no longer
    // matches on the way back. The same happens to a time in an hour skipped by a clock change.
    // The -1 for isdst lets the library decide about summer time.
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    instant = std::mktime(&tm);
    // -1 is the error value of mktime. It can't be confused with a real instant here, as
    // formatServerTimestamp admits no year before 1971.
    if (instant == static_cast<std::time_t>(-1))
        return false;
    std::tm back{};
    if (!localtime_r(&instant, &back))
        return false;
    return back.tm_year == year - 1900 && back.tm_mon == month - 1 && back.tm_mday == day && back.tm_hour == hour &&
           back.tm_min == minute && back.tm_sec == second;
}

// Whether no clock change touches the local hour: its first and last second read back as
// themselves, one hour less a second apart, and so do the seconds an hour either side of
// them (a clock set back repeats the hour before or after the change).
bool plainHour(int year, int month, int day, int hour)
{
    std::time_t first = 0;
    std::time_t last = 0;
    // From minute 0, second 0 to minute 59, second 59 there are 59 * 60 + 59 = 3599 seconds;
    // another distance means the clock was changed within the hour.
    if (!readsBack(year, month, day, hour, 0, 0, first) || !readsBack(year, month, day, hour, 59, 59, last) ||
        last - first != 3599)
        return false;
    // The instants an hour before and after must show other wall-clock hours: when they
    // show this one, the hour is repeated and a wall-clock time of it names two instants.
    for (const std::time_t other : {first - 3600, last + 3600})
    {
        std::tm tm{};
        if (!localtime_r(&other, &tm))
            return false;
        // When a clock goes back from 3:00 to 2:00, the hour 2 runs twice. Whichever run mktime
        // picked, the instant an hour before or after it shows hour 2 again, and the hour is
        // refused.
        if (tm.tm_year == year - 1900 && tm.tm_mon == month - 1 && tm.tm_mday == day && tm.tm_hour == hour)
            return false;
    }
    return true;
}
} // namespace

bool Query::formatServerTimestamp(const char* raw, timestamp_hour& hour, wxString& text)
{
    // Returns false for whatever it can't convert with certainty, and the caller then takes the
    // slower parser. The text is written only when the result is true.
    if (!raw)
        return false;
    const size_t length = std::strlen(raw);
    // Plain, or with a two-digit zone offset ("+01"), which the server result set drops too.
    if (length != 19 && !(length == 22 && (raw[19] == '+' || raw[19] == '-') && digitsAt(raw, 20, 2) >= 0))
        return false;
    // The length was checked first, so these positions and the digits read below all lie within
    // the text.
    if (raw[4] != '-' || raw[7] != '-' || raw[10] != ' ' || raw[13] != ':' || raw[16] != ':')
        return false;
    const int year = digitsAt(raw, 0, 4);
    const int month = digitsAt(raw, 5, 2);
    const int day = digitsAt(raw, 8, 2);
    const int hours = digitsAt(raw, 11, 2);
    const int minute = digitsAt(raw, 14, 2);
    const int second = digitsAt(raw, 17, 2);
    // digitsAt answers -1 for a field that holds something other than digits, and the lower bounds
    // here reject that together with values out of range.
    if (year < 1971 || year > 2036 || month < 1 || month > 12 || day < 1 || day > 31 || hours < 0 || hours > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 59)
        return false;
    // Each field after the year takes two decimal places, so different hours never share a key.
    // Neighbouring rows often fall in the same hour and then skip the calendar calls of plainHour;
    // a refused hour is remembered as well.
    const int64_t key = ((static_cast<int64_t>(year) * 100 + month) * 100 + day) * 100 + hours;
    if (hour.key != key)
    {
        // An impossible day (31 April) does not read back, so it goes the long way too.
        hour.plain = plainHour(year, month, day, hours);
        hour.key = key;
    }
    if (!hour.plain)
        return false;
    // Just the first 19 characters are copied, which drops a zone offset. The only dashes among
    // them are the two in the date, since the other positions have been checked to be digits, a
    // blank or colons.
    wxStringCharType shown[19];
    for (size_t i = 0; i < 19; ++i)
        shown[i] = static_cast<wxStringCharType>(raw[i] == '-' ? '/' : raw[i]);
    text.assign(shown, 19);
    return true;
}

QE_Token Query::evaluate(const Array<QE_Token>& tokens, int decimals)
{
    // Without tokens there is nothing to evaluate, and the result is a default token.
    if (tokens.getCount() == 0)
        return QE_Token();
    return m_predicate->evaluate(tokens, decimals);
}

void Query::evaluateVariables(Array<column_info>& variables, QE_Predicate& predicate)
{
    for (int i = 0; i < variables.getCount(); ++i)
    {
        column_info& variable = variables[i];
        try
        {
            variable.value = variable.valueTokens.getCount() == 0 ? QE_Token()
                                                                   : predicate.evaluate(variable.valueTokens, -1);
            // Each result is published at once, so that a later expression in the list can read
            // it. The predicate passed in must be the one these variables were registered with,
            // the row's or the group's.
            variable.variable->setValue(variable.value);
        }
        catch (const std::exception& e)
        {
            throw Exception(withContext(e, "Variable column", i + 1, variable.expression));
        }
    }
}

bool Query::next()
{
    return next(false);
}

bool Query::next(bool remotePass)
{
    wxMutexLocker lock(m_mutex);
    // The grouped path runs with this lock held, as it takes none itself.
    if (!m_grouping.empty())
        return nextGrouped(remotePass);
    // Once the end has been reached the result set is gone and further calls stop here. That keeps
    // finishSummary from running again and dividing the averages a second time.
    if (!m_resultSet)
        return false;

    // The limit bounds the rows turned into display values; the run delivers exactly
    // m_rowLimit rows of a larger result, as getRowCount reports.
    if (m_currentRow >= m_rowLimit || !m_resultSet->next())
    {
        // A remote pass gathers no summaries, so it has none to finish. The result set is let go
        // before the connection it was read from.
        if (!remotePass && m_hasSummary)
            finishSummary();
        m_resultSet.release();
        m_connection.release();
        return false;
    }

    ++m_currentRow;
    // The counter is set before the expressions are evaluated, since they may use row_count; the
    // first row is number 1.
    m_rowCount->setValue(QE_Token::fromInt(m_currentRow));
    ResultSet& rs = *m_resultSet;
    for (int k = 0; k < m_columns.getCount(); ++k)
    {
        column_info& column = m_columns[k];
        extractValue(rs, k, column.type, column.value, column.variable.get());
        // The lengths are compared first because that is cheap and rules out most names before the
        // comparison that ignores case. The weights added up here become the divisor of the
        // averages in finishSummary.
        if (!remotePass && !m_summaryWeight.empty() && column.name.length() == m_summaryWeight.length() &&
            column.name.IsSameAs(m_summaryWeight, false))
        {
            m_rowWeight = column.value.getValueNumberDouble(QE_Token::PRECISION_TRUNCATED);
            m_summaryWeightTotal += m_rowWeight;
        }
    }
    const bool summarise = !remotePass && m_hasSummary;
    if (summarise)
    {
        for (column_info& column : m_columns)
            calculateSummary(column.summary, column.type, column.summaryValue, column.value, column.summaryText);
    }
    // This has to wait for the columns, whose variables these expressions read; the summaries of
    // the variables in turn need the values computed here.
    evaluateVariables(m_variables, *m_predicate);
    if (summarise)
    {
        for (column_info& variable : m_variables)
            calculateSummary(variable.summary, variable.type, variable.summaryValue, variable.value,
                             variable.summaryText);
    }
    computeDisplayValues(remotePass);
    computeDataPoints();
    return true;
}

bool Query::nextGrouped(bool remotePass)
{
    // The call that delivered the last group had already used up the result set. The summary is
    // therefore finished one call later, when m_currentRow holds the number of groups.
    if (!m_resultSet)
    {
        if (!remotePass && m_hasSummary)
            finishSummary();
        return false;
    }
    // Only the group's own accumulators start afresh; the summaries in m_columns and m_variables
    // run on across the groups.
    emptyRecords(m_groupColumns);
    emptyRecords(m_groupVariables);

    const wxStringArray keys = splitList(m_grouping);
    // A range needs two key columns, start and end, of date type. Without one the loop below has
    // no reason to stop early and gathers the whole result into a single group.
    const bool ranged = keys.getCount() >= 2 && m_groupType == VALTYPE_DATE && m_groups.getCount() > 0;
    bool gathered = false;
    for (;;)
    {
        if (m_rowPending)
        {
            // The result set still stands on the row that ended the previous group. Advancing it
            // now would lose that row.
            m_rowPending = false;
        }
        else if (!m_resultSet->next())
        {
            m_resultSet.release();
            m_connection.release();
            break;
        }
        ResultSet& rs = *m_resultSet;

        if (ranged)
        {
            QE_Token key[2];
            for (int n = 0; n < 2; ++n)
            {
                for (int k = 0; k < m_columns.getCount(); ++k)
                {
                    if (m_columns[k].name != keys[n])
                        continue;
                    const int32_t type = m_columns[k].type;
                    if (type == VALTYPE_INT || type == VALTYPE_BIGINT || type == VALTYPE_FLOAT || type == VALTYPE_BOOL)
                        extractValue(rs, k, type, key[n], nullptr);
                    else
                        key[n] = QE_Token(rs.getString(k), QE_Token::TYPE_STRING);
                }
            }
            group_info& range = m_groups[0];
            if (range.min.empty())
            {
                // The first row sets the span and is not compared with anything.
                range.min = trimValuePrecision(key[0]);
                range.max = trimValuePrecision(key[1]);
            }
            else
            {
                const wxDateTime g0 = parseDate(range.min);
                const wxDateTime g1 = parseDate(range.max);
                wxDateTime r0 = parseDate(trimValuePrecision(key[0]));
                wxDateTime r1 = parseDate(trimValuePrecision(key[1]));
                if (r1.IsValid() && r0.IsValid() && r1.IsEarlierThan(r0))
                {
                    // A row whose end lies before its start is turned round, so that the overlap
                    // test and the widening below can rely on the order.
                    std::swap(key[0], key[1]);
                    std::swap(r0, r1);
                }
                // With a group from 20:00 to 21:00, a row from 21:20 to 22:00 belongs, as it
                // starts no later than 21:30, while one starting at 21:40 does not. Exactly 21:30
                // still belongs.
                const bool belongs = r0.IsValid() && r1.IsValid() && g0.IsValid() && g1.IsValid() &&
                                     !r0.IsLaterThan(g1 + kRangeSlack) && !r1.IsEarlierThan(g0 - kRangeSlack);
                if (!belongs)
                {
                    // This row opens the next group, on the next call.
                    range.min = trimValuePrecision(key[0]);
                    range.max = trimValuePrecision(key[1]);
                    m_rowPending = true;
                    break;
                }
                // The span grows with its rows, so the next row is measured against the wider one.
                // Only the open group is compared, which means that rows of one span must follow
                // each other in the result.
                if (r0.IsEarlierThan(g0))
                    range.min = trimValuePrecision(key[0]);
                if (r1.IsLaterThan(g1))
                    range.max = trimValuePrecision(key[1]);
            }
        }

        gathered = true;
        for (int i = 0; i < m_groupColumns.getCount(); ++i)
        {
            column_info& column = m_groupColumns[i];
            // The index of the group column is also its position in the result row, so the group
            // columns must keep the order of the select list.
            extractValue(rs, i, column.type, column.value, column.variable.get());
        }
        for (column_info& column : m_groupColumns)
            calculateSummary(column.summary, column.type, column.summaryValue, column.value, column.summaryText);
        evaluateVariables(m_groupVariables, *m_groupPredicate);
        for (column_info& variable : m_groupVariables)
            calculateSummary(variable.summary, variable.type, variable.summaryValue, variable.value,
                             variable.summaryText);
    }

    // An empty result delivers no group at all rather than one with empty values.
    if (!gathered)
        return false;
    // The loop below pairs both lists by index and would read past the shorter one.
    if (m_columns.getCount() != m_groupColumns.getCount())
        throw Exception(wxString::Format("Group results count mismatch (%d/%d)", m_columns.getCount(),
                                         m_groupColumns.getCount()));

    // Groups are numbered as they are delivered, so that the row counter and the values
    // precalculated per row belong to the group being shown.
    ++m_currentRow;
    m_rowCount->setValue(QE_Token::fromInt(m_currentRow));
    const bool summarise = !remotePass && m_hasSummary;
    for (int i = 0; i < m_columns.getCount(); ++i)
    {
        column_info& column = m_columns[i];
        // The group's summary becomes the column's value and is then summarised again for the
        // query. If one group sums 2 and 3 and the next holds only 4, the values are 5 and 4, and
        // a "max" over them is 5.
        column.value = m_groupColumns[i].summaryValue;
        column.variable->setValue(column.value);
        if (summarise)
            calculateSummary(column.summary, column.type, column.summaryValue, column.value, column.summaryText);
    }
    for (int i = 0; i < m_variables.getCount(); ++i)
    {
        column_info& variable = m_variables[i];
        try
        {
            if (variable.summary == L"append")
            {
                if (m_variables.getCount() != m_groupVariables.getCount())
                    throw Exception(wxString::Format("Group variables count mismatch (%d/%d)", m_variables.getCount(),
                                                     m_groupVariables.getCount()));
                variable.value = m_groupVariables[i].summaryValue;
            }
            else
            {
                // The expression is computed anew from the group's column values, not gathered
                // from the rows. A ratio of summed columns over rows 1/2 and 3/4 thus becomes 4/6
                // and not the mean of the two ratios.
                variable.value = evaluate(variable.valueTokens, -1);
            }
            variable.variable->setValue(variable.value);
        }
        catch (const Exception& e)
        {
            // The mismatch concerns the lists and not this expression, so it passes on without the
            // expression's context. It is recognised by the start of its text, which must stay the
            // same as in the throw above.
            if (e.getMessage().StartsWith(L"Group variables count mismatch"))
                throw;
            throw Exception(withContext(e, "Variable column", i + 1, variable.expression));
        }
        catch (const std::exception& e)
        {
            throw Exception(withContext(e, "Variable column", i + 1, variable.expression));
        }
    }
    if (summarise)
    {
        for (column_info& variable : m_variables)
            calculateSummary(variable.summary, variable.type, variable.summaryValue, variable.value,
                             variable.summaryText);
    }
    computeDisplayValues(remotePass);
    computeDataPoints();
    return true;
}

void Query::computeDisplayValues(bool remotePass)
{
    for (int i = 0; i < m_displayColumns.getCount(); ++i)
    {
        display_info& display = m_displayColumns[i];
        try
        {
            if (remotePass)
            {
                // A remote pass works only on columns that hold a list of remote values, and adds
                // one entry per row. An entry is added even when remote calls are not allowed, so
                // that positions and row numbers stay in step.
                if (!display.remoteValues)
                    continue;
                if (m_allowRemoteCalls)
                    display.current = evaluate(display.valueTokens, -1);
                display.remoteValues->add(display.current);
                continue;
            }
            if (display.remoteValues)
            {
                const int held = display.remoteValues->getCount();
                if (held < m_currentRow)
                    throw Exception(wxString::Format("Remote value for stat '%s' was not calculated (%d/%d)",
                                                     display.statName, held, m_currentRow));
                // Row n finds its value at index n - 1, so both passes must deliver the same rows
                // in the same order.
                display.current = (*display.remoteValues)[m_currentRow - 1];
            }
            else
            {
                // A real value stays held as a number: cells read it as one, and its
                // text is printed only where a text is asked for.
                display.current = display.valueTokens.getCount() == 0
                                      ? QE_Token()
                                      : m_predicate->evaluateHeld(display.valueTokens, -1);
            }
            // Running totals for the averaged summary are kept per display column. Columns marked
            // IGNORE at load are left out, and a value that is neither an integer nor a real adds
            // nothing.
            if (m_summaryAverage && trimValuePrecision(display.summaryValue) != L"IGNORE")
            {
                if (display.current.type == QE_Token::TYPE_INT)
                    display.summaryValue = QE_Token::fromInt(display.summaryValue.getValueNumberInt() +
                                                             display.current.getValueNumberInt());
                else if (display.current.type == QE_Token::TYPE_DOUBLE)
                    display.summaryValue =
                        QE_Token(display.summaryValue.getValueNumberDouble(QE_Token::PRECISION_TRUNCATED) +
                                 display.current.getValueNumberDouble(QE_Token::PRECISION_TRUNCATED));
            }
        }
        catch (const std::exception& e)
        {
            throw Exception(withContext(e, "Display column", i + 1, display.value));
        }
    }
}

void Query::computeDataPoints()
{
    try
    {
        for (datapoint_info& point : m_dataPoints)
        {
            point.currentValue = evaluate(point.valueTokens, -1).getValueNumberDouble(QE_Token::PRECISION_TRUNCATED);
            point.currentDisplay = trimValuePrecision(evaluate(point.displayTokens, -1));
        }
    }
    catch (const std::exception& e)
    {
        throw Exception("Error: Exception evaluating graph expressions: " + exceptionMessage(e));
    }
}

void Query::finishSummary()
{
    for (Array<column_info>* list : {&m_columns, &m_variables})
    {
        for (column_info& record : *list)
        {
            if (record.summary == L"average")
            {
                // With no weight column a total of 30 over 4 rows gives 7.5; with one, the divisor
                // is the sum of the weights instead of the row count.
                const double divisor = m_summaryWeight.empty() ? static_cast<double>(m_currentRow) : m_summaryWeightTotal;
                // No rows (or no weight) average to 0 rather than to a "nan" text.
                const double total = record.summaryValue.getValueNumberDouble(QE_Token::PRECISION_TRUNCATED);
                record.summaryValue = QE_Token(divisor == 0.0 ? 0.0 : total / divisor);
            }
            // From here on the variables hold totals instead of the last row's values, and this is
            // what expressions evaluated afterwards will read.
            record.variable->setValue(record.summaryValue);
        }
    }
}

// ---- display-column accessors ----------------------------------------------------------------

bool Query::validColumn(int column) const
{
    return column >= 0 && column < m_displayColumns.getCount();
}

int Query::getDisplayColCount()
{
    wxMutexLocker lock(m_mutex);
    return m_displayColumns.getCount();
}

Array<int> Query::getDisplayColSort()
{
    wxMutexLocker lock(m_mutex);
    // The copy is made under the lock, so the caller's list does not change when a reload replaces
    // the query's own. Its entries match those of getDisplayColSortAsc by index.
    Array<int> copy;
    for (int column : m_sortColumns)
        copy.add(column);
    return copy;
}

Array<bool> Query::getDisplayColSortAsc()
{
    wxMutexLocker lock(m_mutex);
    Array<bool> copy;
    for (bool ascending : m_sortAscending)
        copy.add(ascending);
    return copy;
}

// Each getter takes the lock, answers the fallback for a column out of range and otherwise
// evaluates the expression, in which d stands for the display column. The value getters describe
// the row that next delivered last.
#define VN_QUERY_DISPLAY_GETTER(Type, Name, Expression, Fallback)                                                    \
    Type Query::Name(int column)                                                                                     \
    {                                                                                                                \
        wxMutexLocker lock(m_mutex);                                                                                 \
        if (!validColumn(column))                                                                                    \
            return Fallback;                                                                                         \
        const display_info& d = m_displayColumns[column];                                                            \
        return Expression;                                                                                           \
    }

VN_QUERY_DISPLAY_GETTER(wxString, getDisplayColTitle, d.title, wxString())
VN_QUERY_DISPLAY_GETTER(wxString, getDisplayColDetail, d.detail, wxString())
VN_QUERY_DISPLAY_GETTER(bool, getDisplayColVisible, d.visible, false)
VN_QUERY_DISPLAY_GETTER(int32_t, getDisplayColWidth, d.width, -1)
VN_QUERY_DISPLAY_GETTER(wxString, getDisplayColAlign, d.align.Lower(), wxString())
VN_QUERY_DISPLAY_GETTER(wxString, getDisplayColFormat, d.format, wxString())
VN_QUERY_DISPLAY_GETTER(wxString, getDisplayColValue, d.value, wxString())
VN_QUERY_DISPLAY_GETTER(wxString, getDisplayColStatName, d.statName, wxString())
VN_QUERY_DISPLAY_GETTER(bool, getDisplayColShowWhenApplicable, d.showWhenApplicable, false)
VN_QUERY_DISPLAY_GETTER(wxString, getString, trimValuePrecision(d.current), wxString())
VN_QUERY_DISPLAY_GETTER(int32_t, getInt, d.current.getValueNumberInt(), 0)
VN_QUERY_DISPLAY_GETTER(double, getDouble, d.current.getValueNumberDouble(QE_Token::PRECISION_TRUNCATED), 0.0)
VN_QUERY_DISPLAY_GETTER(wxDateTime, getDateTime, Time::LegacyParseDate(trimValuePrecision(d.current), false),
                        wxDateTime())

#undef VN_QUERY_DISPLAY_GETTER

int32_t Query::getDisplayColType(int column)
{
    if (!validColumn(column))
        return VALTYPE_OTHER;
    // The answer follows the token of the current row and not a declared type, so it can differ
    // between rows.
    switch (m_displayColumns[column].current.type)
    {
    case QE_Token::TYPE_STRING:
        return VALTYPE_STRING;
    case QE_Token::TYPE_INT:
        return VALTYPE_INT;
    case QE_Token::TYPE_DOUBLE:
        return VALTYPE_FLOAT;
    case QE_Token::TYPE_BOOL:
        return VALTYPE_BOOL;
    default:
        return VALTYPE_OTHER;
    }
}

wxColour Query::getDisplayRowColor()
{
    // A report without a colour expression gives an invalid colour, as does a result that does not
    // have the expected form.
    if (m_rowColor.getCount() == 0)
        return wxColour();
    const wxString text = trimValuePrecision(evaluate(m_rowColor, -1));
    if (!text.StartsWith(L"{CLR:"))
        return wxColour();
    const int colon = text.Find(':');
    const int close = wxFind(text, "}", colon);
    if (close == wxNOT_FOUND)
        return wxColour();
    // In "{CLR:FF8000}" the colon is at 4 and the brace at 11, leaving the six characters between
    // them: red 255, green 128, blue 0.
    const wxString hex = text.Mid(static_cast<size_t>(colon + 1), static_cast<size_t>(close - colon - 1));
    const int red = hexPair(hex, 0);
    const int green = hexPair(hex, 2);
    const int blue = hexPair(hex, 4);
    // Three zeros mean that no colour was given, so black can't be chosen as a row colour. Pairs
    // that are missing or not hexadecimal count 0 and can end here too.
    if (red == 0 && green == 0 && blue == 0)
        return wxColour();
    return wxColour(static_cast<unsigned char>(red), static_cast<unsigned char>(green),
                    static_cast<unsigned char>(blue), 255);
}
