/*
 * Lets a test run automatic import on real files while its outward calls are captured. The fixture
 * installs the services and then creates the recorder, which puts its own callbacks into the two
 * global service tables and the message dialog hook, and restores the old ones when destroyed.
 * Callbacks append to lists under one mutex, because the worker thread reports while the test
 * thread reads copies. A test starts the import, appends hands to a watched file, pumps until a
 * condition holds and then compares the lists or the database.
 */
#pragma once

// What the automatic import's tests share: a recorder of everything automatic import
// reports and calls (status events, message boxes, the HUD's hand manager, the cloud,
// detection, the import page's stop), and a fixture with a tracker database, the
// program's sites and services as installed at start, and a watched PokerStars folder.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/msgdlg.h>

#include "Core/CoreHooks.h"
#include "Core/DirectoryMonitor.h"
#include "Core/Settings/ImportOptions.h"
#include "HandHistory/Input/AutoImporter.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Import/ImportAuto.h"
#include "Import/ImportAutoCache.h"
#include "Sites/PokerStars/PokerStarsOptions.h"
#include "Sites/ProgramSites.h"
#include "Support/ExecutorPump.h"
#include "Support/TestSupport.h"

namespace ImportAutoTests
{
inline std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

// A PokerStars cash hand: number, table, the raiser; "Zoom" makes it a fast-fold hand.
inline std::string starsHand(int number, const std::string& table = "Aludra", bool zoom = false,
                             const std::string& minute = "05")
{
    // The amounts have to add up: Ann's uncalled $0.20 goes back, which leaves $0.10 of hers plus
    // the blinds of $0.05 and $0.10, the $0.25 she collects. The minute is pasted in as text, so
    // it needs both digits.
    return std::string(zoom ? "PokerStars Zoom Hand #" : "PokerStars Hand #") + std::to_string(number) +
           ":  Hold'em No Limit ($0.05/$0.10) - 2024/01/15 12:" + minute + ":00 ET\n"
           "Table '" + table + "' 6-max Seat #1 is the button\n"
           "Seat 1: Ann ($10 in chips)\n"
           "Seat 2: Bob ($10 in chips)\n"
           "Seat 3: Cy ($10 in chips)\n"
           "Bob: posts small blind $0.05\n"
           "Cy: posts big blind $0.10\n"
           "*** HOLE CARDS ***\n"
           "Ann: raises $0.20 to $0.30\n"
           "Bob: folds\n"
           "Cy: folds\n"
           "Uncalled bet ($0.20) returned to Ann\n"
           "Ann collected $0.25 from pot\n"
           "Ann: doesn't show hand\n"
           "*** SUMMARY ***\n"
           "Total pot $0.25 | Rake $0\n"
           "Seat 1: Ann (button) collected ($0.25)\n"
           "Seat 2: Bob (small blind) folded before Flop\n"
           "Seat 3: Cy (big blind) folded before Flop\n\n\n";
}

// Appends the text to the file from a second process, as a poker client would.
inline void appendFromProcess(const wxString& path, const std::string& text, const TestSupport::TempDir& scratch)
{
    // Counts over the whole process, so each call writes a source file of its own name.
    static int n = 0;
    const wxString source = scratch.file(wxString::Format("append-%d.txt", ++n));
    // A failed ASSERT leaves only this helper; the calling test runs on with the failure recorded.
    ASSERT_TRUE(TestSupport::writeFile(source, text));
    // The quotes keep spaces in the paths together, so a path must not contain a single quote
    // itself. The shell has finished when std::system returns, so the text is in the file by then.
    const std::string command = "cat '" + utf8(source) + "' >> '" + utf8(path) + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
}

// Records what automatic import reports and calls while it lives.
class Recorder
{
public:
    struct HandCall
    {
        std::string handNo;
        int status;
    };

