// The add-on app call: the request handed to the app host per API version, the answers
// turned into tokens, the marked failures, and the version-1.0 filter text with names and
// parameters written as JSON strings.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Json.h"
#include "Database/Expressions/ExpressionFixture.h"
#include "Database/Expressions/QE_FunctionExternalAPI.h"
#include "Database/Expressions/QE_FunctionServices.h"

namespace
{
// A stand-in app host: apps with their versions and answers, and what each call carried.
struct FakeApps
{
    struct app
    {
        std::string version;
        wxJSONValue answer;
        // When set, queryPlayer still records the call, but returns false with a fixed error text
        // and leaves the JSON result untouched.
        bool fails = false;
    };
    // Searched from the front by exact, case-sensitive name, so the first of two equal names would
    // win.
    std::vector<std::pair<std::string, app>> apps;
    // One line per queryPlayer call, in call order and with failed calls included. A request
    // turned down before it reaches the host leaves no line, which is how the tests tell the two
    // apart.
    std::vector<std::string> calls;

    // The result points into apps, so it holds only until that list is next assigned or grown. An
    // unknown name gives nullptr.
    const app* find(const wxString& name) const
    {
        for (const auto& each : apps)
            if (each.first == name.ToStdString())
                return &each.second;
        return nullptr;
    }
};

// The service lambdas capture nothing and reach the running test's apps through this pointer, so
// it must be set whenever one of them runs.
FakeApps* g_apps = nullptr;

QE_FunctionServices appServices()
{
    QE_FunctionServices services;
    // An unknown app answers with an empty version text, not with an error.
    services.appApiVersion = [](const wxString& name) {
        const FakeApps::app* found = g_apps->find(name);
        return found ? wxString(found->version) : wxString();
    };
    services.appValid = [](const wxString& name) { return g_apps->find(name) != nullptr; };
    services.queryPlayer = [](const wxString& name, const wxString& kind, const wxString& stat, const wxString& site,
                              const wxString& player, const wxString& filters, const wxString& leading,
                              wxJSONValue& result, wxString& error) {
        // Stored before the answer is chosen, so that the failing app is counted too. The order is
        // kind, stat, site, player, filters, leading.
        g_apps->calls.push_back((kind + "|" + stat + "|" + site + "|" + player + "|" + filters + "|" + leading)
                                    .ToStdString(wxConvUTF8));
        const FakeApps::app* found = g_apps->find(name);
        if (found->fails)
        {
            error = "Error: no such stat (code 4)";
            return false;
        }
        result = found->answer;
        return true;
    };
    // The added words let a test see that a filter text went through this service and was not
    // passed on as it stood.
    services.filterJson = [](const wxString& saved) { return "json of " + saved; };
    return services;
}

wxJSONValue texts(std::initializer_list<const char*> values)
{
    // The array type is given up front, so an empty list would still yield an array and not a null
    // value.
    wxJSONValue array(wxJSONTYPE_ARRAY);
    unsigned i = 0;
    for (const char* value : values)
        array[i++] = wxJSONValue(value);
    return array;
}
} // namespace

class QE_FunctionExternalAPITest : public ExpressionTest::Fixture
{
protected:
    void SetUp() override
    {
        // Set before the services are installed, because they read it as soon as an expression
        // calls them.
        g_apps = &m_apps;
        m_previous = QE_FunctionServices::set(appServices());
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the lambdas are out of use before the pointer they
        // need is cleared.
        QE_FunctionServices::set(m_previous);
        g_apps = nullptr;
    }

    // A _remote call as the add-on app API writes it, with the filter variable's text.
    std::string call(const char* app, const char* flags, const char* filters = "prefix\tsaved")
    {
        // The default filter text holds a real tab character, as C++ turns the escape into one
        // before the expression is parsed.
        return result(wxString::Format("_remote('%s', 'VPIP', 'cash', 'flags: %s', 100, 'Hero', '%s')", app, flags,
                                       filters));
    }

    FakeApps m_apps;
    QE_FunctionServices m_previous;
};

