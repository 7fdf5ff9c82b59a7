// The ICM quiz results window over records made from generated quiz hands, read back as
// the program reads them: the score line, the rows of the answered hands, a review in the
// window the quiz was played in, and closing that window with the results.
#include <random>
#include <vector>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "Core/CoreHooks.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnReportCtrlHeaderWindow.h"
#include "Gui/Icm/ICMTestResults.h"
#include "HandHistory/Input/HandHistoryParseText.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Icm/OppModel.h"
#include "Sites/ProgramSites.h"
#include "Support/GuiFixture.h"
#include "Support/LoggedUserFolder.h"

namespace
{
// A poker client whose lobby a test opens. The registry keeps what it is given for the
// life of the process, so the site is added once and left closed.
std::atomic<bool> g_resultsLobbyOpen{false};

// Only isLobbyOpen() varies: it returns the flag that a test flips. The other methods return fixed
// or empty values. The name matters, because the violation line logged for an open client is
// expected to read "Results Lobby Site detected open".
class ResultsLobbySite : public SiteInterface
{
public:
    int getSiteID() override { return 9911; }
    wxString getSiteAbbr() override { return "RLOBBY"; }
    wxString getSiteName() override { return "Results Lobby Site"; }
    SmartPointer<HandHistory> getHandHistory() override { return SmartPointer<HandHistory>(); }
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override { return SmartPointer<HandHistoryFeeder>(); }
    bool autoStartSuggestion() override { return false; }
    wxWindow* getConfiguration(wxWindow*) override { return nullptr; }
    bool isLobbyOpen() override { return g_resultsLobbyOpen.load(); }
};

void registerLobbySite()
{
    // A function-local static is initialized once per process, so SetUp can call this before each
    // test while the registry receives a single interface object. Nothing here deletes that
    // object, since the registry goes on using it.
    static const bool added = [] {
        SiteInterfaceManager::sm_inst.addInterface(new ResultsLobbySite());
        return true;
    }();
    (void)added;
}

// What the results window did to the window the quiz was played in; outlives that window.
struct QuizWindowLog
{
    // Copies of the text, not references to snapshots, so they can be compared after the results
    // window and its snapshots are gone.
    std::vector<wxString> reviewed; // the hand text of each reviewed snapshot
    // Counts calls to QuizWindow::destroy(). The fixture also reads it to tell whether m_quiz has
    // already asked for its own deletion.
    int destroyed = 0;
};

// The quiz window's side of the results window: the real one lives in a library above the
// shell, so it is played here by a frame that keeps what it is asked.
class QuizWindow : public wxFrame, public ICMTestResultsHost
{
public:
    // The title names the hand being played, so a test can tell an untouched window from one
    // retitled for a review. The log is held by reference and must outlive the frame, which is
    // deleted later than the call that destroys it.
    explicit QuizWindow(QuizWindowLog& log)
        : wxFrame(nullptr, wxID_ANY, "ICM Quiz Hand 3 of 10 - Nine")
        , m_log(log)
    {
    }
    void reviewHand(ICMSnapshot& snapshot) override { m_log.reviewed.push_back(snapshot.handText); }
    // The count goes up before Destroy(), and Destroy() on a top-level window only queues the
    // deletion. The log therefore shows the request at once, while the frame stays in
    // wxTopLevelWindows until events are pumped.
    void destroy() override
    {
        ++m_log.destroyed;
        Destroy();
    }

private:
    QuizWindowLog& m_log;
};

// One hand of a made-up quiz. {ANSWER_FOLD, ANSWER_PUSH} is a wrong answer, and {ANSWER_NONE, ...}
// is a hand the user never decided, for which records() does not use the correct answer.
struct Answer
{
    int user;    // ANSWER_NONE, ANSWER_PUSH or ANSWER_FOLD
    int correct; // ANSWER_PUSH or ANSWER_FOLD
    bool errorHand = false;
};

// Start of a card image name. The card text and ".png" are appended, so "As" becomes
// "THEME_DECK:Deck/mini_As.png".
const wxString kDeck = "THEME_DECK:Deck/mini_";
} // namespace

