#include "Sites/iPoker/iPokerHandHistoryFeeder.h"

#include <cmath>
#include <cstdlib>

#include <wx/filename.h>
#include <wx/strconv.h>

#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Core/TextEscapes.h"
#include "Core/TextHelpers.h"
#include "Core/Time.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Lookups/TourneyDetect.h"
#include "HandHistory/Input/HandHistory.h"
#include "Sites/iPoker/iPokerHandHistory.h"
#include "Sites/iPoker/iPokerOptions.h"

std::map<wxString, SmartPointer<Array<wxString>>> iPokerHandHistoryFeeder::m_mapTnum;

namespace
{
std::mutex tnumLock;

const wxString& euroSign()
{
    static const wxString sign = wxString::FromUTF8("\xE2\x82\xAC");
    return sign;
}

const wxString& poundSign()
{
    static const wxString sign = wxString::FromUTF8("\xC2\xA3");
    return sign;
}

wxString between(const wxString& text, const wxString& from, const wxString& to)
{
    return wxGetBetween(text, from, to, 0, 0);
}

int findFrom(const wxString& text, const wxString& what, size_t from)
{
    const size_t at = text.find(what, from);
    return at == wxString::npos ? -1 : static_cast<int>(at);
}

}

// ---- Free helpers -----------------------------------------------------------------------

double fromChips(const wxString& text)
{
    wxString t;
    for (wxUniChar c : text)
        if ((c >= '0' && c <= '9') || c == ',' || c == '.')
            t += c;
    if (t.length() >= 3)
    {
        const wxUniChar second = t[t.length() - 2];
        if (second == ',' || second == '.')
            t += "0";
        const wxUniChar third = t[t.length() - 3];
        if (third == '.')
            t = wxReplace(t, ",", wxString());
        else if (third == ',')
            t = wxReplace(wxReplace(t, ".", wxString()), ",", ".");
        else
            t = wxReplace(wxReplace(t, ".", wxString()), ",", wxString());
    }
    return zqGetAsDouble(t, 0);
}

wxString prvFixWilliamHillDate(const wxString& text, const wxString& number)
{
    wxString t = wxReplace(text, "(UK): ", wxString());
    if (t.length() >= 10 && t[2] == '/' && t[5] == '/')
    {
        const wxString a = t.Mid(0, 2);
        const wxString b = t.Mid(3, 2);
        const wxString year = t.Mid(6, 4);
        const size_t blank = t.rfind(' ');
        const wxString time = blank == wxString::npos ? wxString() : t.Mid(blank + 1);
        bool monthFirst = false;
        if (!number.empty())
        {
            // Numbers beyond every integer type count as above the threshold.
            unsigned long long value = 0;
            bool readable = number.ToULongLong(&value);
            monthFirst = readable && value < 1501102521ULL;
        }
        const wxString month = monthFirst ? a : b;
        const wxString day = monthFirst ? b : a;
        return wxString::Format("%s-%s-%s %s", year, month, day, time);
    }
    return t;
}

wxString prvFixDate(const wxString& text)
{
    wxString t = text;
    if (t.find('.') == 2 && t.length() >= 12)
        t = wxString::Format("%s-%s-%s %s", t.Mid(6, 4), t.Mid(3, 2), t.Mid(0, 2), t.Mid(11));
    else
        t = wxReplace(t, ".", ":");
    if (t.Contains("/"))
        t = prvFixWilliamHillDate(t, wxString());
    return t;
}

wxString iPokerFixBuyin(const wxString& text)
{
    if (text.EndsWith(euroSign()) || text.EndsWith(poundSign()) || text.EndsWith("$"))
        return text.Right(1) + text.Left(text.length() - 1);
    return text;
}

wxString formatSymbolAmount(const wxString& amount, const wxString& symbol)
{
    return wxString::Format("%s%.2f", symbol, fromChips(amount));
}

