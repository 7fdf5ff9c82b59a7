#pragma once

#include <vector>

#include "Database/Expressions/QE_Token.h"

class Query;

// The standard deviations of a player's cash win rate across sessions: each call runs a
// session report (one row per session: the rate, its weight and the session id) with the
// parameters and filters of the owning query, and weighs each session's distance from
// the player's overall rate (the report's summary of the rate). The session report is
// added to the "Cash Player" statistic reports by the first call that finds it missing,
// with the filter list of the report in which the call stands. No state of their own;
// any evaluating thread.
class QE_FunctionStdDevBase : public QE_Function
{
public:
    QE_FunctionStdDevBase(Query* query, const wxString& name, const wxString& usage, const wxString& description);

    // One session: its rate and its weight (hundreds of hands or table hours).
    struct session_value
    {
        double rate = 0.0;
        double weight = 0.0;
    };

    // The rows of a session report that has run, and its summary rate as the mean.
    static std::vector<session_value> collectValues(Query& sessions, double& mean);
    // sqrt(sum of weight * (rate - mean)^2 / (sessions - 1)); false for fewer than two
    // sessions, where no deviation exists.
    static bool deviation(const std::vector<session_value>& values, double mean, double& result);

protected:
    QE_Token calculate(const Array<QE_Token>& arguments, const wxString& section, const wxString& report,
                       Array<wxString> statistics);

private:
    void ensureReport(const wxString& section, const wxString& report, const Array<wxString>& statistics);

    Query* m_query;
};

#define VN_QE_STDDEV_FUNCTION(ClassName)                                                                               \
    class ClassName : public QE_FunctionStdDevBase                                                                     \
    {                                                                                                                  \
    public:                                                                                                            \
        explicit ClassName(Query* query);                                                                              \
        QE_Token execute(Array<QE_Token> arguments) override;                                                          \
    };

// stddev_bb100( id_player ): big blinds per 100 hands.
VN_QE_STDDEV_FUNCTION(QE_FunctionStdDevBB100)
// stddev_bbhr( id_player ): big blinds per table hour.
VN_QE_STDDEV_FUNCTION(QE_FunctionStdDevBBHr)
// stddev_dlr100( id_player ): money per 100 hands.
VN_QE_STDDEV_FUNCTION(QE_FunctionStdDevDlr100)
// stddev_dlrhr( id_player ): money per table hour.
VN_QE_STDDEV_FUNCTION(QE_FunctionStdDevDlrHr)

#undef VN_QE_STDDEV_FUNCTION