// open() makes a quiz window and a results window, and both delete themselves through Destroy().
// The fixture keeps raw pointers to them, so whoever closes or destroys one must also null its
// member; otherwise TearDown would call Destroy() on a dead window.
class GuiICMTestResults : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // A skip in the base SetUp does not leave this function by itself, so the check keeps the
        // registrations and the user folder from being set up for a test that will not run.
        if (IsSkipped())
            return;
        ProgramSites::registerAll();
        registerLobbySite();
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        // The call hands back the previous notifier, which TearDown puts back. The lambda captures
        // this fixture and must not stay installed after it is gone.
        m_notifier = CoreHooks::setNotifier(
            [this](wxWindow* topLevel, int, const wxString& html, int displayMs, int placement, int) {
                m_notices.push_back({topLevel, html, displayMs, placement});
            });
    }
    void TearDown() override
    {
        // The flag is global and the site stays registered, so a value left true would make the
        // next test in this process see an open client.
        g_resultsLobbyOpen = false;
        if (m_results)
            m_results->Destroy();
        // A non-zero count means the quiz window has already called Destroy() on itself, so m_quiz
        // may point to a deleted frame and must not be touched.
        if (m_quiz && m_log.destroyed == 0)
            m_quiz->Destroy();
        // Lets the queued deletions run now, while m_log, which the quiz frame refers to, and the
        // recording notifier still exist.
        pumpEvents(20);
        CoreHooks::setNotifier(m_notifier);
        m_user.reset();
        GuiFixture::TearDown();
    }

    // Records as the quiz leaves them: each from a generated hand read by the program's
    // parser, graded and answered as given (the ICM values are the row's own numbers).
    Array<ICMQuizResult> records(const std::vector<Answer>& answers)
    {
        ICMQuizParams params;
        params.nMinPlayers = 3;
        params.nMaxPlayers = 9;
        params.nHeroPosition = ICMQuiz::POS_RANDOM;
        for (const char* hand : {"AsKd", "QhJh", "9c9d"})
            params.arrHeroHands.add(hand);
        // One blind level per hand, cycling through three sizes: hands 0, 1 and 2 get 50/100,
        // 100/200 and 150/300, and hand 3 is back at 50/100. The first test computes its expected
        // blinds from the row number, which works for its three rows.
        for (size_t i = 0; i < answers.size(); ++i)
            params.arrBlindLevels.add(ICMQuizBlindLevel{50 * static_cast<int>(1 + i % 3), 100 * static_cast<int>(1 + i % 3), 0});
        // The fixed seed, in an engine made anew on each call, gives the same random draws for the
        // same answers on every run. The lambda maps a draw to 0..k-1 by remainder, so k must be
        // positive. The generator holds the engine by reference, so the engine is declared first.
        std::mt19937 engine(121);
        const ICMQuizHandGenerator generator(
            params, [&engine](int k) { return static_cast<int>(engine() % static_cast<unsigned>(k)); });

        Array<ICMQuizResult> out;
        for (size_t i = 0; i < answers.size(); ++i)
        {
            ICMQuizResult record;
            record.snapshot.handText = generator.createHand(static_cast<int>(i));
            const Answer& answer = answers[i];
            record.userAnswer = answer.user;
            record.errorHand = answer.errorHand;
            // Hands without a decision keep just their generated text, the user's answer and the
            // error flag. The remaining fields are filled for answered hands alone, the ones that
            // get a row in the results.
            if (answer.user != ICMQuiz::ANSWER_NONE && !answer.errorHand)
            {
                HandHistoryDatabase::hand_info hand;
                EXPECT_TRUE(vnHandHistoryParse(record.snapshot.handText, hand, true));
                // The generated text is replaced by the text the parser leaves in the hand, so the
                // snapshot carries the form that a review is later compared with.
                record.snapshot.handText = hand.history_text;
                // One model is enough for the first test to compare the address of element 0 in
                // the record and in the window's copy.
                record.snapshot.oppModels.add("Average");
                // Must be set before the loop, because converting the hero's position depends on
                // the number of players.
                record.nPlayers = hand.players.getCount();
                for (const auto& player : hand.players)
                    if (player.is_hero)
                    {
                        record.cards.add(player.pocket_cards[0]);
                        record.cards.add(player.pocket_cards[1]);
                        record.stack = player.stack;
                        record.position = wdICMOppModel::vnPosToICMPos(player.position, record.nPlayers);
                    }
                record.blinds = wxString::Format("%.0f/%.0f", hand.small_blind, hand.big_blind);
                record.correctAnswer = answer.correct;
                // The numbers depend on the index alone: hand 0 gets 10.125 and 11.0, hand 1 gets
                // 11.125 and about 10.67. They do not decide the grade. Hand 0 of the first test
                // is answered push and ticked although its fold value is the higher one, because
                // correctAnswer comes from the table.
                record.pushICM = 10.0 + static_cast<double>(i) + 0.125;
                record.foldICM = 11.0 - static_cast<double>(i) / 3.0;
            }
            out.add(record);
        }
        return out;
    }

    // The quiz window starts hidden, so a test can see a review bring it up. Several tests pass a
    // temporary as results, so the window may not rely on the argument after this call. Both
    // members are overwritten, so windows from an earlier call must be destroyed or closed first.
    wdICMTestResults* open(const Array<ICMQuizResult>& results)
    {
        m_quiz = new QuizWindow(m_log);
        m_quiz->Hide();
        m_results = new wdICMTestResults(m_quiz, results, m_quiz);
        m_results->Show();
        pumpEvents(30);
        return m_results;
    }

    // Closes the results window as the user does and waits until it is gone.
    void closeResults()
    {
        // The member is cleared before closing, so TearDown leaves the window alone even if the
        // wait runs out. From then on the local pointer serves just as a key to look up in
        // wxTopLevelWindows and is not dereferenced.
        wxWindow* results = m_results;
        m_results = nullptr;
        results->Close();
        pumpUntil([&] { return wxTopLevelWindows.Find(results) == nullptr; }, 3000);
        if (m_log.destroyed > 0)
            m_quiz = nullptr;
    }

    // The notifier arguments that the tests check; the lambda in SetUp drops the other two.
    struct Notice
    {
        wxWindow* topLevel;
        wxString html;
        int displayMs;
        int placement;
    };

    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
    CoreHooks::NotifierFn m_notifier;
    std::vector<Notice> m_notices;
    QuizWindowLog m_log;
    QuizWindow* m_quiz = nullptr;
    wdICMTestResults* m_results = nullptr;
};