wxString readXmlFile(wxFFile& file, size_t maxBytes)
{
    std::string bytes(maxBytes, '\0');
    const size_t got = file.IsOpened() ? file.Read(&bytes[0], maxBytes) : 0;
    bytes.resize(got);
    if (got == 0)
        return wxString();
    for (size_t start = 0; start <= 2 && start < got; ++start)
        for (size_t cut = 0; cut <= 2 && start + cut < got; ++cut)
        {
            const wxString text = wxString::FromUTF8(bytes.data() + start, got - start - cut);
            if (text.empty())
                continue;
            if (cut > 0 && !file.Seek(-static_cast<wxFileOffset>(cut), wxFromCurrent))
                logMessage("iPokerHandHistoryFeeder", "readXmlFile: Error: file.Seek");
            return text;
        }
    // Not UTF-8: the clients' 8-bit files are Windows-1252 (the native encoding only when
    // that gives nothing either).
    wxString narrow(bytes.data(), wxCSConv("windows-1252"), got);
    if (narrow.empty())
        narrow = wxString(bytes.data(), *wxConvCurrent, got);
    logMessage("iPokerHandHistoryFeeder", "Error Decoding: " + narrow.Left(200));
    return narrow;
}

void prvCollectNumberedElements(wxString text, std::vector<iPokerHandHistoryFeeder::NumberedElement>& list,
                                const wxString& tag, const wxString& endMarker)
{
    if (list.capacity() == 0)
        list.reserve(10);
    const wxString open = "<" + tag;
    // The search goes on from the end marker; the text is read in place.
    size_t from = 0;
    while (from < text.length())
    {
        const int start = findFrom(text, open, from);
        if (start < 0)
            return;
        const int end = findFrom(text, endMarker, start);
        if (end < 0)
            return;
        iPokerHandHistoryFeeder::NumberedElement element;
        element.text = text.Mid(start, end - start);
        element.number = wxGetAsInt(wxGetBetween(element.text, "no=\"", "\"", 0, 0), 10, 0);
        from = static_cast<size_t>(end);
        auto at = list.begin();
        while (at != list.end() && at->number <= element.number)
            ++at;
        list.insert(at, element);
    }
}

// ---- Feeder -----------------------------------------------------------------------------

iPokerHandHistoryFeeder::iPokerHandHistoryFeeder()
    : HandHistoryFeederText("iPoker", FLAG_DETECT_UTF8)
    , m_euro(CurrencyManager::sm_eur.empty() ? euroSign() : CurrencyManager::sm_eur)
    , m_pound(CurrencyManager::sm_gbp.empty() ? poundSign() : CurrencyManager::sm_gbp)
    , m_july2015(22, wxDateTime::Jul, 2015)
{
    m_debug = Options::getBoolean("Debug", "iPokerHandHistoryFeeder", false);
}

iPokerHandHistoryFeeder::~iPokerHandHistoryFeeder() = default;

std::mutex& iPokerHandHistoryFeeder::tournamentEntriesLock()
{
    return tnumLock;
}

void iPokerHandHistoryFeeder::clearTournamentEntries()
{
    std::lock_guard<std::mutex> lock(tnumLock);
    m_mapTnum.clear();
}

size_t iPokerHandHistoryFeeder::tournamentEntryCount()
{
    std::lock_guard<std::mutex> lock(tnumLock);
    return m_mapTnum.size();
}

bool iPokerHandHistoryFeeder::loadFile(const wxString& path, bool wholeFile, wxString& error)
{
    const wxString lower = path.Lower();
    wxString head;
    {
        wxFFile probe;
        if (wxFileExists(path) && probe.Open(path, "rb"))
            head = readXmlFile(probe, HEAD_BYTES);
    }
    if (lower.EndsWith(".xml") || lower.EndsWith(".hm2hh"))
        m_readMode = 1;
    else if (head.Contains("<?xml"))
        m_readMode = 2;
    else if (head.Contains("<session") && head.Contains("<game "))
        // A session written without its XML declaration is XML all the same.
        m_readMode = 1;
    else
        m_readMode = 0;
    m_autoImport = HandHistory::isAutoImportRunning();
    m_tournamentFile = head.Contains("<tournamentname>");
    m_leftover = 0;
    m_sessionHeader.clear();
    m_pendingText.clear();
    m_sawHand = false;
    m_noHandReported = false;
    return HandHistoryFeederText::loadFile(path, wholeFile, error);
}

