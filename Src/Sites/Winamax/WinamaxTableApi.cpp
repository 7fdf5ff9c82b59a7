/*
 * Runs a worker thread that holds a JSON-RPC connection to the table API on the local machine. A
 * small state machine connects, authenticates, reads messages and, after an error, disconnects and
 * tries again, with a pause where one is set. Table updates are merged into the known tables and
 * passed to one cover controller per table, while player lists are appended as text lines to a
 * file in the GoFast folder. The owner ends it by clearing the running flag and joining the
 * thread; the worker itself then closes the covers and the socket.
 */
#include "Sites/Winamax/WinamaxTableApi.h"

#include <cmath>
#include <ctime>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "Core/Exception.h"
#include "Core/Log.h"
#include "Net/Socket.h"
#include "Sites/Winamax/WinamaxOptions.h"
#include "Sites/Winamax/WinamaxTableApiCover.h"
#include "Sites/Winamax/WinamaxText.h"

using namespace WinamaxText;

namespace
{
const char* const kComponent = "WinamaxTableApi";
constexpr size_t kBufferSize = 16384;
const char* const kMethodCall =
    "{\"jsonrpc\":\"2.0\",\"method\":\"{method}\",\"params\":{params},\"id\":{id},\"ns\":\"winamax/tracker\",\"ts\":{ts}}";

wxString fromUtf8(const std::string& text)
{
    return wxString::FromUTF8(text.data(), text.size());
}

// Accepts strings and whole numbers, so a name sent as 12 becomes "12". Fractions, booleans, null
// and nested values give an empty text.
wxString textOf(const nlohmann::json& value)
{
    if (value.is_string())
        return fromUtf8(value.get<std::string>());
    if (value.is_number_integer())
        return wxString::Format("%lld", value.get<long long>());
    return wxString();
}

// An amount received as a number, in hundredths of the currency unit. Rounded to the
// nearest hundredth: 0.29 arrives as 0.28999..., which cutting the fraction would make 28.
int32_t toHundredths(const nlohmann::json& value)
{
    if (!value.is_number())
        return 0;
    return static_cast<int32_t>(std::llround(value.get<double>() * 100.0));
}

wxString percent(const std::string& bytes)
{
    // The bytes are taken as unsigned because a negative char would print as more than two hex
    // digits. A slash gives "%2F", the euro sign "%E2%82%AC".
    wxString out;
    for (unsigned char b : bytes)
        out += wxString::Format("%%%02X", b);
    return out;
}
}

WinamaxTableApi::Hooks& WinamaxTableApi::hooks()
{
    // There is one set of hooks for all instances, returned by reference so that the sleep and the
    // clock can be replaced. The worker reads them without a lock, so a replacement belongs before
    // the thread starts.
    static Hooks h{[](unsigned ms) { wxMilliSleep(ms); },
                   [] { return static_cast<long long>(std::time(nullptr)); }};
    return h;
}

WinamaxTableApi::WinamaxTableApi(const wxString& application, const wxString& version)
    : wxThread(wxTHREAD_JOINABLE)
    , m_application(replaced(application, " ", "_"))
    , m_version(version)
{
    // The worker may already be running before the constructor returns, so whatever Entry uses
    // must be initialised by this point. If the start fails, the running flag is cleared and there
    // will be nothing to join.
    if (Create() == wxTHREAD_NO_ERROR && Run() == wxTHREAD_NO_ERROR)
        m_started = true;
    else
        m_running = false;
}

WinamaxTableApi::~WinamaxTableApi()
{
    // The join has to come before the members are destroyed, because Entry works with them until
    // it returns.
    stopAndWait();
}

bool WinamaxTableApi::stop()
{
    // Returns true only for the call that actually switched the flag off; later calls get false.
    // It does not wait for the thread.
    return m_running.exchange(false);
}

void WinamaxTableApi::stopAndWait()
{
    stop();
    if (m_started)
    {
        // A joinable thread may be joined once. Clearing the flag first lets the destructor follow
        // an explicit stopAndWait without a second Wait.
        m_started = false;
        Wait();
    }
}

void WinamaxTableApi::sleep(unsigned milliseconds)
{
    hooks().sleep(milliseconds);
}

// ---- File names and lines -------------------------------------------------------------------