TEST_F(GuiICMTestResults, TwoRightOfThreeScoreSixtySevenPercentWithTheirTicksAndCross)
{
    // Push on a push hand and fold on a fold hand are right, and the fold on a push hand is wrong.
    // That makes 2 of 3, or 66.7 percent, shown rounded as 67.
    const Array<ICMQuizResult> results = records({{ICMQuiz::ANSWER_PUSH, ICMQuiz::ANSWER_PUSH},
                                                  {ICMQuiz::ANSWER_FOLD, ICMQuiz::ANSWER_PUSH},
                                                  {ICMQuiz::ANSWER_FOLD, ICMQuiz::ANSWER_FOLD}});
    wdICMTestResults* window = open(results);
    EXPECT_EQ(window->GetTitle(), "ICM Quiz Results");
    EXPECT_EQ(window->scoreLabel()->GetLabel(), "Score 67% - 2 of 3 correct");
    EXPECT_EQ(window->GetParent(), nullptr) << "a frame of its own";

    vnReportCtrl* grid = window->grid();
    ASSERT_EQ(grid->getRowCount(), 3);
    ASSERT_EQ(window->snapshots().getCount(), 3);
    const char* const grades[] = {"{IMG:Icons/tick.png}", "{IMG:Icons/cross.png}", "{IMG:Icons/tick.png}"};
    const char* const actions[] = {"Push", "Fold", "Fold"};
    for (int row = 0; row < 3; ++row)
    {
        SCOPED_TRACE(row);
        const ICMQuizResult& record = results[row];
        EXPECT_EQ(grid->getRowID(row), row);
        EXPECT_EQ(grid->getDataIndex(row, wdICMTestResults::COL_GRADE), grades[row]);
        EXPECT_EQ(grid->getDataIndex(row, wdICMTestResults::COL_HAND), wxString::Format("%d", row + 1));
        ASSERT_EQ(record.cards.getCount(), 2);
        // Both cards sit in one image tag with a tab between the two names.
        EXPECT_EQ(grid->getDataIndex(row, wdICMTestResults::COL_CARDS),
                  "{IMG:" + kDeck + record.cards[0] + ".png\t" + kDeck + record.cards[1] + ".png}");
        EXPECT_EQ(grid->getDataIndex(row, wdICMTestResults::COL_PLAYERS), wxString::Format("%d", record.nPlayers));
        EXPECT_EQ(grid->getDataIndex(row, wdICMTestResults::COL_POSITION),
                  wdICMOppModel::m_arrstrDescPositions[record.position]);
        EXPECT_EQ(grid->getDataIndex(row, wdICMTestResults::COL_STACK), wxString::Format("%.0f", record.stack));
        EXPECT_EQ(grid->getDataIndex(row, wdICMTestResults::COL_BLINDS),
                  wxString::Format("%d/%d", 50 * (1 + row), 100 * (1 + row)));
        EXPECT_EQ(grid->getDataIndex(row, wdICMTestResults::COL_ACTION), actions[row]);
        EXPECT_EQ(grid->getDataIndex(row, wdICMTestResults::COL_PUSH), wxString::Format("%.2f", 10.125 + row));
        EXPECT_EQ(grid->getDataIndex(row, wdICMTestResults::COL_FOLD), wxString::Format("%.2f", 11.0 - row / 3.0));
        EXPECT_EQ(window->snapshots()[row].handText, record.snapshot.handText);
        // The window's copy shares the record's analysis rows.
        EXPECT_EQ(&window->snapshots()[row].oppModels[0], &record.snapshot.oppModels[0]);
    }

    // The columns as the user reads them; none sorts.
    struct Column
    {
        const char* header;
        const char* tooltip;
        // In this table -1 means that the column sizes itself; the loop below then checks the
        // autoWidth flag instead of a pixel width.
        int width;
        vnReportCtrl::align_type_e align;
    };
    const Column columns[] = {
        {"", "", 20, vnReportCtrl::ALIGN_LEFT},
        {"Hand", "", 50, vnReportCtrl::ALIGN_LEFT},
        {"Cards", "", -1, vnReportCtrl::ALIGN_CENTER},
        {"Players", "Number of Players", 60, vnReportCtrl::ALIGN_LEFT},
        {"Pos", "Position", 60, vnReportCtrl::ALIGN_LEFT},
        {"Stack", "Starting stack size", 60, vnReportCtrl::ALIGN_RIGHT},
        {"Blinds", "Blinds", 100, vnReportCtrl::ALIGN_RIGHT},
        {"User Action", "Selected Action", 100, vnReportCtrl::ALIGN_CENTER},
        {"Push ICM%", "Push ICM%", 65, vnReportCtrl::ALIGN_RIGHT},
        {"Fold ICM%", "Fold ICM%", 65, vnReportCtrl::ALIGN_RIGHT},
    };
    // An assertion and not an expectation, so the loop does not go on to ask for columns the grid
    // lacks.
    ASSERT_EQ(grid->getColumnCount(), wdICMTestResults::COL_COUNT);
    for (int c = 0; c < wdICMTestResults::COL_COUNT; ++c)
    {
        SCOPED_TRACE(columns[c].header);
        const vnReportCtrl::column_info info = grid->getColumnInfo(c);
        EXPECT_EQ(info.name, columns[c].header);
        EXPECT_EQ(info.tooltip, columns[c].tooltip);
        if (columns[c].width == -1)
        {
            EXPECT_TRUE(info.autoWidth);
        }
        else
        {
            EXPECT_EQ(info.width, columns[c].width);
        }
        EXPECT_EQ(info.align, columns[c].align);
        // Headers are centred whatever the alignment of the cells below them.
        EXPECT_EQ(info.headerAlign, vnReportCtrl::ALIGN_CENTER);
        EXPECT_EQ(info.sortType, vnReportCtrl::SORT_NONE);
    }
}