TEST_F(QE_FunctionExternalAPITest, AnswersPerApiVersion)
{
    m_apps.apps = {
        {"Notes", {"1.1", wxJSONValue("12.5"), false}},
        {"Later", {"2.0", texts({"first", "second"}), false}},
        {"Empty", {"2.0", wxJSONValue(wxJSONTYPE_ARRAY), false}},
        {"Clicks", {"1.0", wxJSONValue("{CALLBACK:show}7"), false}},
        {"Broken", {"1.1", wxJSONValue(), true}},
    };
    const struct
    {
        // The calls run while this array is being initialised, in row order and before the loop
        // checks anything. That order fixes the indexes in calls: Notes twice, then Later, Empty,
        // Clicks and Broken.
        std::string got;
        std::string expected;
    } cases[] = {
        {call("Notes", "decimals"), "12.5|double"},
        {call("Notes", ""), "12.5|string"},
        {call("Later", ""), "first|string"},
        {call("Empty", ""), "{IMG:Icons/link_break.png}{TOOLTIP:API Error (Empty): Result not returned}|string"},
        {call("Clicks", ""), "{CALLBACK:Clicks$$show}7|string"},
        {call("Broken", ""),
         "{IMG:Icons/link_break.png}{TOOLTIP:API Error (Broken): Error: no such stat (code 4)}|string"},
        {call("Gone", ""), "{IMG:Icons/link_break.png}{TOOLTIP:Missing application: Gone}|string"},
        {result("_remote('Notes', 'VPIP', 'cash', 'flags: ', 100, 'Hero')"), "{CLR:FF0000}API Error|string"},
        {result("_remote('Notes', 'VPIP', 'cash', 'flags: ', 100, 'Hero', 'x', 'y')"),
         "{CLR:FF0000}API Error|string"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.got, c.expected);
    }
    // Six calls reached an app (not the missing one nor the wrong counts); later versions
    // get the filter model's JSON of the saved filter after the tab.
    ASSERT_EQ(m_apps.calls.size(), 6u);
    // Index 2 is the call to Later, version 2.0. Its filter text splits at the tab: "saved" comes
    // back from filterJson as "json of saved", and "prefix" travels separately as the leading
    // text.
    EXPECT_EQ(m_apps.calls[2], "cash|VPIP|100|Hero|json of saved|prefix");
}

TEST_F(QE_FunctionExternalAPITest, VersionOneGetsTheFilterTreeAsJson)
{
    m_apps.apps = {{"Old", {"1.0", wxJSONValue("1"), false}}};
    call("Old", "", "no tab here");
    ASSERT_EQ(m_apps.calls.size(), 1u);
    // An empty AND group is written with its type alone, and without a tab in the text the leading
    // field stays empty, so the line ends in the separator.
    EXPECT_EQ(m_apps.calls[0], "cash|VPIP|100|Hero|{\"type\": \"AND\"}|");

    QueryFilter::group root;
    root.type = QueryFilter::GROUP_AND;
    QueryFilter::info stakes;
    stakes.name = "Stakes";
    stakes.params.add("1");
    // Holds both characters that JSON must escape, the quote and the backslash.
    stakes.params.add("say \"hi\" \\ there");
    root.filters.add(stakes);
    QueryFilter::info hero;
    hero.name = "Hero";
    root.filters.add(hero);
    QueryFilter::group inner;
    inner.type = QueryFilter::GROUP_NOT;
    inner.filters.add(hero);
    root.groups.add(inner);
    QueryFilter::group orGroup;
    orGroup.type = QueryFilter::GROUP_OR;
    // A group without filters or subgroups is still written, as just its type, and is not dropped
    // from the list.
    root.groups.add(orGroup);

    // Each object leaves out its empty lists: Hero has no "params", and the NOT group has no
    // "groups".
    const wxString json = QE_FunctionExternalAPI::filterGroupToJson(root);
    EXPECT_EQ(json.ToStdString(),
              "{\"type\": \"AND\", \"filters\": [{\"filter\": \"Stakes\", \"params\": [\"1\", \"say \\\"hi\\\" \\\\ "
              "there\"]}, {\"filter\": \"Hero\"}], \"groups\": [{\"type\": \"NOT\", \"filters\": [{\"filter\": "
              "\"Hero\"}]}, {\"type\": \"OR\"}]}");
    // A quote in a parameter no longer breaks the document.
    wxJSONValue parsed;
    // Parse returns the number of errors, so 0 means that the text is well-formed. The next check
    // then shows that escaping and parsing give back the same parameter.
    EXPECT_EQ(wxJSONReader().Parse(json, &parsed), 0);
    EXPECT_EQ(parsed["filters"][0u]["params"][1u].AsString().ToStdString(), "say \"hi\" \\ there");
}
