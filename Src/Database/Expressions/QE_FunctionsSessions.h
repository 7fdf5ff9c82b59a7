#pragma once

#include "Database/Expressions/QE_Token.h"

class Query;

// The real-minutes and session-information functions: each hands its arguments and the
// owning query to the lookup manager, which runs one query of its own on the active
// database under that query's filters, on the evaluating thread, for every call. A failed
// query gives 0; an info other than "sessions_won" gives the query loader's error.

#define VN_QE_SESSION_FUNCTION(ClassName)                                                                              \
    class ClassName : public QE_Function                                                                               \
    {                                                                                                                  \
    public:                                                                                                            \
        explicit ClassName(Query* query);                                                                              \
        QE_Token execute(Array<QE_Token> arguments) override;                                                          \
                                                                                                                       \
    private:                                                                                                           \
        Query* m_query;                                                                                                \
    };

// lookup_realminutes_limit( id_player, id_limit )
VN_QE_SESSION_FUNCTION(QE_FunctionLookupRealMinutesLimit)
// lookup_realminutes_player( id_player )
VN_QE_SESSION_FUNCTION(QE_FunctionLookupRealMinutesPlayer)
// lookup_realminutes_month( id_player , month , year )
VN_QE_SESSION_FUNCTION(QE_FunctionLookupRealMinutesMonth)
// lookup_realminutes_day( id_player , day , month , year )
VN_QE_SESSION_FUNCTION(QE_FunctionLookupRealMinutesDay)
// lookup_sessioninfo_limit( info, id_player, id_limit )
VN_QE_SESSION_FUNCTION(QE_FunctionLookupSessionInfoLimit)
// lookup_sessioninfo_player( info, id_player )
VN_QE_SESSION_FUNCTION(QE_FunctionLookupSessionInfoPlayer)
// lookup_sessioninfo_month( info, id_player , month , year )
VN_QE_SESSION_FUNCTION(QE_FunctionLookupSessionInfoMonth)
// lookup_sessioninfo_day( info, id_player , day , month , year )
VN_QE_SESSION_FUNCTION(QE_FunctionLookupSessionInfoDay)

#undef VN_QE_SESSION_FUNCTION