TEST_F(GuiICMTestResults, OnlyAnsweredHandsGetRowsNumberedAsInTheQuiz)
{
    struct Row
    {
        const char* story;
        std::vector<Answer> answers;
        std::vector<wxString> hands; // the "Hand" column, top to bottom
        wxString score;
    };
    const Answer push{ICMQuiz::ANSWER_PUSH, ICMQuiz::ANSWER_PUSH};
    const Answer wrong{ICMQuiz::ANSWER_FOLD, ICMQuiz::ANSWER_PUSH};
    const Answer none{ICMQuiz::ANSWER_NONE, ICMQuiz::ANSWER_PUSH};
    const Answer error{ICMQuiz::ANSWER_NONE, ICMQuiz::ANSWER_FOLD, true};
    // The score counts answered hands, not the length of the quiz: three answers out of ten hands
    // with two right give 67 percent, not 20. No answers at all give 0 percent. A skipped hand
    // still uses up its number, so push, error, wrong shows hands 1 and 3 and scores 1 of 2.
    const std::vector<Row> rows = {
        {"quit after three of ten hands",
         {push, wrong, push, none, none, none, none, none, none, none},
         {"1", "2", "3"},
         "Score 67% - 2 of 3 correct"},
        {"quit before any answer", {none, none}, {}, "Score 0% - 0 of 0 correct"},
        {"a hand with no decision is left out", {push, error, wrong}, {"1", "3"}, "Score 50% - 1 of 2 correct"},
        {"all right", {push, push, push}, {"1", "2", "3"}, "Score 100% - 3 of 3 correct"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.story);
        wdICMTestResults* window = open(records(row.answers));
        std::vector<wxString> hands;
        for (int r = 0; r < window->grid()->getRowCount(); ++r)
            hands.push_back(window->grid()->getDataIndex(r, wdICMTestResults::COL_HAND));
        EXPECT_EQ(hands, row.hands);
        EXPECT_EQ(window->snapshots().getCount(), static_cast<int>(row.hands.size()));
        EXPECT_EQ(window->scoreLabel()->GetLabel(), row.score);
        // Destroyed directly, as closing is covered by another test. Both pointers are nulled
        // because the next pass overwrites them and TearDown would otherwise use them again. The
        // pump then lets the deletions run before new windows open.
        m_results->Destroy();
        m_results = nullptr;
        m_quiz->Destroy();
        m_quiz = nullptr;
        pumpEvents(10);
    }
}

