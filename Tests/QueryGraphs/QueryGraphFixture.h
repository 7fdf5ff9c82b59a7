#pragma once

// The query graph's tests: the suite's database of the test server is the active database
// "Main" with the shipped schema, the shipped statistic catalogue is loaded as the program
// loads it, the log and the settings go to a temporary user folder, and a shown frame holds
// the controls. Executors of pool threads run on the GUI thread.
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include "Database/Query/PgQueryFixture.h"
#include "Database/Query/QueryManager.h"
#include "Database/Stats/StatManager.h"
#include "Gui/GuiExecutorReceiver.h"
#include "Gui/Reports/vnQueryGraph.h"
#include "Support/GuiFixture.h"

namespace QueryGraphTest
{
using PgQuerySupport::rawDefinition;

inline std::string u8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

class QueryGraphFixture : public PgQueryFixture
{
public:
    static void SetUpTestSuite()
    {
        GuiFixture::SetUpTestSuite();
        PgQueryFixture::SetUpTestSuite();
    }

protected:
    void SetUp() override
    {
        if (!GuiFixture::available())
            GTEST_SKIP() << "no display";
        PgQueryFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadShippedSchema();
        StatManager::inst()->loadStats();
        frame = new wxFrame(nullptr, wxID_ANY, "query graphs", wxPoint(20, 20), wxSize(800, 500));
        frame->SetSizer(new wxBoxSizer(wxVERTICAL));
        m_receiver = std::make_unique<GuiExecutorReceiver>(frame);
        m_receiver->setReady();
        frame->Show();
    }
    void TearDown() override
    {
        if (frame)
        {
            m_receiver.reset();
            frame->Destroy();
            GuiFixture::pumpEvents(20);
            frame = nullptr;
        }
        QueryManager::inst()->stopAllQueries();
        PgQueryFixture::TearDown();
    }

    vnQueryGraph* makeGraph(const wxString& name, const wxString& game = "Cash")
    {
        auto* graph = new vnQueryGraph(frame, wxID_ANY, name, game, true);
        graph->driveTicks(true);
        frame->GetSizer()->Add(graph, 1, wxEXPAND);
        frame->Layout();
        GuiFixture::pumpEvents(20);
        return graph;
    }

    // A query of raw SQL run to completion on the test server.
    SmartPointer<Query> run(const wxString& definition)
    {
        SmartPointer<Query> query(new Query(definition));
        wxString error;
        EXPECT_TRUE(query->execute("Main", Array<wxString>(), QueryFilter(), error)) << u8(error);
        return query;
    }

    // One population as the framework drives it (the pool part on this thread).
    static void populateNow(vnQueryGraph& graph, SmartPointer<Query> first, SmartPointer<Query> second = {})
    {
        Array<SmartPointer<Query>> queries;
        queries.add(first);
        if (second)
            queries.add(second);
        graph.prePopulate();
        graph.populate(queries);
        graph.postPopulate();
    }

    std::vector<std::string> logTexts(const std::string& component) const { return m_log->texts(component); }

    wxFrame* frame = nullptr;

private:
    std::unique_ptr<GuiExecutorReceiver> m_receiver;
};
} // namespace QueryGraphTest
