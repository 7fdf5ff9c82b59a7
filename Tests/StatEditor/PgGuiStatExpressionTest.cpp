// The expression editor and its insert dialog on the display: the page sets of the insert
// flags, the tables list read from the live catalogue of the test server's database, the
// texts OK hands back, the bell without a choice and the page remembered per flags.
#include <wx/hyperlink.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Gui/Controls/vnButtonBar.h"
#include "Gui/StatEditor/vnInsertDialog.h"
#include "Gui/StatEditor/vnStatExpression.h"
#include "PgGuiStatEditorFixture.h"

using namespace StatEditorTesting;

namespace
{
class PgGuiStatExpression : public PgGuiStatEditorBase
{
protected:
    void SetUp() override
    {
        PgGuiStatEditorBase::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_frame = new wxFrame(nullptr, wxID_ANY, "Expression Host");
        m_frame->Show();
    }
    void TearDown() override
    {
        if (m_frame)
            m_frame->Destroy();
        pumpEvents(50);
        PgGuiStatEditorBase::TearDown();
    }

    static std::string pages(vnInsertDialog* dialog)
    {
        std::string out;
        vnButtonBar* bar = dialog->getPageBar();
        for (int i = 0; i < bar->getPageCount(); ++i)
            out += u(bar->getPage(i).title) + ";";
        return out;
    }
    static std::string column(vnReportCtrl* grid, int col)
    {
        std::string out;
        for (int row = 0; row < grid->getRowCount(); ++row)
            out += u(grid->getDataIndex(row, col)) + ";";
        return out;
    }
    static int find(vnReportCtrl* grid, const wxString& text, int col = 0)
    {
        for (int row = 0; row < grid->getRowCount(); ++row)
            if (grid->getDataIndex(row, col) == text)
                return row;
        return -1;
    }
    static void ok(vnInsertDialog* dialog)
    {
        wxCommandEvent event(wxEVT_BUTTON, vnInsertDialog::ID_OK);
        dialog->btnOK(event);
    }

    wxFrame* m_frame = nullptr;
    StatManager m_stats{"Expressions"};
};
} // namespace

TEST_F(PgGuiStatExpression, FlagsChooseThePagesAndTheTablesComeFromTheDatabase)
{
    m_stats.loadStats();
    {
        vnInsertDialog* dialog = new vnInsertDialog(m_frame, &m_stats, "Cash Player", 36);
        EXPECT_EQ(pages(dialog), "Columns;Statistics;Operators;");
        EXPECT_EQ(u(dialog->GetTitle()), "Choose What to Insert");
        // Only statistics usable in filters are listed.
        vnReportCtrl* statsList = dialog->getStats();
        ASSERT_GT(statsList->getRowCount(), 0);
        for (int row = 0; row < statsList->getRowCount(); ++row)
            EXPECT_TRUE(m_stats.canFilterBy("Cash Player", statsList->getDataIndex(row, 0)));
        EXPECT_EQ(column(dialog->getOperators(), 0), "!=;<;<=;=;>;>=;AND;OR;");
        dialog->Destroy();
    }
    {
        vnInsertDialog* dialog = new vnInsertDialog(m_frame, &m_stats, "Cash Player", 18);
        EXPECT_EQ(pages(dialog), "Database Fields;Functions;Operators;");
        // SQL functions, with the expression column stretching.
        EXPECT_GE(find(dialog->getFunctions(), "If/Then/Else"), 0);
        EXPECT_EQ(u(dialog->getFunctions()->getDataIndex(find(dialog->getFunctions(), "Average"), 1)), "avg( expr )");
        vnReportCtrl* tables = dialog->getTables();
        const std::string names = column(tables, 1);
        for (const char* alias : {"player_winner;", "player_lo_winner;", "player_real;", "lookup_actions_p;",
                                  "lookup_actions_f;", "lookup_actions_t;", "lookup_actions_r;",
                                  "cash_hand_player_statistics;"})
            EXPECT_NE(names.find(alias), std::string::npos) << alias;
        for (const char* left : {";player;", ";lookup_actions;", ";settings;", ";cash_cache;", ";tourney_cache;", ";_"})
            EXPECT_EQ((";" + names).find(left), std::string::npos) << left;
        // The alias lists the table's fields; OK gives alias, full stop, field.
        const int row = find(tables, "player_lo_winner", 1);
        ASSERT_GE(row, 0);
        EXPECT_EQ(tables->getDataIndex(row, 0), tables->getDataIndex(find(tables, "player_winner", 1), 0));
        tables->setActiveRow(row, true, false, true);
        dialog->showTableFields(row);
        vnReportCtrl* fields = dialog->getFields();
        const int name = find(fields, "player_name");
        ASSERT_GE(name, 0) << column(fields, 0);
        dialog->getPageBar()->selectPageByTitle("Database Fields", false);
        // A table without a field rings the bell and keeps the dialog.
        ok(dialog);
        EXPECT_TRUE(dialog->getResult().empty());
        fields->setActiveRow(name, true, false, true);
        ok(dialog);
        EXPECT_EQ(u(dialog->getResult()), "player_lo_winner.player_name");
        EXPECT_EQ(dialog->GetReturnCode(), vnInsertDialog::ID_OK);
        dialog->Destroy();
    }
    pumpEvents(50);
}