wxString WinamaxTableApi::safeFileName(const wxString& name)
{
    wxString out;
    for (wxUniChar c : name)
    {
        const unsigned value = static_cast<unsigned>(c.GetValue());
        const bool ascii = value < 128;
        // Letters outside ASCII stay readable, while other characters become the hex of their
        // UTF-8 bytes: "Nice/1" turns into "Nice%2F1". Since "%" is encoded too, two different
        // table names cannot end up with the same file name.
        const bool keep = (ascii && (wxIsalnum(c) || c == ' ' || c == '-' || c == '_')) ||
                          (!ascii && wxIsalpha(c));
        if (keep)
            out += c;
        else
            out += percent(wxString(c).utf8_string());
    }
    return out;
}

wxString WinamaxTableApi::goFastFileName(const wxString& folder, const wxString& tableName)
{
    return folder + wxFileName::GetPathSeparator() + "Winamax-GoFast-" + safeFileName(tableName) + ".dat";
}

wxString WinamaxTableApi::encodeLineValue(const wxString& value)
{
    // Commas separate the fields of a line and brackets enclose the values, so neither may appear
    // inside one. "%" is escaped as well, or decoding would be ambiguous: "A,B [x]" becomes "A%2CB
    // %5Bx%5D".
    wxString out;
    for (wxUniChar c : value)
    {
        if (c == '%')
            out += "%25";
        else if (c == ',')
            out += "%2C";
        else if (c == '[')
            out += "%5B";
        else if (c == ']')
            out += "%5D";
        else
            out += c;
    }
    return out;
}

wxString WinamaxTableApi::decodeLineValue(const wxString& value)
{
    wxString out;
    for (size_t i = 0; i < value.length(); ++i)
    {
        // Two characters must follow the percent sign, so a text ending in "50%" passes through
        // unchanged.
        if (value[i] == '%' && i + 2 < value.length())
        {
            const wxString code = value.Mid(i + 1, 2).Upper();
            // Only the four codes that encoding produces are turned back, in either letter case;
            // "%41" stays as it is. Decoded text is not looked at again, so "%252C" gives "%2C"
            // and not a comma.
            const wxString plain = code == "25" ? "%" : code == "2C" ? "," : code == "5B" ? "[" : code == "5D" ? "]" : "";
            if (!plain.empty())
            {
                out += plain;
                i += 2;
                continue;
            }
        }
        out += value[i];
    }
    return out;
}

wxString WinamaxTableApi::hundredths(int32_t value)
{
    // The fraction is padded to two digits: 5 gives "0.05" and 250 gives "2.50". This holds for
    // values from zero up.
    return wxString::Format("%d.%02d", value / 100, value % 100);
}

wxString WinamaxTableApi::goFastLine(const table_info& table, const wxString& user, const nlohmann::json& players)
{
    wxString line = "fastfold=true,game=" + table.variant + ",format=" + table.limit + ",tablename=[" +
                    encodeLineValue(table.name) + "],currency=EUR,maxSeats=" + wxString::Format("%i", table.seats) +
                    ",smallblind=" + hundredths(table.smallBlind) + ",bigblind=" + hundredths(table.bigBlind) +
                    ",user=[" + encodeLineValue(user) + "]";
    // Seats follow in the order received, for example ",seat3=[Bob]". If the value is not an
    // array, the line ends after the user.
    if (players.is_array())
        for (const nlohmann::json& player : players)
        {
            // These defaults remain when a player lacks a field or is not an object; such an entry
            // is still written, as seat 0 or with an empty name.
            int seat = 0;
            wxString name;
            if (player.is_object())
            {
                if (player.contains("seat") && player["seat"].is_number_integer())
                    seat = player["seat"].get<int>();
                if (player.contains("name"))
                    name = textOf(player["name"]);
            }
            line += wxString::Format(",seat%i=[", seat) + encodeLineValue(name) + "]";
        }
    return line;
}

// ---- Thread -----------------------------------------------------------------------------------

wxThread::ExitCode WinamaxTableApi::Entry()
{
    _vnThreadInitialize(kComponent);
    logMessage(kComponent, "Thread Begin");
    init();
    while (m_running)
    {
        // The pause keeps the loop from spinning, and the flag is tested again after it so that no
        // new step begins once a stop was requested.
        sleep(31);
        if (!m_running)
            break;
        switch (m_state)
        {
        case stateConnect: connectStep(); break;
        case stateAuthenticate: authenticateStep(); break;
        case stateConnected: connectedStep(); break;
        case stateDisconnect:
            m_socket->close();
            // Whoever asks for the disconnect decides by the delay whether there is a pause; with
            // zero the next step connects straight away.
            m_state = m_reconnectDelay > 0 ? stateWait : stateConnect;
            break;
        case stateWait: waitStep(); break;
        default: m_state = stateConnect; break;
        }
    }
    // The clean-up runs on the worker, the same thread that used the socket and the covers, so it
    // cannot overlap with a step.
    shutdown();
    logMessage(kComponent, "Thread End");
    return nullptr;
}

