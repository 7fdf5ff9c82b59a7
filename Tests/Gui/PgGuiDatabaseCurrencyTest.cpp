// The database currency dialog on a tracker database of the test server: the change of
// the global currency with its factors, the refusal to change anything while rates are
// missing, fixed and automatic "Set Rates", and the reading of typed rates.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "Core/Settings/Options.h"
#include "Database/DataMaintenanceFixture.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Lookups/LookupManager.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Database/vnUpdateDatabaseCurrency.h"
#include "Gui/Database/wdDatabaseCurrency.h"
#include "Gui/Reports/vnQueryReport.h"
#include "Support/GuiFixture.h"
#include "WindowMainFixture.h"

namespace
{
std::string text(const wxString& value)
{
    // The buffer from utf8_str() is a temporary that lives until the end of this statement, so the
    // string has to be copied out here and not kept as a pointer.
    return std::string(value.utf8_str().data());
}

// Builds one rate as rateAdd takes it: one unit of "from" is worth "value" units of "to" on that
// day. The time is fixed at noon, so callers give only the date.
CurrencyManager::rate_info rate(int year, wxDateTime::Month month, int dayOfMonth, const char* from, const char* to,
                                double value)
{
    CurrencyManager::rate_info info;
    info.date = wxDateTime(static_cast<wxDateTime::wxDateTime_t>(dayOfMonth), month, year, 12, 0);
    info.from = from;
    info.to = to;
    info.rate = value;
    return info;
}
} // namespace

