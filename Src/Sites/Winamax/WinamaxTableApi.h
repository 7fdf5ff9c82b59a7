#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <wx/string.h>
#include <wx/thread.h>

class TcpSocket;
class WinamaxTableApiCoverController;

// The program's client of the Winamax client's local table API: JSON-RPC 2.0 over TCP to
// 127.0.0.1 on the port of the client's tracker configuration, every message ended by one
// NUL byte. It authenticates, answers pings and reads the "updatedatas" notifications: it
// keeps one cover controller per reported table (the cover window the HUD attaches to)
// and appends one GoFast line per seating report to the table's file in the GoFast
// folder, which the GoFast hand grabber reads.
//
// The GoFast file of a table is named from a safe form of the table's name (every
// character but letters, digits, blank, "-" and "_" percent-encoded), and the names
// inside a line have "%", ",", "[" and "]" percent-encoded, so that no name leads a file
// out of the folder or cuts a line.
//
// Threading: the body runs on its own joinable thread "WinamaxTableApi"; only the running
// flag is shared. The owner calls stopAndWait(). Waits go through the hooks, which tests
// replace with a clock of their own.
class WinamaxTableApi : public wxThread
{
public:
    struct table_info
    {
        wxString name;
        wxString variant;
        wxString limit;
        int32_t seats = 0;
        int32_t smallBlind = 0; // hundredths
        int32_t bigBlind = 0;
    };

    enum State
    {
        stateNone = 0,
        stateConnect = 1,
        stateAuthenticate = 2,
        stateConnected = 3,
        stateDisconnect = 4,
        stateWait = 5,
    };

    struct Hooks
    {
        // Sleeps the milliseconds (wxMilliSleep by default).
        std::function<void(unsigned milliseconds)> sleep;
        // Seconds since 1970 (the clock by default).
        std::function<long long()> now;
    };
    static Hooks& hooks();

    // Starts the thread.
    WinamaxTableApi(const wxString& application, const wxString& version);
    ~WinamaxTableApi() override;

    // Clears the running flag and returns its former value.
    bool stop();
    // stop(), then waits for the thread's end.
    void stopAndWait();
    bool isRunning() const { return m_running.load(); }

    // The file of a table's GoFast lines in the folder.
    static wxString goFastFileName(const wxString& folder, const wxString& tableName);
    // Every character but letters, digits, blank, "-" and "_" as "%XX" of its UTF-8 bytes.
    static wxString safeFileName(const wxString& name);
    // "%", ",", "[" and "]" as "%XX"; decodeLineValue reverses it.
    static wxString encodeLineValue(const wxString& value);
    static wxString decodeLineValue(const wxString& value);
    // The GoFast line of a table and its players ("players" of an update).
    static wxString goFastLine(const table_info& table, const wxString& user, const nlohmann::json& players);
    // "%d.%02d" of hundredths.
    static wxString hundredths(int32_t value);

protected:
    ExitCode Entry() override;

private:
    void init();
    void connectStep();
    void authenticateStep();
    void connectedStep();
    void waitStep();
    void handleMessage(const std::string& text, bool& dropRest);
    void sendJson(const wxString& text);
    void sendMethod(const wxString& method, const wxString& params);
    void processUpdateDatas(unsigned int id, const nlohmann::json& params);
    void updateTable(const wxString& key, const nlohmann::json& entry);
    void processTablePlayersUpdate(const wxString& key, const nlohmann::json& players);
    void destroyTable(const wxString& key);
    void shutdown();
    void sleep(unsigned milliseconds);

    std::atomic<bool> m_running{true};
    bool m_debug = false;
    int m_port = 0;
    int m_state = stateNone;
    int m_reconnectDelay = 0;
    uint32_t m_messageCounter = 0;
    wxString m_application;
    wxString m_version;
    wxString m_goFastFolder;
    wxString m_userName;
    wxString m_apiKey;
    bool m_keyMissingLogged = false;
    std::unique_ptr<TcpSocket> m_socket;
    std::vector<char> m_buffer;
    std::map<wxString, table_info> m_tables;
    std::map<wxString, std::shared_ptr<WinamaxTableApiCoverController>> m_covers;
    bool m_started = false;
};