void WinamaxTableApi::init()
{
    // The settings are read once per thread, so a changed port, key or debug switch takes effect
    // only with a new object.
    m_goFastFolder = WinamaxOptions::goFastDirectory();
    m_debug = WinamaxOptions::apiDebug();
    m_port = WinamaxOptions::apiPort();
    m_apiKey = WinamaxOptions::apiKey();
    logMessage(kComponent, wxString::Format("Init: Dir: %s, Port: %i", m_goFastFolder, m_port));
    m_socket = std::make_unique<TcpSocket>();
    m_buffer.assign(kBufferSize, 0);
    m_state = stateConnect;
}

void WinamaxTableApi::waitStep()
{
    // The wait is cut into slices of 100 ms so that a stop is noticed quickly: 500 makes 5 slices,
    // 30000 makes 300.
    if (m_reconnectDelay >= 100)
        for (int i = 0; i < m_reconnectDelay / 100 && m_running; ++i)
            sleep(100);
    m_state = stateConnect;
    // Without this reset, a later disconnect that sets no delay of its own would inherit the old
    // one.
    m_reconnectDelay = 0;
}

void WinamaxTableApi::connectStep()
{
    if (m_socket->connect("127.0.0.1", static_cast<unsigned>(m_port), 250))
    {
        logMessage(kComponent, wxString::Format("Connected, Port: %i", m_port));
        m_state = stateAuthenticate;
        return;
    }
    const wxString error = m_socket->lastError;
    // While the client is not running, attempts fail about every half second. Leaving out these
    // two kinds of error keeps them from filling the log.
    if (!has(error, "timeout") && !has(error, "failed"))
        logMessage(kComponent, "Error: Socket: " + error);
    m_state = stateDisconnect;
    m_reconnectDelay = 500;
}

void WinamaxTableApi::authenticateStep()
{
    if (m_apiKey.empty())
    {
        if (!m_keyMissingLogged)
            logMessage(kComponent, "Authenticate: no API key is configured; none is sent");
        // The flag outlives reconnects, so the hint is logged once per object.
        m_keyMissingLogged = true;
    }
    else
        sendMethod("Authenticate", "{\"key\":\"" + m_apiKey + "\",\"application\":\"" + m_application +
                                       "\",\"version\":\"" + m_version + "\"}");
    // The answer is not awaited here. It arrives like any other message, and an error in it ends
    // the connection from handleMessage. Without a key the connection is still read.
    m_state = stateConnected;
}

void WinamaxTableApi::connectedStep()
{
    int code = 0;
    try
    {
        if (m_socket->canRead(&code, 250))
        {
            const int count = m_socket->read(m_buffer.data(), static_cast<int>(m_buffer.size()));
            // Messages end with a zero byte, and one read may hold several. start marks the first
            // byte after the last terminator: with a zero at index 3, bytes 0 to 2 are the message
            // and the next one starts at 4.
            size_t start = 0;
            // Set by handleMessage when a message does not parse; the remaining bytes of this read
            // are then skipped.
            bool dropRest = false;
            for (int i = 0; i < count && !dropRest; ++i)
                if (m_buffer[static_cast<size_t>(i)] == '\0')
                {
                    const std::string message(m_buffer.data() + start, static_cast<size_t>(i) - start);
                    start = static_cast<size_t>(i) + 1;
                    handleMessage(message, dropRest);
                }
        }
        else if (code == -1)
        {
            logMessage(kComponent, wxString::Format("Error: Socket Disconnted [%i]", code));
            // Only -1 counts as a lost connection. Any other code just means that nothing arrived
            // during the wait, and the state stays connected.
            m_state = stateDisconnect;
        }
    }
    catch (const Exception& e)
    {
        // A socket exception is turned into a reconnect here, so that it does not leave Entry and
        // end the thread.
        logMessage(kComponent, "Error: Socket: " + e.getMessage());
        m_state = stateDisconnect;
    }
    // The covers get their turn on every pass, whether or not data came in or the connection was
    // just lost. Each is handed its own shared pointer.
    for (auto& [key, cover] : m_covers)
        cover->guiUpdate(cover);
}