    Recorder()
    {
        AutoImporter::Services& s = AutoImporter::services();
        // Whole copies, taken before any callback is replaced: s refers to the live table, and the
        // destructor needs its earlier contents.
        m_saved = s;
        m_savedAuto = ImportAuto::services();
        // Copied out because s.status is overwritten next; calling it through the table would make
        // the new callback call itself.
        auto installed = s.status;
        s.status = [this, installed](const AutoImporter::StatusEvent& event) {
            {
                // The lock ends before the event is passed on, so a receiver may query this
                // recorder without blocking on a mutex its own thread already holds.
                std::lock_guard<std::mutex> guard(m_lock);
                m_events.push_back(event);
            }
            if (installed)
                installed(event);
        };
        // Unlike the status callback, this one and those after it replace what was installed and
        // pass nothing on.
        s.handImported = [this](const HandHistoryDatabase::hand_info& hand, int status) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_hands.push_back({utf8(hand.hand_number), status});
        };
        s.cloudPush = [this](const wxString& text, int) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_cloud.push_back(utf8(text));
        };
        s.stopImporting = [this](bool flag) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_stops.push_back(flag);
        };
        s.detectThreadQueue = [this](int, const wxString& tourneyNo, const wxString&) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_threadQueued.push_back(utf8(tourneyNo));
        };
        s.detectTourney = [this](const SmartPointer<Connection>&, int, const wxString& tourneyNo, const wxString&,
                                 wxString&) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_detected.push_back(utf8(tourneyNo));
            // Detection finds nothing: the result is empty and the last argument stays as the
            // caller set it.
            return wxString();
        };
        s.now = [this]() {
            std::lock_guard<std::mutex> guard(m_lock);
            // A default wxDateTime is invalid, so the real clock runs until setNow is given a
            // valid time.
            return m_now.IsValid() ? m_now : wxDateTime::Now();
        };
        ImportAuto::Services& a = ImportAuto::services();
        // Makes a callback that notes its label. They all write to one list, so a test can check
        // the order of calls across services. The labels are string literals, so keeping the bare
        // pointer is enough.
        auto call = [this](const char* what) {
            return [this, what]() {
                std::lock_guard<std::mutex> guard(m_lock);
                m_calls.push_back(what);
            };
        };
        a.tableManagerStartup = call("table manager startup");
        a.tableManagerShutdown = call("table manager shutdown");
        // Takes an argument, so it can't come from the helper above; the flag is not recorded.
        a.notesStart = [this](bool) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_calls.push_back("notes start");
        };
        a.notesPossiblyStop = call("notes stop");
        a.detectThreadStart = call("detection start");
        a.detectThreadStop = call("detection stop");
        a.appsImportStarted = call("apps started");
        a.appsImportStopped = call("apps stopped");
        a.setupImportHands = call("setup import hands");
        // No box is shown: the request is noted as "caption|message" and the preset answer, wxOK
        // unless changed, is returned at once.
        m_previousDialog = CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_boxes.push_back(request.caption.utf8_string() + "|" + request.message.utf8_string());
            return m_answer;
        });
    }
    // The installed callbacks point to this object, so the import has to be stopped before the
    // recorder goes; the fixture's TearDown keeps that order.
    ~Recorder()
    {
        AutoImporter::services() = m_saved;
        ImportAuto::services() = m_savedAuto;
        CoreHooks::setMessageDialog(m_previousDialog);
    }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    void answer(int value)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_answer = value;
    }
    void setNow(const wxDateTime& when)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_now = when;
    }

    std::vector<AutoImporter::StatusEvent> events()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_events;
    }
    // "site: message" of the events of one kind ("message" when the site is empty).
    std::vector<std::string> lines(AutoImporter::StatusEvent::Kind kind)
    {
        std::vector<std::string> out;
        // Works on a copy from events(), which takes the lock itself; holding the lock here as
        // well would deadlock, as the mutex is not recursive.
        for (const auto& e : events())
        {
            if (e.kind == kind)
                out.push_back((e.site.IsEmpty() ? std::string() : utf8(e.site) + ": ") + utf8(e.message));
        }
        return out;
    }
    int countLines(AutoImporter::StatusEvent::Kind kind, const std::string& part)
    {
        // Counts events, not occurrences: a line that contains the part twice adds one. The part
        // may also match the "site: " prefix.
        int n = 0;
        for (const auto& line : lines(kind))
            n += line.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    bool hasLine(AutoImporter::StatusEvent::Kind kind, const std::string& part) { return countLines(kind, part) > 0; }
    std::vector<HandCall> hands()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_hands;
    }
    std::vector<std::string> cloud()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_cloud;
    }
    std::vector<bool> stops()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_stops;
    }
    std::vector<std::string> calls()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_calls;
    }
    std::vector<std::string> boxes()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_boxes;
    }
    std::vector<std::string> threadQueued()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_threadQueued;
    }
    std::vector<std::string> detected()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_detected;
    }

