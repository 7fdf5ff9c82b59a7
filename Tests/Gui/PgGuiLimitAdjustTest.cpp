// The stake adjustment dialog on a tracker database of the test server: the stake editor's
// lists and preview, the reading of new stake names, the stored cash_limit row, and the
// move of sessions (with those sharing their hands) with its cache update.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Database/DataMaintenanceFixture.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Lookups/LookupManager.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Database/wdLimitAdjust.h"
#include "Gui/Reports/vnQueryReport.h"
#include "Players/Player.h"
#include "Support/GuiFixture.h"
#include "WindowMainFixture.h"

namespace
{
// Drives the stake adjustment dialog with hand-made wx events against a test database, then checks
// the text it shows and the rows it writes. One test needs neither window nor database and only
// parses stake names. The others run on a fixture that replaces the cache functions with logging
// ones, loads the currency and lookup singletons and builds the dialog on first use. Message boxes
// are recorded by an object the fixture holds, so a test can compare their captions after a click.
std::string text(const wxString& value)
{
    return std::string(value.utf8_str().data());
}
} // namespace

TEST(NewStakeNames, TheNameGivesStructureAmountsSeatsAndCurrency)
{
    // The signs the start-up fills in.
    CurrencyManager::sm_gbp = wxString::FromUTF8("\xC2\xA3");
    CurrencyManager::sm_eur = wxString::FromUTF8("\xE2\x82\xAC");
    CurrencyManager::m_inst.loadCurrencyInfo();
    const struct
    {
        const char* name;
        // In each row blinds is true exactly when nl or pl is: the two fixed-limit names leave all
        // three false.
        bool nl, pl, blinds;
        // In these rows a name without Hi gives 1, Hi gives 2 and Hi/Lo gives 3.
        int game;
        // A name with a single stake amount puts it in big and leaves small at 0: "$1 NL" gives 0
        // and 1. In the ante form the first amount is the big one, so 0.25 is expected and not the
        // 0.05 after Ante.
        double small, big;
        // 9 max, 8 max and a name without a seat suffix count as full ring, 6 max as short-handed
        // and 2 max as heads-up.
        bool fullRing, shortHanded, headsUp;
        const char* currency;
    } cases[] = {
        {"\xC2\xA3" "1/\xC2\xA3" "2 PL (9 max)", false, true, true, 1, 1, 2, true, false, false, "GBP"},
        {"$0.25 Ante $0.05 NL Hi CAP (6 max)", true, false, true, 2, 0, 0.25, false, true, false, "USD"},
        {"$0.50/$1 Hi/Lo (2 max)", false, false, false, 3, 0.5, 1, false, false, true, "USD"},
        {"$2/$4 (8 max)", false, false, false, 1, 2, 4, true, false, false, "USD"},
        {"$1 NL", true, false, true, 1, 0, 1, true, false, false, "USD"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const NewStake s = NewStake::parse(wxString::FromUTF8(c.name));
        EXPECT_EQ(s.nl, c.nl);
        EXPECT_EQ(s.pl, c.pl);
        EXPECT_EQ(s.blinds, c.blinds);
        EXPECT_EQ(s.game, c.game);
        EXPECT_NEAR(s.small, c.small, 1e-6);
        EXPECT_NEAR(s.big, c.big, 1e-6);
        EXPECT_EQ(s.fullRing, c.fullRing);
        EXPECT_EQ(s.shortHanded, c.shortHanded);
        EXPECT_EQ(s.headsUp, c.headsUp);
        EXPECT_EQ(text(s.currency), c.currency);
    }
}

class PgGuiLimitAdjust : public DataMaintenanceFixture
{
public:
    // This static hides the one of the base class and gtest calls just this one, so both suite
    // set-ups have to be called by hand.
    static void SetUpTestSuite()
    {
        GuiFixture::SetUpTestSuite();
        DataMaintenanceFixture::SetUpTestSuite();
    }

protected:
    void SetUp() override
    {
        if (!GuiFixture::available())
            GTEST_SKIP() << "needs a display";
        DataMaintenanceFixture::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function, so it has to be
        // tested here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        CurrencyManager::m_inst.loadCurrencyInfo();
        m_boxes = std::make_unique<WindowMainFixture::AnsweredBoxes>();
        // The log has to exist before the functions, because PostgreSQL by default checks the body
        // of an SQL function when it is created. The loop then defines update_cash_cache_date and
        // update_cash_custom_cache_date, which write their arguments here instead of updating a
        // cache.
        exec("CREATE TABLE vn_cache_calls (n serial, kind text, id_player integer, weeks text)");
        for (const char* kind : {"cash", "cash_custom"})
            exec(std::string("CREATE OR REPLACE FUNCTION update_") + kind +
                 "_cache_date(integer, text) RETURNS void LANGUAGE sql AS $$ INSERT INTO vn_cache_calls (kind, "
                 "id_player, weeks) VALUES ('" + kind + "', $1, $2) $$");
        cashTables();
        LookupManager::sm_inst.load(m_connection);
    }
    void TearDown() override
    {
        // The dialog is null if the test was skipped or never asked for it. Destroy on a top-level
        // window only schedules the deletion, so events are pumped before the boxes and the
        // database fixture go.
        if (m_dialog)
            m_dialog->Destroy();
        GuiFixture::pumpEvents(20);
        m_boxes.reset();
        DataMaintenanceFixture::TearDown();
    }

    // Built at the first call, which comes from a test body and so after SetUp has loaded
    // currencies and lookups. It has no parent, so TearDown must destroy it.
    wdLimitAdjust* dialog()
    {
        if (!m_dialog)
            m_dialog = new wdLimitAdjust(nullptr, "Main");
        return m_dialog;
    }

    void select(wxComboBox* box, int index)
    {
        // SetSelection sends no event, so without the one built below the dialog would not learn
        // of the choice.
        box->SetSelection(index);
        wxCommandEvent event(wxEVT_COMBOBOX, box->GetId());
        event.SetEventObject(box);
        dialog()->GetEventHandler()->ProcessEvent(event);
    }

    // Flips the box rather than setting it, so a second call undoes the first.
    void tick(wxCheckBox* box)
    {
        box->SetValue(!box->GetValue());
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetEventObject(box);
        dialog()->GetEventHandler()->ProcessEvent(event);
    }

    void click(int id)
    {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(dialog());
        // ProcessEvent runs the handler before it returns, so a test can read the database right
        // after the click.
        dialog()->GetEventHandler()->ProcessEvent(event);
    }

    // Replaces the list by a single active row that holds the given session id. The column is
    // added only if the grid has none, so the helper can be called again with another id.
    void highlight(int id)
    {
        vnReportCtrl* grid = dialog()->sessions()->grid;
        if (grid->getColumnCount() == 0)
            grid->addColumn("Id", wxString(), 40, vnReportCtrl::SORT_NONE, vnReportCtrl::ALIGN_LEFT,
                            vnReportCtrl::ALIGN_CENTER, true);
        grid->setRowCount(1);
        const wxString value = wxString::Format("%d", id);
        grid->setDataIndex(0, 0, value, value);
        grid->setActiveRow(0, false, false);
    }

    std::vector<std::string> captions() const { return m_boxes->captions(); }

    std::unique_ptr<WindowMainFixture::AnsweredBoxes> m_boxes;
    wdLimitAdjust* m_dialog = nullptr;
};

TEST_F(PgGuiLimitAdjust, TheEditorComposesThePreview)
{
    EXPECT_EQ(dialog()->blinds()->GetCount(), 28u);
    EXPECT_EQ(text(dialog()->preview()->GetValue()), "$0.02/$0.04");
    EXPECT_FALSE(dialog()->hilo()->IsEnabled());

    select(dialog()->structure(), 1);
    EXPECT_EQ(dialog()->blinds()->GetCount(), 32u);
    select(dialog()->blinds(), 8); // $0.25
    tick(dialog()->ante());
    select(dialog()->mods(), 1);
    select(dialog()->seats(), 4);
    select(dialog()->gameType(), 2); // Omaha Hi
    EXPECT_TRUE(dialog()->hilo()->IsEnabled());
    // The ante shown is a fifth of the blind: 0.25 / 5 = 0.05.
    EXPECT_EQ(text(dialog()->preview()->GetValue()), "$0.25 Ante $0.05 NL Hi CAP (6 max)");

    // Euros in the blinds, dollars in the ante.
    select(dialog()->currency(), 1);
    // The sign comes from the manager and not from a literal, because the static signs may or may
    // not have been set by the parsing test in the same process.
    const std::string euro = text(CurrencyManager::getSymbol("EUR"));
    EXPECT_EQ(text(dialog()->blinds()->GetString(0)), euro + "0.02");
    // The new currency brings the blinds back to the first entry, 0.02, while game, cap and seats
    // stay. A fifth of 0.02 is 0.004, which two decimals show as 0.00.
    EXPECT_EQ(text(dialog()->preview()->GetValue()), euro + "0.02 Ante $0.00 NL Hi CAP (6 max)");

    // Choosing an existing stake copies its name.
    ASSERT_GE(dialog()->existing()->GetCount(), 1u);
    select(dialog()->existing(), 0);
    EXPECT_EQ(dialog()->preview()->GetValue(), dialog()->existing()->GetString(0));
}

TEST_F(PgGuiLimitAdjust, ANewStakeIsStoredWithItsQuoteAndTheSessionsMoveToIt)
{
    highlight(20);
    // ChangeValue sets the text without a text event. The apostrophe in the name would end an SQL
    // literal early if it were not quoted.
    dialog()->preview()->ChangeValue("$1/$2 O'Brien (6 max)");
    click(wdLimitAdjust::ID_CHANGE_STAKE);
    ASSERT_EQ(captions(), (std::vector<std::string>{"Stake Adjust Complete"})) << m_boxes->describe();
    EXPECT_EQ(rows("SELECT limit_name, id_gametype, limit_currency, amt_sb, amt_bb, flg_nlpl, flg_sh, flg_fr FROM "
                   "cash_limit WHERE id_limit = 3"),
              "$1/$2 O'Brien (6 max),1,USD,1.00,2.00,f,t,f");
    // Session 20 and session 21, which shares its hand, move; the old stake stays.
    EXPECT_EQ(rows("SELECT id_session, id_limit FROM cash_table_session_summary ORDER BY 1"),
              "10,1|11,1|12,1|20,3|21,3");
    EXPECT_EQ(rows("SELECT id_limit FROM cash_limit ORDER BY 1"), "1|2|3");
    // DISTINCT, because the check is about which players are updated and not how often.
    EXPECT_EQ(ints("SELECT DISTINCT id_player FROM vn_cache_calls WHERE kind = 'cash' ORDER BY 1"),
              (std::vector<int>{1, 4}));

    // The same name again uses the stored stake.
    m_boxes->asked.clear();
    // The preview still holds the name typed above, so only the session differs this time.
    highlight(10);
    click(wdLimitAdjust::ID_CHANGE_STAKE);
    EXPECT_EQ(rows("SELECT count(*) FROM cash_limit"), "3");
    EXPECT_EQ(rows("SELECT id_limit FROM cash_table_session_summary WHERE id_session = 10"), "3");
}

TEST_F(PgGuiLimitAdjust, NothingHighlightedIsRefused)
{
    // Taken before the first call of dialog(), so the comparison covers the building of the dialog
    // as well as the refused click.
    const std::string before = snapshot();
    click(wdLimitAdjust::ID_CHANGE_STAKE);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(captions(), (std::vector<std::string>{"No Sessions Selected"}));
    EXPECT_EQ(text(dialog()->playerLabel()->GetLabel()), " ()");
}
