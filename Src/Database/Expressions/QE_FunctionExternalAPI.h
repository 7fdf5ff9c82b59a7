#pragma once

#include "Database/Expressions/QE_Token.h"
#include "Database/Query/QueryFilter.h"

// _remote( app, statistic, game kind, flags, site id, player, filters ): the value of an
// add-on app's statistic for one player, asked of the app through the add-on app host
// with the report's filters in the form the app's API version reads. Failures become
// marked texts that the report grid and the HUD show with a broken-link icon and a
// tooltip. The call waits for the app's answer on the evaluating thread; no state.
class QE_FunctionExternalAPI : public QE_Function
{
public:
    QE_FunctionExternalAPI();
    QE_Token execute(Array<QE_Token> arguments) override;

    // The filter text of API version 1.0: {"type": "AND", "filters": [{"filter": ...,
    // "params": [...]}], "groups": [...]}, every name and parameter a JSON string.
    static wxString filterGroupToJson(const QueryFilter::group& group);
};