TEST(DatabaseCurrencyRates, TypedRatesReadADecimalComma)
{
    // A single comma followed by two digits is read as the decimal sign, so "1,25" gives 1.25. A
    // comma before a point, or several commas, groups thousands, so "1,000.50" gives 1000.5. Text
    // that is no number gives -1, which keeps it apart from a typed "0", read as 0.
    const struct
    {
        const char* typed;
        double expected;
    } cases[] = {
        {"1,25", 1.25}, {"1.25", 1.25}, {" 0.9 ", 0.9}, {"1,000.50", 1000.5}, {"1,000,000", 1000000},
        {"", -1},       {"abc", -1},    {"0", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        EXPECT_DOUBLE_EQ(DatabaseCurrency::readFixedRate(c.typed), c.expected);
    }
}

// Gives each test a small tracker database in which every factor starts at 0.5, a set of stored
// rates, recorded message boxes and replaced cache functions that log their calls. The dialog is
// built on first use, so a test can still change the data or the global currency before the dialog
// reads them.
class PgGuiDatabaseCurrency : public DataMaintenanceFixture
{
public:
    static void SetUpTestSuite()
    {
        // This function hides the static one of the base class, so both suite set-ups have to be
        // called by name.
        GuiFixture::SetUpTestSuite();
        DataMaintenanceFixture::SetUpTestSuite();
    }

protected:
    void SetUp() override
    {
        // Asked before the base set-up, so that no tables are made when the test is skipped for
        // want of a display.
        if (!GuiFixture::available())
            GTEST_SKIP() << "needs a display";
        DataMaintenanceFixture::SetUp();
        // A skip or a fatal failure inside the base SetUp only returns from that function, so it
        // has to be checked again before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Nothing leaves the machine: the rate service is a closed local port.
        Options::setString("Network", "CurrencyRateServer", "https://127.0.0.1:9");
        // The manager is one shared instance whose state outlives the test, so the currency is set
        // explicitly here and put back to dollars in TearDown.
        CurrencyManager::m_inst.loadCurrencyInfo();
        CurrencyManager::m_inst.setGlobalCurrency("USD");
        m_boxes = std::make_unique<WindowMainFixture::AnsweredBoxes>();
        // The functions defined below write a row here in place of their usual work, so a test can
        // read which players had their cache updated and how often.
        exec("CREATE TABLE vn_cache_calls (n serial, kind text, id_player integer)");
        for (const char* kind : {"cash", "cash_custom", "tourney", "tourney_custom"})
            exec(std::string("CREATE OR REPLACE FUNCTION update_") + kind +
                 "_cache_player(integer) RETURNS void LANGUAGE sql AS $$ INSERT INTO vn_cache_calls (kind, id_player) "
                 "VALUES ('" + kind + "', $1) $$");
        // Sessions 10, 11, 12 in dollars (10 January), 20 and 21 in euros (1 May); a
        // tournament in euros (1 February) and one in dollars.
        cashTables();
        player(9);
        tourney(50, 0, 9, "EUR");
        tourney(51, 0, 9, "USD");
        // 0.5 is none of the factors the tests expect after an update, so a row that was left
        // alone can be told from one that was written.
        exec("UPDATE cash_table_session_summary SET val_curr_conv = 0.5");
        exec("UPDATE cash_hand_player_statistics SET val_curr_conv = 0.5");
        exec("UPDATE tourney_summary SET val_curr_conv = 0.5");
        // The stored rates cover the start days of the rows above, two from dollars to euros and
        // one from euros to dollars.
        CurrencyManager::m_inst.rateAdd(rate(2024, wxDateTime::Jan, 10, "USD", "EUR", 0.9));
        CurrencyManager::m_inst.rateAdd(rate(2024, wxDateTime::Feb, 1, "USD", "EUR", 0.92));
        CurrencyManager::m_inst.rateAdd(rate(2024, wxDateTime::May, 1, "EUR", "USD", 1.08));
    }
    // Also runs after a skipped SetUp, when the dialog and the boxes are still null. The window
    // goes first: Destroy() on a dialog can put off the deletion until events are handled, so they
    // are pumped before the recorded boxes and the database go.
    void TearDown() override
    {
        if (m_dialog)
            m_dialog->Destroy();
        GuiFixture::pumpEvents(20);
        m_boxes.reset();
        if (m_log)
            CurrencyManager::m_inst.setGlobalCurrency("USD");
        DataMaintenanceFixture::TearDown();
    }

    // Builds the dialog at the first call and returns the same one afterwards. A test that needs
    // other data or another global currency has to set it before that call, or reset m_dialog.
    wdDatabaseCurrency* dialog()
    {
        if (!m_dialog)
            m_dialog = new wdDatabaseCurrency(nullptr, "Main");
        return m_dialog;
    }

    // Hands the event straight to the dialog's handler, so the action has finished when this
    // returns and its effects can be checked on the next line.
    void click(int id)
    {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(dialog());
        dialog()->GetEventHandler()->ProcessEvent(event);
    }

    // SetValue() on a radio button sends no event, so the event is sent by hand for the dialog to
    // notice the choice.
    void chooseFixed()
    {
        dialog()->fixedChoice()->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, wdDatabaseCurrency::ID_FIXED);
        dialog()->GetEventHandler()->ProcessEvent(event);
    }

    // Makes a grid of a single active row whose only added column holds the id, so that an action
    // finds its selection without a report being run.
    void highlight(vnReportCtrl* grid, int id)
    {
        grid->addColumn("Id", wxString(), 40, vnReportCtrl::SORT_NONE, vnReportCtrl::ALIGN_LEFT,
                        vnReportCtrl::ALIGN_CENTER, true);
        grid->setRowCount(1);
        const wxString value = wxString::Format("%d", id);
        grid->setDataIndex(0, 0, value, value);
        grid->setActiveRow(0, false, false);
    }

    // The currency codes and the rate fields share their index. Returns null for a code the dialog
    // does not offer, which callers check before use.
    wxTextCtrl* fieldOf(const char* code)
    {
        for (int i = 0; i < dialog()->currencies().getCount(); ++i)
        {
            if (dialog()->currencies()[i] == code)
                return dialog()->rateFields()[i];
        }
        return nullptr;
    }

    // Joins the factors of sessions, hands and tournaments into one text. DISTINCT folds the hands
    // of a session into one entry as long as they agree; two different factors within a session
    // would show as two entries. The cast brings the hand factors to four decimals, as in the
    // expected texts.
    std::string factors()
    {
        return rows("SELECT id_session, val_curr_conv FROM cash_table_session_summary ORDER BY 1") + " / " +
               rows("SELECT DISTINCT id_session, val_curr_conv::numeric(12,4) FROM cash_hand_player_statistics ORDER BY 1") + " / " +
               rows("SELECT id_tourney, val_curr_conv FROM tourney_summary ORDER BY 1");
    }

    std::vector<std::string> captions() const { return m_boxes->captions(); }

    std::unique_ptr<WindowMainFixture::AnsweredBoxes> m_boxes;
    wdDatabaseCurrency* m_dialog = nullptr;
};

TEST_F(PgGuiDatabaseCurrency, ChangingTheGlobalCurrencySetsEveryFactorFromItsStartDay)
{
    // Sessions 10 to 12 are in dollars and take 0.9, the rate of 10 January; tournament 51 takes
    // 0.92, the rate of 1 February. Rows already in euros get 1.
    dialog()->currencyChoice()->SetStringSelection("EUR");
    click(wdDatabaseCurrency::ID_SAVE);
    EXPECT_EQ(text(CurrencyManager::m_inst.getGlobalCurrency()), "EUR");
    EXPECT_EQ(factors(), "10,0.9000|11,0.9000|12,0.9000|20,1.0000|21,1.0000 / "
                         "10,0.9000|11,0.9000|12,0.9000|20,1.0000|21,1.0000 / 50,1.0000|51,0.9200")
        << m_boxes->describe();
    EXPECT_TRUE(m_boxes->asked.empty()) << m_boxes->describe();
}

