/*
 * Fetches the stored texts and tournament ids of selected hands, builds export file names, and
 * turns a hand's text into a standardized document. historiesAndTids groups the hands by table
 * family and site, queries them in batches and then walks the selection again, so its two lists
 * line up with the input index by index. fileTemplate comes before fileName: it plants the marker
 * that fileName replaces with a site part or with nothing.
 */
#include "Gui/Reports/HandHistoryExport.h"

#include <map>
#include <string>
#include <tuple>

#include "Core/StringFunctions.h"
#include "Core/TextEscapes.h"
#include "Database/Connection.h"
#include "Database/ConnectionManager.h"
#include "Gui/Reports/vnQueryReportHands.h"
#include "HandHistory/Input/HandHistoryParseText.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"

namespace HandHistoryExport
{
namespace
{
// Hands looked up per statement.
constexpr int kBatch = 500;

// One hand as looked up. An empty text with tid 0 means not filled yet; a cash hand gets -1, which
// tells it from a hand that was not found.
struct found
{
    wxString text;
    int tid = 0;
};
} // namespace

bool historiesAndTids(const vnHandSelection& hands, Array<wxString>& texts, Array<int>& tids, wxString& error)
{
    texts = Array<wxString>();
    tids = Array<int>();
    ConnectionManager* manager = ConnectionManager::inst();
    SmartPointer<Connection> connection =
        manager->getConnectionWait(manager->getActiveDatabase(), error, "HandHistoryExport", true);
    // An EmptyConnection is not null, so the null test alone would let it through to the queries.
    if (!connection || dynamic_cast<EmptyConnection*>(connection.get()))
    {
        if (error.empty())
            error = "No connection to the database could be made.";
        return false;
    }

    // The hands grouped by table family and site, looked up a batch at a time.
    using key = std::tuple<bool, int, wxString>;
    // Family and site are part of the key because the same hand number can occur in both families
    // and on several sites.
    std::map<key, found> results;
    std::map<std::pair<bool, int>, Array<wxString>> wanted;
    for (int i = 0; i < hands.size(); ++i)
    {
        const bool tourney = hands.kinds[i] == "tourney";
        wanted[{tourney, hands.siteIds[i]}].add(hands.handNumbers[i]);
    }
    for (auto& [group, numbers] : wanted)
    {
        const bool tourney = group.first;
        const wxString family = tourney ? "tourney" : "cash";
        // 1200 numbers of one site take three statements, with 500, 500 and 200 numbers.
        for (int start = 0; start < numbers.getCount(); start += kBatch)
        {
            wxString list;
            for (int i = start; i < numbers.getCount() && i < start + kBatch; ++i)
            {
                if (!list.empty())
                    list += ",";
                list += "'" + vnxSqlSafe(numbers[i]) + "'";
            }
            const wxString sql = wxString::Format("SELECT hs.hand_no, hh.history%s FROM %s_hand_histories hh, "
                                                  "%s_hand_summary hs WHERE hh.id_hand=hs.id_hand AND hs.id_site=%d "
                                                  "AND hs.hand_no IN (%s)",
                                                  tourney ? ", hs.id_tourney" : "", family, family, group.second,
                                                  list);
            wxString queryError;
            SmartPointer<ResultSet> rows = connection->execute(sql, queryError, nullptr);
            if (!rows)
            {
                error = queryError;
                texts = Array<wxString>();
                tids = Array<int>();
                return false;
            }
            while (rows->next())
            {
                // The index operator adds an empty entry for a new key, which the test below
                // recognises as not filled.
                found& f = results[key{tourney, group.second, rows->getString(0)}];
                if (!f.text.empty() || f.tid != 0)
                    continue; // the first stored copy of a hand number
                f.text = rows->getString(1);
                // The third column exists only in the tourney statement, so it is not read for
                // cash hands.
                f.tid = tourney ? rows->getInt(2) : -1;
            }
        }
    }
    // Follows the selection's order, repeated hands included. A hand without a row still gets its
    // place, with an empty text and 0, or the later ones would shift.
    for (int i = 0; i < hands.size(); ++i)
    {
        const auto at = results.find(key{hands.kinds[i] == "tourney", hands.siteIds[i], hands.handNumbers[i]});
        texts.add(at == results.end() ? wxString() : at->second.text);
        tids.add(at == results.end() ? 0 : at->second.tid);
    }
    return true;
}

// "/a/hands.txt" gives "/a/hands{1}.txt". "/my.dir/hands" gives "/my.dir/hands{1}", since a dot
// before the last slash belongs to a folder.
wxString fileTemplate(const wxString& path)
{
    const size_t slash = path.find_last_of("/");
    const size_t dot = path.find_last_of('.');
    if (dot == wxString::npos || (slash != wxString::npos && dot < slash))
        return path + "{1}";
    return path.Left(dot) + "{1}." + path.Mid(dot + 1);
}

// From "hands{1}.txt" a single site gives "hands.txt". Otherwise an abbreviation "AB" gives
// "hands_AB.txt", and an id 7 without an interface gives "hands_7.txt".
wxString fileName(const wxString& fileTemplate, int siteId, bool singleSite)
{
    wxString part;
    if (!singleSite)
    {
        SiteInterface* site = SiteInterfaceManager::sm_inst.getInterfaceFromID(siteId);
        part = "_" + (site ? site->getSiteAbbr() : wxString::Format("%d", siteId));
    }
    // Only the marker the template put there: a "{1}" or "{" the user typed stays as typed.
    const size_t at = fileTemplate.rfind("{1}");
    if (at == wxString::npos)
        return fileTemplate + part;
    return fileTemplate.Left(at) + part + fileTemplate.Mid(at + 3);
}

// The document is cleared first, so a text that is refused leaves it empty; a conversion that
// yields nothing counts as a failure too.
bool standardized(const wxString& text, wxString& document)
{
    document.clear();
    if (text.empty())
        return false;
    SmartPointer<HandHistoryDatabase> builder = vnHandHistoryParseReturnHHDB(text, false);
    // The parse has read the complete mark already: a hand record is one with its number
    // and no recorded error.
    if (!builder || builder->failed || builder->hasError() || builder->hand.hand_number.empty())
        return false;
    document = builder->getHistoryStandardized(SiteInterfaceManager::sm_inst.getInterfaceFromID(builder->hand.site_id),
                                               kOhhOptions);
    return !document.empty();
}
} // namespace HandHistoryExport