TEST_F(GuiICMTestResults, CardImagesSkipEmptyCardTexts)
{
    struct Row
    {
        std::vector<const char*> cards;
        const char* markup;
    };
    // An empty text must leave neither an image name nor a stray tab behind. Without cards the tag
    // itself remains, with nothing in it.
    const Row rows[] = {
        {{"As", "Kd"}, "{IMG:THEME_DECK:Deck/mini_As.png\tTHEME_DECK:Deck/mini_Kd.png}"},
        {{"", "Kd"}, "{IMG:THEME_DECK:Deck/mini_Kd.png}"},
        {{"Th", ""}, "{IMG:THEME_DECK:Deck/mini_Th.png}"},
        {{}, "{IMG:}"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.markup);
        Array<wxString> cards;
        for (const char* card : row.cards)
            cards.add(card);
        EXPECT_EQ(wdICMTestResults::cardImages(cards), row.markup);
    }

    // In the grid: a record with one empty card text shows the other card alone.
    Array<ICMQuizResult> results = records({{ICMQuiz::ANSWER_PUSH, ICMQuiz::ANSWER_PUSH}});
    const wxString second = results[0].cards[1];
    results[0].cards[0] = wxString();
    wdICMTestResults* window = open(results);
    EXPECT_EQ(window->grid()->getDataIndex(0, wdICMTestResults::COL_CARDS), "{IMG:" + kDeck + second + ".png}");
}