TEST_F(PgGuiDatabaseCurrency, MissingRatesChangeNothingAndAreListed)
{
    // A session in pounds, for which no rate is stored or can be fetched.
    limit(3, "GBP");
    cashHand(300, 3, 1);
    cashRow(300, 1, 30, 3, "2024-06-01 12:00:00");
    session(30, 1, 3, "2024-06-01 11:00:00");
    // Run again because the new session and its hand came after SetUp; now they start from 0.5
    // like the others.
    exec("UPDATE cash_table_session_summary SET val_curr_conv = 0.5");
    exec("UPDATE cash_hand_player_statistics SET val_curr_conv = 0.5");
    const std::string before = factors();

    dialog()->currencyChoice()->SetStringSelection("EUR");
    click(wdDatabaseCurrency::ID_SAVE);
    // The dollar sessions do have a rate to euros, yet they keep 0.5 too: one missing rate holds
    // back the whole change, the global currency included.
    EXPECT_EQ(factors(), before);
    EXPECT_EQ(text(CurrencyManager::m_inst.getGlobalCurrency()), "USD");
    // Fatal on failure, because the next line reads the first box.
    ASSERT_EQ(captions(), (std::vector<std::string>{"Errors During Update"}));
    const std::string message = text(m_boxes->asked[0].message);
    EXPECT_NE(message.find("No rate for session 30: GBP to EUR on 2024-06-01"), std::string::npos) << message;
}

TEST_F(PgGuiDatabaseCurrency, FixedRatesReadADecimalCommaAndRefuseWhatIsNoRate)
{
    chooseFixed();
    wxTextCtrl* eur = fieldOf("EUR");
    ASSERT_NE(eur, nullptr);
    EXPECT_TRUE(eur->IsEnabled());
    highlight(dialog()->pages().sessions->grid, 20);

    // An empty field reads as -1, so the action must stop with a message before it writes a
    // factor.
    eur->ChangeValue("");
    const std::string before = factors();
    click(ID_SESSIONS_ACTION);
    EXPECT_EQ(factors(), before);
    ASSERT_EQ(captions(), (std::vector<std::string>{"Errors During Update"}));
    EXPECT_NE(text(m_boxes->asked[0].message).find("The rate of EUR to USD is not a positive number"),
              std::string::npos)
        << text(m_boxes->asked[0].message);

    m_boxes->asked.clear();
    eur->ChangeValue("1,25");
    click(ID_SESSIONS_ACTION);
    // Only session 20 is highlighted, but both euro sessions are expected to take the typed rate
    // of 1.25.
    EXPECT_EQ(rows("SELECT id_session, val_curr_conv FROM cash_table_session_summary WHERE id_session IN (20, 21) "
                   "ORDER BY 1"),
              "20,1.2500|21,1.2500");
    EXPECT_EQ(captions(), (std::vector<std::string>{"Update Complete"})) << m_boxes->describe();
    // The list is not made distinct, so a second cache update for player 1 or 4 would fail here as
    // well.
    EXPECT_EQ(ints("SELECT id_player FROM vn_cache_calls WHERE kind = 'cash' ORDER BY id_player"),
              (std::vector<int>{1, 4}));
}

TEST_F(PgGuiDatabaseCurrency, AutomaticRatesForTournamentsUseTheirStartDay)
{
    highlight(dialog()->pages().tourneys->grid, 51);
    CurrencyManager::m_inst.setGlobalCurrency("EUR");
    delete m_dialog;
    // Without the null, dialog() would hand back the deleted window. The next call builds a new
    // dialog, now under euros, and its grid has to be filled again.
    m_dialog = nullptr;
    highlight(dialog()->pages().tourneys->grid, 51);
    click(ID_TOURNEYS_ACTION);
    // Tournament 50 is not highlighted and keeps 0.5; 51 is in dollars and takes 0.92 from 1
    // February.
    EXPECT_EQ(rows("SELECT id_tourney, val_curr_conv FROM tourney_summary ORDER BY 1"), "50,0.5000|51,0.9200")
        << m_boxes->describe();
    EXPECT_EQ(captions(), (std::vector<std::string>{"Update Complete"})) << m_boxes->describe();
}

TEST_F(PgGuiDatabaseCurrency, AnEmptyDatabaseOffersDollarsEurosAndPounds)
{
    // No tournaments and no cash limits.
    exec("DELETE FROM tourney_summary");
    for (const char* table : {"cash_hand_player_statistics", "cash_hand_player_combinations", "cash_hand_histories",
                              "cash_table_session_summary", "cash_hand_summary", "cash_limit"})
        exec(std::string("DELETE FROM ") + table);
    // The limits were deleted directly in the tables, so the lookups are loaded again before the
    // dialog is first built in the loop below.
    LookupManager::sm_inst.load(m_connection);
    std::vector<std::string> codes;
    for (const wxString& code : dialog()->currencies())
        codes.push_back(text(code));
    EXPECT_EQ(codes, (std::vector<std::string>{"USD", "EUR", "GBP"}));
}