wxString iPokerHandHistoryFeeder::readMore()
{
    switch (m_readMode)
    {
    case 0: return HandHistoryFeederText::readMore();
    case 1: return readMoreXml();
    case 2: return readModeHm2();
    default: return wxString();
    }
}

bool iPokerHandHistoryFeeder::takeSessionHeader(wxString& chunk)
{
    int start = findFrom(chunk, "<?xml", 0);
    if (start < 0 || start > 4)
    {
        // A session written without its declaration.
        start = findFrom(chunk, "<session", 0);
        if (start < 0 || start > 4)
            return false;
    }
    const int game = findFrom(chunk, "<game gamecode=", 0);
    if (game < 0 || game < start)
        return false;
    m_sessionHeader = chunk.Mid(start, game - start);
    chunk = chunk.Mid(game);
    return true;
}

wxString iPokerHandHistoryFeeder::readMoreXml()
{
    if (!m_file.IsOpened())
        return wxString();
    if (!m_autoImport)
    {
        wxString work = m_pendingText + readXmlFile(m_file, XML_CHUNK);
        takeSessionHeader(work);
        const size_t last = work.rfind("</game>");
        if (last == wxString::npos)
        {
            m_pendingText.clear();
            return wxString();
        }
        const wxString batch = m_sessionHeader + work.Left(last + 7);
        m_pendingText = work.Mid(last + 7);
        return parseXML(batch);
    }

    if (m_leftover > 0)
    {
        const wxFileOffset position = m_file.Tell();
        wxFileOffset back = static_cast<wxFileOffset>(m_leftover + 128);
        if (back > position)
            back = position;
        if (back > 0)
            m_file.Seek(-back, wxFromCurrent);
    }
    m_leftover = 0;
    wxString chunk = readXmlFile(m_file, XML_CHUNK);
    if (!takeSessionHeader(chunk))
    {
        const int game = findFrom(chunk, "<game gamecode=", 0);
        if (game >= 0)
            chunk = chunk.Mid(game);
        else
            m_leftover = static_cast<int64_t>(chunk.length());
    }
    if (m_tournamentFile)
    {
        const wxFileOffset position = m_file.Tell();
        m_file.Seek(0, wxFromStart);
        const wxString head = readXmlFile(m_file, HEAD_BYTES);
        const int game = findFrom(head, "<game gamecode=", 0);
        if (game >= 0)
            m_sessionHeader = head.Left(game);
        m_file.Seek(position, wxFromStart);
    }
    const size_t last = chunk.rfind("</game>");
    if (last == wxString::npos)
    {
        m_leftover = static_cast<int64_t>(chunk.length());
        return wxString();
    }
    m_leftover = static_cast<int64_t>(chunk.length() - (last + 7));
    return parseXML(m_sessionHeader + chunk.Left(last + 7));
}

wxString iPokerHandHistoryFeeder::readModeHm2()
{
    if (!m_file.IsOpened())
        return wxString();
    const wxString work = m_pendingText + readXmlFile(m_file, XML_CHUNK);
    const bool atEnd = m_file.Tell() >= m_file.Length();
    const int first = findFrom(work, "<?xml", 0);
    if (first < 0)
        return wxString();
    const size_t last = work.rfind("</session>");
    if (last == wxString::npos || static_cast<int>(last) < first)
    {
        // A document longer than one read waits for the rest; one the client never
        // closed gives its complete games once the whole file is read.
        if (atEnd && m_wholeFile)
        {
            m_pendingText.clear();
            return parseXML(work.Mid(first));
        }
        if (work.length() <= MAX_PENDING)
            m_pendingText = work.Mid(first);
        else
            m_pendingText.clear();
        return wxString();
    }
    const wxString batch = work.Mid(first, last + 10 - first);
    m_pendingText = work.Mid(last + 10);
    if (atEnd && m_wholeFile && m_pendingText.Contains("<game "))
    {
        const wxString rest = m_pendingText;
        m_pendingText.clear();
        return parseXML(batch) + parseXML(rest);
    }
    return parseXML(batch);
}