void WinamaxTableApi::handleMessage(const std::string& text, bool& dropRest)
{
    nlohmann::json message;
    try
    {
        message = nlohmann::json::parse(text);
    }
    catch (const std::exception& e)
    {
        logMessage(kComponent, wxString::Format("JSON Error[%d] %s", 0, wxString::FromUTF8(e.what())));
        dropRest = true;
        return;
    }
    if (!message.is_object())
    {
        logMessage(kComponent, "Error: Unknown Response: " + fromUtf8(text));
        return;
    }
    // Calls from the client are recognised first, by their method; what remains is an answer. A
    // result is logged as the success of Authenticate, because the other call made here,
    // Disconnect, is sent after the read loop has ended.
    if (message.contains("method"))
    {
        const wxString method = textOf(message["method"]).Lower();
        if (method == "ping")
        {
            long long id = 0;
            if (message.contains("id") && message["id"].is_number_integer())
                id = message["id"].get<long long>();
            // JSON-RPC pairs an answer with its request by id, so the ping's number is sent back,
            // or 0 if it had none.
            sendJson(wxString::Format("{\"jsonrpc\":\"2.0\",\"id\":%lld,\"result\":{}}", id));
        }
        else if (method == "updatedatas")
        {
            unsigned int id = 0;
            if (message.contains("id") && message["id"].is_number_unsigned())
                id = message["id"].get<unsigned int>();
            if (message.contains("params"))
                processUpdateDatas(id, message["params"]);
        }
        else
            logMessage(kComponent, "Unknown Method: " + fromUtf8(text));
    }
    else if (message.contains("result"))
        logMessage(kComponent, "Authenticated");
    else if (message.contains("error"))
    {
        const nlohmann::json& error = message["error"];
        wxString what;
        int code = 0;
        if (error.is_object())
        {
            if (error.contains("message"))
                what = textOf(error["message"]);
            if (error.contains("code") && error["code"].is_number_integer())
                code = error["code"].get<int>();
        }
        logMessage(kComponent, wxString::Format("Error: %s [%i]", what, code));
        m_state = stateDisconnect;
        // An error answer, such as a refused key, would probably come again at once, so the next
        // attempt waits 30 seconds.
        m_reconnectDelay = 30000;
    }
    else
        logMessage(kComponent, "Error: Unknown Response: " + fromUtf8(text));
}

void WinamaxTableApi::sendJson(const wxString& text)
{
    if (!m_socket)
        return;
    std::string bytes = text.utf8_string();
    // The terminator is part of what is sent, because the protocol separates messages by zero
    // bytes.
    bytes.push_back('\0');
    try
    {
        size_t sent = 0;
        while (sent < bytes.size())
        {
            int code = 0;
            // One write may take only part of the bytes. The first is tried directly; before each
            // further one the socket must be writable. A code of 0 means not yet, so the loop
            // tries again unless the thread is stopping; any other code gives up.
            if (sent > 0 && !m_socket->canWrite(&code, 250))
            {
                if (code != 0)
                    break;
                if (!m_running)
                    break;
                continue;
            }
            const int n = m_socket->write(bytes.data() + sent, static_cast<int>(bytes.size() - sent));
            if (n <= 0)
                break;
            sent += static_cast<size_t>(n);
        }
    }
    catch (const Exception& e)
    {
        // The state is left alone on a failed send; reconnecting is decided on the reading side.
        logMessage(kComponent, "Error: Socket: " + e.getMessage());
    }
}

void WinamaxTableApi::sendMethod(const wxString& method, const wxString& params)
{
    ++m_messageCounter;
    wxString text = kMethodCall;
    // The parameters go in last, so that text inside them that looks like a placeholder is not
    // replaced.
    text.Replace("{id}", wxString::Format("%u", m_messageCounter));
    text.Replace("{ts}", wxString::Format("%lld", hooks().now()));
    text.Replace("{method}", method);
    text.Replace("{params}", params);
    sendJson(text);
}

