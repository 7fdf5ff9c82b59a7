#pragma once

// What the manual import's tests share: the program's own sites, a recorder of the run's
// status events, scripted confirmations, a run that waits for its end, a cash and a
// tournament hand, and a fixture that imports files from a temporary folder into a tracker
// database.

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <wx/msgdlg.h>

#include "Core/CoreHooks.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Import/ImportManual.h"
#include "Sites/ProgramSites.h"
#include "Support/TestSupport.h"
#include "Support/ZipArchive.h"

namespace ImportManualTests
{
using TestSupport::writeZip;

inline std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

// The program's own sites, registered as at start.
inline void registerSites()
{
    ProgramSites::registerAll();
}

// Records every status event of the runs while it lives, and answers every message box.
class RunRecorder
{
public:
    RunRecorder()
    {
        m_previousStatus = ImportManual::setStatusHook([this](const ImportManual::StatusEvent& event) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_events.push_back(event);
        });
        m_previousDialog = CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_questions.push_back(utf8(request.message));
            return m_answer;
        });
    }
    ~RunRecorder()
    {
        ImportManual::setStatusHook(m_previousStatus);
        CoreHooks::setMessageDialog(m_previousDialog);
    }

    void answer(int value)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_answer = value;
    }
    std::vector<ImportManual::StatusEvent> events()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_events;
    }
    std::vector<std::string> questions()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_questions;
    }
    // The messages of one kind, in order.
    std::vector<std::string> messages(ImportManual::StatusEvent::Kind kind)
    {
        std::vector<std::string> out;
        for (const auto& e : events())
        {
            if (e.kind == kind)
                out.push_back(utf8(e.message));
        }
        return out;
    }
    int count(ImportManual::StatusEvent::Kind kind)
    {
        int n = 0;
        for (const auto& e : events())
            n += e.kind == kind ? 1 : 0;
        return n;
    }
    // The run's summary line (the last information line beginning with "Import ").
    std::string summary()
    {
        std::string found;
        for (const auto& line : messages(ImportManual::StatusEvent::INFO))
        {
            if (line.rfind("Import complete.", 0) == 0 || line.rfind("Import interrupted.", 0) == 0)
                found = line;
        }
        return found;
    }

private:
    std::mutex m_lock;
    std::vector<ImportManual::StatusEvent> m_events;
    std::vector<std::string> m_questions;
    int m_answer = wxOK;
    ImportManual::StatusHook m_previousStatus;
    CoreHooks::MessageDialogFn m_previousDialog;
};

// Waits until the controller is idle again (its run ended and the thread object went).
inline bool waitIdle(int seconds = 300)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until)
    {
        std::atomic_thread_fence(std::memory_order_seq_cst);
        bool gone;
        {
            std::lock_guard<std::recursive_mutex> guard(ImportManual::m_inst.lock);
            gone = ImportManual::m_inst.feederThread == nullptr;
        }
        if (ImportManual::m_inst.running.load() == 0 && gone)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// A PokerStars cash hand that Ann wins before the flop at $0.05/$0.10, or at the stakes of
// another money mark and code; the hand number and the day ("2024/01/15") are filled in.
inline std::string starsCashHand(int handNumber, const std::string& day = "2024/01/15", const std::string& mark = "$",
                                 const std::string& code = "USD", const std::string& time = "12:00:00")
{
    const std::string m = mark;
    return "PokerStars Hand #" + std::to_string(handNumber) + ":  Hold'em No Limit (" + m + "0.05/" + m + "0.10 " +
           code + ") - " + day + " " + time + " ET\n"
           "Table 'Vega' 6-max Seat #1 is the button\n"
           "Seat 1: Ann (" + m + "10 in chips)\n"
           "Seat 2: Bob (" + m + "10 in chips)\n"
           "Seat 3: Cy (" + m + "10 in chips)\n"
           "Bob: posts small blind " + m + "0.05\n"
           "Cy: posts big blind " + m + "0.10\n"
           "*** HOLE CARDS ***\n"
           "Dealt to Ann [Ah Kd]\n"
           "Ann: raises " + m + "0.20 to " + m + "0.30\n"
           "Bob: folds\n"
           "Cy: folds\n"
           "Uncalled bet (" + m + "0.20) returned to Ann\n"
           "Ann collected " + m + "0.25 from pot\n"
           "Ann: doesn't show hand\n"
           "*** SUMMARY ***\n"
           "Total pot " + m + "0.25 | Rake " + m + "0\n"
           "Seat 1: Ann (button) collected (" + m + "0.25)\n"
           "Seat 2: Bob (small blind) folded before Flop\n"
           "Seat 3: Cy (big blind) folded before Flop\n\n\n\n";
}

// A PokerStars tournament hand that Ann wins before the flop; the hand number, the
// tournament, its buy-in (with currency) and the time of day are filled in.
inline std::string starsTourneyHand(int handNumber, const std::string& tourney, const std::string& buyIn,
                                    const std::string& time = "12:05:00")
{
    return "PokerStars Hand #" + std::to_string(handNumber) + ": Tournament #" + tourney + ", " + buyIn +
           " Hold'em No Limit - Level I (10/20) - 2024/01/15 " + time + " ET\n"
           "Table '" + tourney + " 1' 9-max Seat #1 is the button\n"
           "Seat 1: Ann (1500 in chips)\n"
           "Seat 2: Bob (1500 in chips)\n"
           "Seat 3: Cy (1500 in chips)\n"
           "Bob: posts small blind 10\n"
           "Cy: posts big blind 20\n"
           "*** HOLE CARDS ***\n"
           "Dealt to Ann [Ah Kd]\n"
           "Ann: raises 40 to 60\n"
           "Bob: folds\n"
           "Cy: folds\n"
           "Uncalled bet (40) returned to Ann\n"
           "Ann collected 50 from pot\n"
           "Ann: doesn't show hand\n"
           "*** SUMMARY ***\n"
           "Total pot 50 | Rake 0\n"
           "Seat 1: Ann (button) collected (50)\n"
           "Seat 2: Bob (small blind) folded before Flop\n"
           "Seat 3: Cy (big blind) folded before Flop\n\n\n\n";
}

// A tracker database with the program's sites registered, imports into the active database
// and a recorder of every run; files are written to a folder of their own.
class ManualImportFixture : public ImportWriterFixture
{
protected:
    void SetUp() override
    {
        ImportWriterFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        registerSites();
        ImportManual::m_inst.setImportDatabases(wxString(), wxString());
        m_recorder = std::make_unique<RunRecorder>();
    }
    void TearDown() override
    {
        if (m_recorder)
        {
            EXPECT_TRUE(waitIdle());
            ImportManual::setClock(ImportManual::Clock());
            m_recorder.reset();
        }
        ImportWriterFixture::TearDown();
    }

    wxString write(const wxString& name, const std::string& text)
    {
        const wxString path = m_folder.file(name);
        EXPECT_TRUE(TestSupport::writeFile(path, text));
        return path;
    }
    // Starts the files without confirmation and waits for the end of the run.
    void importFiles(const std::vector<wxString>& paths)
    {
        Array<wxString> list;
        for (const auto& p : paths)
            list.add(p);
        ASSERT_EQ(ImportManual::m_inst.startImportingFiles(&list, false, true), wxOK);
        ASSERT_TRUE(waitIdle());
    }

    TestSupport::TempDir m_folder;
    std::unique_ptr<RunRecorder> m_recorder;
};
} // namespace ImportManualTests