private:
    // Guards the lists below, the set time and the answer. The saved services are touched only by
    // the constructor and the destructor.
    std::mutex m_lock;
    std::vector<AutoImporter::StatusEvent> m_events;
    std::vector<HandCall> m_hands;
    std::vector<std::string> m_cloud;
    std::vector<bool> m_stops;
    std::vector<std::string> m_calls;
    std::vector<std::string> m_boxes;
    std::vector<std::string> m_threadQueued;
    std::vector<std::string> m_detected;
    wxDateTime m_now;
    int m_answer = wxOK;
    AutoImporter::Services m_saved;
    ImportAuto::Services m_savedAuto;
    CoreHooks::MessageDialogFn m_previousDialog;
};

// A tracker database, the program's sites and import services as installed at start, a
// PokerStars folder that automatic import watches and a processed-files folder.
class AutoImportFixture : public ImportWriterFixture
{
protected:
    static void SetUpTestSuite()
    {
        // This static function hides the base's one of the same name, so the base has to be called
        // by hand. The local static below starts the toolkit once per process, however many suites
        // use the fixture.
        ImportWriterFixture::SetUpTestSuite();
        // The worker is a toolkit thread.
        static bool started = wxInitialize();
        (void)started;
    }

    void SetUp() override
    {
        ImportWriterFixture::SetUp();
        // A skip or fatal failure in the base only returns from the base's SetUp. Leaving here
        // keeps m_recorder null, which TearDown takes as nothing to stop.
        if (IsSkipped() || HasFatalFailure())
            return;
        ProgramSites::registerAll();
        // Must come before the recorder, which saves these services and forwards to their status
        // callback; installed later, they could overwrite the recorder's callbacks.
        ImportAuto::installImporterServices();
        m_recorder = std::make_unique<Recorder>();
        // The stop waits for the worker while the test thread plays the GUI thread: the
        // message boxes of the importers' ends are answered meanwhile.
        ImportAuto::services().waitForThread = [this](wxThread* thread) {
            // Pumps for up to two minutes, then joins. Joining at once would block this thread
            // while the worker waits for it to answer a box. The recorder saved the table before
            // this callback was set, so its destructor removes it too.
            m_pump.until([thread] { return !thread->IsAlive(); }, 120000);
            thread->Wait();
        };
        DirectoryMonitor::inst()->init();
        Array<wxString> folders;
        folders.add(m_stars.path());
        PokerStarsOptions::handHistoryDirectories(folders);
        PokerStarsOptions::zoomHud(false);
        ImportOptions::moveProcessedFilesDirectory(m_processed.path());
        // The folder is set but moving is off, so a test has to switch it on.
        ImportOptions::moveProcessedFiles(false);
    }

    void TearDown() override
    {
        if (m_recorder)
        {
            // Prints the recorded events only for a failed test, while the recorder still holds
            // them.
            if (HasFailure())
            {
                for (const auto& e : m_recorder->events())
                    std::fprintf(stderr, "event %d: %s | %s\n", static_cast<int>(e.kind), utf8(e.site).c_str(),
                                 utf8(e.message).c_str());
            }
            // Stops while the recorder, the waiting callback and the database still exist, since
            // the worker may use them up to its end. Only then do the recorder and the base go.
            ImportAuto::inst()->stopImport();
            EXPECT_EQ(ImportAuto::inst()->getState(), ImportAuto::STOPPED);
            m_recorder.reset();
        }
        ImportWriterFixture::TearDown();
    }

    // Starts the machinery and PokerStars.
    void startStars()
    {
        // The call without a name starts the common machinery, the next one the site; 100 is the
        // id of PokerStars.
        ImportAuto::inst()->startImporting();
        ImportAuto::inst()->startImporting("PokerStars");
        ASSERT_TRUE(ImportAuto::inst()->isSiteImporting(100));
    }

    // Pumps while waiting, so work queued for the test thread gets done. Callers have to check the
    // result, as the time may run out first.
    bool waitFor(const std::function<bool()>& done, int ms = 20000)
    {
        return m_pump.until(done, ms);
    }

    int storedHands() { return count("cash_hand_summary"); }

    TestSupport::ExecutorPump m_pump;
    TestSupport::TempDir m_stars;
    TestSupport::TempDir m_processed;
    TestSupport::TempDir m_scratch;
    std::unique_ptr<Recorder> m_recorder;
};
} // namespace ImportAutoTests