bool iPokerHandHistoryFeeder::atLastHand(bool)
{
    const size_t left = m_data.length() > m_pos ? m_data.length() - m_pos : 0;
    if (HandHistoryFeederText::canProcessNow() && left >= 512)
        return false;
    return !m_data.Mid(m_pos).Contains("GAME #");
}

void iPokerHandHistoryFeeder::nextLine(HandHistory* parser, const wxString& line)
{
    if (line.StartsWith("GAME #") || line.StartsWith("iPoker Tournament Summary") || line.StartsWith("Tournament #"))
        m_sawHand = true;
    HandHistoryFeederText::nextLine(parser, line);
}

int iPokerHandHistoryFeeder::process(HandHistory* parser)
{
    const int result = HandHistoryFeederText::process(parser);
    // A file taken for iPoker that gives no hand at all says so once it is read through.
    if (!m_sawHand && !m_noHandReported && m_wholeFile && !canProcessNow() && atFileEnd())
    {
        m_noHandReported = true;
        parser->onFileWarning("No iPoker hand was found in the file.");
    }
    return result;
}

wxString iPokerHandHistoryFeeder::applyUserTimeZone(const wxString& date, bool slash)
{
    const wxStringArray parts = wxTokenize(date, " ", false);
    if (parts.getCount() != 2)
        return date;
    wxString first = parts[0];
    wxString second = parts[1];
    if (first.Contains(":"))
        std::swap(first, second);
    const wxString joined = first + " " + second;
    const wxString zone = iPokerOptions::skinTimeZone(Time::LegacyParseDate(joined, false));
    return joined + (slash ? "/" : " ") + zone;
}

// ---- Uncalled bets, rake and board wins ----------------------------------------------------

double iPokerHandHistoryFeeder::getUncalled(wxString& name) const
{
    if (m_streetCommitments.empty())
        return 0;
    const bool flop = m_game.Contains("FLOP");
    double largest = 0;
    double second = 0;
    for (const auto& [player, committed] : m_streetCommitments)
    {
        double t = committed;
        if (!flop && m_bbAmounts.size() >= 2)
            for (size_t i = m_bbAmounts.size() - 1; i >= 1; --i)
                if (m_bbPlayers[i] == player && std::fabs(t - m_bbAmounts[i]) < 0.001)
                {
                    t = (t - m_bbAmounts[i]) + m_bbAmounts[0];
                    break;
                }
        if (t - largest > -0.001)
        {
            second = largest;
            largest = t;
            name = player;
        }
        else if (t - second > -0.001)
            second = t;
    }
    const double u = largest - second;
    return u > 0.001 ? u : 0;
}

double iPokerHandHistoryFeeder::calculateRake(double won, double committed, bool uncalledBets,
                                              unsigned int clientVersion, const wxString& tournamentName)
{
    if (clientVersion <= 17070706u && !tournamentName.empty())
        return 0;
    wxString name;
    const double u = getUncalled(name);
    double r;
    if (!uncalledBets)
        r = committed - won;
    else
    {
        const double d = committed - (won + u);
        if (d >= 0)
            r = d;
        else
        {
            const double t = d + u;
            if (t >= 0.1 * committed || t <= -0.001)
                r = d;
            else
            {
                m_game = wxReplace(m_game, "Uncalled:Y", "Uncalled:N");
                r = t;
            }
        }
    }
    return r > 0 ? r : 0;
}

std::map<int, double> iPokerHandHistoryFeeder::parseBoardWins(const wxString& element) const
{
    std::map<int, double> wins;
    std::vector<wxString> tokens;
    wxString token;
    for (size_t i = 0; i < element.length(); ++i)
    {
        const wxUniChar c = element[i];
        if (c == '\\' && i + 1 < element.length() && element[i + 1] == ' ')
        {
            token += ' ';
            ++i;
        }
        else if (c == ' ')
        {
            tokens.push_back(token);
            token.clear();
        }
        else
            token += c;
    }
    tokens.push_back(token);
    for (const wxString& t : tokens)
    {
        if (!t.Contains("board") || !t.Contains("win"))
            continue;
        const int board = static_cast<int>(fromChips(between(t, "board", "win")));
        const double amount = fromChips(between(t, "win=\"", "\""));
        if (amount > 0.001)
            wins[board] = amount;
    }
    return wins;
}