TEST_F(GuiICMTestResults, ADoubleClickReplaysThatHandTitledForReview)
{
    const Answer push{ICMQuiz::ANSWER_PUSH, ICMQuiz::ANSWER_PUSH};
    const Answer error{ICMQuiz::ANSWER_NONE, ICMQuiz::ANSWER_FOLD, true};
    // The error hand at index 3 gets no row, so the grid has four rows. Row 2 stands for record 2,
    // titled hand 3, while row 3 stands for record 4, titled hand 5. This catches code that takes
    // the row number for the record index.
    const Array<ICMQuizResult> results = records({push, push, push, error, push});
    wdICMTestResults* window = open(results);
    EXPECT_FALSE(m_quiz->IsShown());

    window->grid()->simMouseDoubleClick(2);
    ASSERT_EQ(m_log.reviewed.size(), 1u);
    EXPECT_EQ(m_log.reviewed[0], results[2].snapshot.handText) << "the third row's hand";
    EXPECT_EQ(m_quiz->GetTitle(), "ICM Quiz Hand 3 REVIEW");
    EXPECT_TRUE(m_quiz->IsShown());

    // Behind a hand without a decision, the row's hand keeps its own number.
    m_quiz->Hide();
    window->grid()->simMouseDoubleClick(3);
    ASSERT_EQ(m_log.reviewed.size(), 2u);
    EXPECT_EQ(m_log.reviewed[1], results[4].snapshot.handText);
    EXPECT_EQ(m_quiz->GetTitle(), "ICM Quiz Hand 5 REVIEW");
    EXPECT_TRUE(m_quiz->IsShown());
    EXPECT_TRUE(m_notices.empty());
}

TEST_F(GuiICMTestResults, AnOpenPokerClientOnlyGetsANotice)
{
    wdICMTestResults* window = open(records({{ICMQuiz::ANSWER_PUSH, ICMQuiz::ANSWER_PUSH}}));
    // Set after the window is open, so the refusal has to come from a check made at the double
    // click and not from one made at construction.
    g_resultsLobbyOpen = true;
    window->grid()->simMouseDoubleClick(0);
    EXPECT_TRUE(m_log.reviewed.empty());
    EXPECT_FALSE(m_quiz->IsShown());
    EXPECT_EQ(m_quiz->GetTitle(), "ICM Quiz Hand 3 of 10 - Nine");
    ASSERT_EQ(m_notices.size(), 1u);
    EXPECT_EQ(m_notices[0].topLevel, window);
    EXPECT_NE(m_notices[0].html.Find("ICM functionality has been suspended due to possible violations of poker "
                                     "client TOS. All functions will resume when the client is shut down."),
              wxNOT_FOUND);
    EXPECT_NE(m_notices[0].html.Find("msgmini_exclamation.png"), wxNOT_FOUND) << "the small exclamation icon";
    EXPECT_EQ(m_notices[0].displayMs, 10000);
    EXPECT_EQ(m_notices[0].placement, 160);
    const std::vector<wxString> tos = m_user->logged("TOS Violation");
    ASSERT_FALSE(tos.empty());
    EXPECT_EQ(tos.back(), "Results Lobby Site detected open");

    g_resultsLobbyOpen = false;
    window->grid()->simMouseDoubleClick(0);
    EXPECT_EQ(m_log.reviewed.size(), 1u) << "reviews again once the client is closed";
}