void WinamaxTableApi::processUpdateDatas(unsigned int id, const nlohmann::json& params)
{
    if (!params.is_object())
        return;
    // The name is taken before the tables because the player lines below include it. An update
    // without it keeps the last one.
    if (params.contains("userName"))
        m_userName = textOf(params["userName"]);
    if (!params.contains("tables") || !params["tables"].is_object())
        return;
    for (const auto& [name, value] : params["tables"].items())
    {
        const wxString key = fromUtf8(name);
        // A null value is how the client reports that a table is gone.
        if (value.is_null())
        {
            logMessage(kComponent, "Destroy Table: " + key);
            destroyTable(key);
            continue;
        }
        // The players are split off a copy, as the parameters are const. An update that holds
        // nothing but players thus leaves an empty entry, and the cover is not touched.
        nlohmann::json entry = value;
        nlohmann::json players;
        if (entry.is_object() && entry.contains("players"))
        {
            players = entry["players"];
            entry.erase("players");
        }
        if (entry.is_object() && !entry.empty())
        {
            // This must run before the players are handled, so that their line already carries the
            // new name, blinds and seat count.
            updateTable(key, entry);
            auto found = m_covers.find(key);
            if (found != m_covers.end())
                found->second->apiUpdate(id, entry);
            else
                m_covers[key] = std::make_shared<WinamaxTableApiCoverController>(key, m_debug, id, entry);
        }
        // Null covers both a missing list and one sent as null. An empty list still writes a line,
        // one without seats.
        if (!players.is_null())
            processTablePlayersUpdate(key, players);
    }
}

void WinamaxTableApi::updateTable(const wxString& key, const nlohmann::json& entry)
{
    // Updates may be partial: a new table starts with default values, and afterwards just the
    // fields present are overwritten. If only a bigBlind of 0.5 arrives, it becomes 50 and the
    // rest stays.
    table_info& table = m_tables[key];
    if (entry.contains("name"))
        table.name = textOf(entry["name"]);
    if (entry.contains("game") && entry["game"].is_object())
    {
        const nlohmann::json& game = entry["game"];
        if (game.contains("variant"))
            table.variant = textOf(game["variant"]);
        if (game.contains("limit"))
            table.limit = textOf(game["limit"]);
        if (game.contains("maxSeats") && game["maxSeats"].is_number_integer())
            table.seats = game["maxSeats"].get<int32_t>();
        if (game.contains("smallBlind"))
            table.smallBlind = toHundredths(game["smallBlind"]);
        if (game.contains("bigBlind"))
            table.bigBlind = toHundredths(game["bigBlind"]);
    }
}

void WinamaxTableApi::processTablePlayersUpdate(const wxString& key, const nlohmann::json& players)
{
    // Players can arrive for a table not seen before; the lookup then creates an entry with
    // default values.
    const table_info& table = m_tables[key];
    const wxString line = goFastLine(table, m_userName, players);
    const std::string bytes = (line + "\n").utf8_string();
    const wxString path = goFastFileName(m_goFastFolder, table.name);
    for (int attempt = 0; attempt < 10; ++attempt)
    {
        // Append mode keeps the earlier seatings, so the newest line is the last. Binary mode
        // writes the newline unchanged.
        wxFFile file(path, "ab");
        if (!file.IsOpened())
            continue;
        const bool written = file.Write(bytes.data(), bytes.size()) == bytes.size();
        const bool closed = file.Close();
        // Buffered data may reach the disk only on closing, so both results count. Otherwise the
        // attempt is repeated, and after the tenth the line is given up.
        if (written && closed)
        {
            logMessage(kComponent, "GoFast: " + line);
            return;
        }
    }
}

void WinamaxTableApi::destroyTable(const wxString& key)
{
    auto found = m_covers.find(key);
    if (found != m_covers.end())
    {
        // The controllers are shared, so erasing the map's pointer alone need not end one; it is
        // told to close first. An unknown key changes nothing.
        found->second->destroy();
        m_covers.erase(found);
    }
    m_tables.erase(key);
}

void WinamaxTableApi::shutdown()
{
    logMessage(kComponent, "Shutdown");
    int code = 0;
    // The farewell goes out only if the socket can take it immediately, so that stopping is not
    // held up. It has to come before the socket is released below.
    if (m_state == stateConnected && m_socket && m_socket->canWrite(&code, 0))
        sendMethod("Disconnect", "{}");
    m_tables.clear();
    for (auto& [key, cover] : m_covers)
        cover->destroy();
    m_covers.clear();
    m_socket.reset();
}