TEST_F(PgGuiStatExpression, OkResultsAndTheLastPageIsRememberedPerFlags)
{
    m_stats.loadStats();
    vnInsertDialog* dialog = new vnInsertDialog(m_frame, &m_stats, "Cash Player", 60);
    EXPECT_EQ(pages(dialog), "Columns;Functions;Variables;Statistics;Operators;");
    // Expression-language functions: display names and usage.
    vnReportCtrl* functions = dialog->getFunctions();
    const int formatNumber = find(functions, "Format Number");
    ASSERT_GE(formatNumber, 0);
    EXPECT_EQ(u(functions->getDataIndex(formatNumber, 1)), "format_number( value , decimals , commas , color )");

    dialog->getPageBar()->selectPageByTitle("Statistics", false);
    ok(dialog);
    EXPECT_TRUE(dialog->getResult().empty()) << "no row: the bell and no result";
    vnReportCtrl* statsList = dialog->getStats();
    ASSERT_GT(statsList->getRowCount(), 0);
    statsList->setActiveRow(0, true, false, true);
    const wxString first = statsList->getDataIndex(0, 0);
    ok(dialog);
    EXPECT_EQ(u(dialog->getResult()), "#" + u(first) + "#");
    dialog->Destroy();

    // The next dialog with these flags starts on Statistics; others keep their own.
    dialog = new vnInsertDialog(m_frame, &m_stats, "Cash Player", 60);
    pumpEvents(100);
    EXPECT_EQ(u(dialog->getPageBar()->getActivePageTitle()), "Statistics");
    dialog->getPageBar()->selectPageByTitle("Operators", false);
    dialog->getOperators()->setActiveRow(find(dialog->getOperators(), "AND"), true, false, true);
    ok(dialog);
    EXPECT_EQ(u(dialog->getResult()), "AND");
    dialog->Destroy();
    dialog = new vnInsertDialog(m_frame, &m_stats, "Cash Player", 28);
    pumpEvents(100);
    EXPECT_NE(u(dialog->getPageBar()->getActivePageTitle()), "Operators");
    dialog->getPageBar()->selectPageByTitle("Columns", false);
    dialog->getColumns()->setActiveRow(0, true, false, true);
    const wxString column0 = dialog->getColumns()->getDataIndex(0, 0);
    ok(dialog);
    EXPECT_EQ(u(dialog->getResult()), u(column0));
    dialog->Destroy();
    pumpEvents(50);
}

namespace
{
int g_validations = 0;
bool countValidation(void*)
{
    ++g_validations;
    return true;
}
} // namespace

TEST_F(PgGuiStatExpression, TheEditorInsertsOverTheSelectionAndGreysWhenDisabled)
{
    vnStatExpression* editor =
        new vnStatExpression(m_frame, &m_stats, "Value Expression:", wxString(), nullptr, &countValidation, 28);
    vnStatExpression* helped =
        new vnStatExpression(m_frame, &m_stats, "Caption", "Some help", nullptr, &countValidation, 28);
    m_frame->Layout();
    pumpEvents(50);
    EXPECT_FALSE(editor->getHelpLink()->IsShown());
    editor->show(false);
    editor->show(true);
    EXPECT_FALSE(editor->getHelpLink()->IsShown()) << "an empty help text never shows the link";
    EXPECT_TRUE(helped->getHelpLink()->IsShown());
    helped->show(false);
    EXPECT_FALSE(helped->getHelpLink()->IsShown());
    helped->show(true);
    EXPECT_TRUE(helped->getHelpLink()->IsShown());

    int changes = 0;
    editor->getTextCtrl()->Bind(wxEVT_TEXT, [&changes](wxCommandEvent&) { ++changes; });
    editor->setExpression("cnt_vpip + cnt_pfr");
    EXPECT_EQ(changes, 1) << "setting the expression notifies";
    editor->getTextCtrl()->SetSelection(0, 8);
    editor->insertText("cnt_hands");
    EXPECT_EQ(u(editor->getExpression()), "cnt_hands + cnt_pfr");
    long from = 0;
    long to = 0;
    editor->getTextCtrl()->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 9);

    wxHyperlinkEvent click(editor->getValidateLink(), vnStatExpression::ID_VALIDATE, wxString());
    editor->hlValidate(click);
    EXPECT_EQ(g_validations, 1);

    editor->Enable(false);
    EXPECT_FALSE(editor->getTextCtrl()->IsEditable());
    EXPECT_FALSE(editor->getInsertLink()->IsEnabled());
    EXPECT_EQ(editor->getCaption()->GetForegroundColour(), wxColour(192, 192, 192));
    editor->Enable(true);
    EXPECT_TRUE(editor->getTextCtrl()->IsEditable());
}