TEST_F(GuiICMTestResults, ClickingAHeaderKeepsTheRowsInQuizOrder)
{
    // The grades run tick, cross, cross, tick and the actions push, fold, push, fold, so sorting
    // by either column would change the order of the rows.
    wdICMTestResults* window = open(records({{ICMQuiz::ANSWER_PUSH, ICMQuiz::ANSWER_PUSH},
                                             {ICMQuiz::ANSWER_FOLD, ICMQuiz::ANSWER_PUSH},
                                             {ICMQuiz::ANSWER_PUSH, ICMQuiz::ANSWER_FOLD},
                                             {ICMQuiz::ANSWER_FOLD, ICMQuiz::ANSWER_FOLD}}));
    // The simulator moves the real pointer, and a click goes to whatever window is on top at that
    // spot.
    window->Raise();
    pumpEvents(50);
    vnReportCtrl* grid = window->grid();
    vnReportCtrlHeaderWindow* header = grid->getHeaderWindow();
    // The middle of each header cell, from the left edge of the grid.
    int left = 0;
    for (int c = 0; c < wdICMTestResults::COL_COUNT; ++c)
    {
        SCOPED_TRACE(c);
        const int width = grid->getColumnInfo(c).displayWidth();
        wxUIActionSimulator sim;
        sim.MouseMove(header->ClientToScreen(wxPoint(left + width / 2, grid->getHeaderHeight() / 2)));
        pumpEvents(20);
        sim.MouseClick();
        pumpEvents(20);
        // Moves to the left edge of the next column. With widths of 20 and 50, the first two
        // clicks would land at 10 and 45.
        left += width;
        for (int row = 0; row < grid->getRowCount(); ++row)
            EXPECT_EQ(grid->getRowID(row), row);
    }
    // Checks the link from row to record as well as the order: after the header clicks, row 1 must
    // still open hand 2.
    window->grid()->simMouseDoubleClick(1);
    ASSERT_EQ(m_log.reviewed.size(), 1u);
    EXPECT_EQ(m_quiz->GetTitle(), "ICM Quiz Hand 2 REVIEW");
}

TEST_F(GuiICMTestResults, ClosingTheResultsClosesTheQuizWindow)
{
    for (const bool okButton : {false, true})
    {
        SCOPED_TRACE(okButton ? "the OK button" : "the close box");
        // Each pass expects a count of exactly one, so the log starts afresh. The quiz frame of
        // the earlier pass refers to this same object, which is why the end of the loop waits for
        // that frame to go.
        m_log = QuizWindowLog();
        wdICMTestResults* window = open(records({{ICMQuiz::ANSWER_PUSH, ICMQuiz::ANSWER_PUSH}}));
        // closeResults() nulls m_quiz, so the address is kept here for the search in
        // wxTopLevelWindows.
        wxWindow* quiz = m_quiz;
        if (okButton)
        {
            wxWindow* ok = window->FindWindow(wxID_OK);
            ASSERT_NE(ok, nullptr);
            // The event is handed straight to the button without moving the pointer. A command
            // event that the button does not handle travels up to its parents, so a handler in the
            // window can receive it.
            wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
            click.SetEventObject(ok);
            ok->GetEventHandler()->ProcessEvent(click);
            m_results = nullptr;
            pumpUntil([&] { return wxTopLevelWindows.Find(window) == nullptr; }, 3000);
        }
        else
            closeResults();
        EXPECT_EQ(wxTopLevelWindows.Find(window), nullptr);
        EXPECT_EQ(m_log.destroyed, 1);
        // The results window and the quiz window are deleted separately, each from its own queued
        // request, so the second one needs its own wait.
        pumpUntil([&] { return wxTopLevelWindows.Find(quiz) == nullptr; }, 3000);
        EXPECT_EQ(wxTopLevelWindows.Find(quiz), nullptr);
        m_quiz = nullptr;
    }
}
