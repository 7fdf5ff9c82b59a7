/*
 * Keeps the opponent models in one shared store and answers what percentage of hands a model plays
 * for a given table size, position, action and stack. Models come from XML files, each with a
 * compiled binary copy beside it that is read in preference to the XML. Every point refers to its
 * position and action by the address of an entry in the static keyword tables, and lookups compare
 * those addresses. `m_lock` guards the model list, while a separate mutex guards creation and
 * removal of the store itself. File work is done on a model of its own, so `m_lock` is not held
 * during it.
 */
#include "Icm/OppModel.h"

#include <cmath>
#include <memory>
#include <mutex>

#include <wx/filename.h>
#include <wx/mstream.h>

#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Serialize.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Core/XPathExpression.h"

// Points keep the addresses of these strings, and the position and action numbers index the
// arrays, so the order here must match the enums and the arrays must not be copied for use in a
// point.
const wxString wdICMOppModel::m_arrstrXMLPositions[POS_COUNT] = {"Early", "Button", "SmallBlind", "BigBlind"};
const wxString wdICMOppModel::m_arrstrXMLActions[ACT_COUNT] = {"Raise",    "Push",     "Call",
                                                               "RaiseCall", "PushCall", "PushPushCall"};
// Stack sizes in big blinds for each stack index, in ascending order. Files store the index and
// not the size, so changing a value shifts the meaning of every saved model.
const int wdICMOppModel::m_arrnEffectiveStack[kStackPoints] = {1, 3, 6, 11, 16, 25};
const wxString wdICMOppModel::m_arrstrEffectiveStack[kStackPoints] = {"1", "3", "6", "11", "16", "25"};
const int wdICMOppModel::m_arrbitsValidPositions[8] = {12, 14, 15, 15, 15, 15, 15, 15};
const wxString wdICMOppModel::m_arrstrDescPositions[POS_COUNT] = {"Early", "Button", "Small Blind", "Big Blind"};
const wxString wdICMOppModel::m_arrstrDescActions[ACT_COUNT] = {
    "Open raise or raise limpers", "Open push or push over callers", "Open limp or limp call",
    "Call a raise",                "Call a push",                    "Call two pushes"};
const wxString wdICMOppModel::m_arrstrDescActionsShort[ACT_COUNT] = {"Open raise", "Open push",  "Open limp",
                                                                     "Call raise", "Call push", "Overcall"};
const wxColour wdICMOppModel::m_arrActionColors[ACT_COUNT] = {wxColour(0, 160, 0),   wxColour(0, 0, 160),
                                                              wxColour(160, 0, 0),   wxColour(160, 160, 0),
                                                              wxColour(0, 160, 160), wxColour(160, 0, 160)};
wxString wdICMOppModel::m_strDefaultModel;
wdICMOppModel* wdICMOppModel::g_inst = nullptr;
std::function<void(const wxString&)> wdICMOppModel::showHook;

namespace
{
const char* const kDefaultRangeModel = "Sklansky-Karlson";
const char* const kOverride = "OVERRIDE";
constexpr uint32_t kCompiledVersion = 1001;

std::unique_ptr<wdICMOppModel>& holder()
{
    static std::unique_ptr<wdICMOppModel> store;
    return store;
}

std::mutex& creationLock()
{
    // Not recursive: nothing that runs while the store is being built may call inst() on the same
    // thread.
    static std::mutex lock;
    return lock;
}

// Maps text read from a file to the table's own string, because a point must hold that address;
// null means an unknown word.
const wxString* positionKeyword(const wxString& text)
{
    for (const wxString& k : wdICMOppModel::m_arrstrXMLPositions)
        if (k == text)
            return &k;
    return nullptr;
}

const wxString* actionKeyword(const wxString& text)
{
    for (const wxString& k : wdICMOppModel::m_arrstrXMLActions)
        if (k == text)
            return &k;
    return nullptr;
}

// Compares addresses, not text, so an equal string stored elsewhere gives -1, as does a null
// keyword.
int keywordIndex(const wxString* keyword, const wxString* table, int count)
{
    for (int i = 0; i < count; ++i)
        if (keyword == &table[i])
            return i;
    return -1;
}

// A range model by name, "Sklansky-Karlson" for a name the manager does not hold.
RangeModelPtr rangeModelByName(const wxString& name, bool& found)
{
    const int index = RangeModelManager::g_inst.findIndexByName(name);
    // Reports whether the requested name itself was held, so a caller can tell a real match from
    // the substitute.
    found = index >= 0;
    if (found)
        return RangeModelManager::g_inst.getModel(index);
    return RangeModelManager::g_inst.getModel(RangeModelManager::g_inst.findIndexByName(kDefaultRangeModel));
}

// Works through the source one character at a time, so the ampersand that starts an inserted
// entity is not escaped again. Single quotes stay as they are, since modelXml puts its attributes
// in double quotes.
wxString xmlAttributeEscape(const wxString& text)
{
    wxString out;
    for (wxUniChar c : text)
    {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

// A point without a range model is saved under the default name, so it has a name to be looked up
// by when read back.
wxString rangeModelName(const wdICMOppModel::range_entry& e)
{
    return e.pRangeModel ? e.pRangeModel->getName() : wxString(kDefaultRangeModel);
}

// Points outside the tables cannot be looked up or drawn: they are dropped with a line.
bool pointInRange(int players, int stackIdx, const wxString& where)
{
    if (players >= 2 && players <= 9 && stackIdx >= 0 && stackIdx < wdICMOppModel::kStackPoints)
        return true;
    logMessage("OppModel Load", wxString::Format("Skipping range point players=%d, BBIdx=%d in %s", players,
                                                 stackIdx, where));
    return false;
}
} // namespace

// ---------------------------------------------------------------------------------------
// The store

wdICMOppModel& wdICMOppModel::inst()
{
    // The first call builds the store under the creation lock, and later calls return the same
    // object. The range models are set up before the files are loaded, because loading a point
    // looks its range model up by name.
    std::lock_guard<std::mutex> guard(creationLock());
    std::unique_ptr<wdICMOppModel>& store = holder();
    if (!store)
    {
        store.reset(new wdICMOppModel());
        m_strDefaultModel = Options::getString("ICM Eval", "OppModel.DefaultModel", "Average");
        RangeModelManager::g_inst.init();
        store->loadAllFiles();
        // Published only after loading, so isValid() answers false until the files are in. The
        // callback reads `g_inst` each time it runs and yields an empty list once the store is
        // gone.
        g_inst = store.get();
        RangeModelManager::setModelUsers([](int index) {
            return g_inst ? g_inst->handRangeinOppModels(index) : Array<wxString>();
        });
    }
    return *store;
}

// Does not create the store. True needs a default name that is set and a loaded model that bears
// it.
bool wdICMOppModel::isValid()
{
    wdICMOppModel* store = g_inst;
    if (!store || m_strDefaultModel.empty())
        return false;
    std::shared_lock<std::shared_mutex> guard(store->m_lock);
    return store->findLocked(m_strDefaultModel) != nullptr;
}

// Withdraws the callback and the global pointer before destroying the object, so neither leads to
// a dead store. References obtained earlier from inst() are no longer usable afterwards.
void wdICMOppModel::resetForTests()
{
    std::lock_guard<std::mutex> guard(creationLock());
    RangeModelManager::setModelUsers(nullptr);
    g_inst = nullptr;
    holder().reset();
    m_strDefaultModel.clear();
}

wxString wdICMOppModel::systemFolder()
{
    return Options::getDataDirectory() + "/ICM/OpponentModels/";
}

wxString wdICMOppModel::userFolder()
{
    return Options::getUserDataDirectory() + "/ICM/OpponentModels/";
}

// The caller must hold `m_lock`, and the pointer may be used only while it does, since adding or
// removing a model can change the list. When names repeat, the first one loaded wins.
const wdICMOppModel::model* wdICMOppModel::findLocked(const wxString& name) const
{
    for (int i = 0; i < arrModels.getCount(); ++i)
        if (arrModels[i].strName == name)
            return &arrModels[i];
    return nullptr;
}

bool wdICMOppModel::getModel(const wxString& name, model& out) const
{
    std::shared_lock<std::shared_mutex> guard(m_lock);
    const model* m = findLocked(name);
    if (!m)
        return false;
    out = *m;
    return true;
}

// Appends without checking the name. A second model of the same name stays hidden behind the first
// until removeModel() takes that one out.
void wdICMOppModel::addModel(const model& m)
{
    std::unique_lock<std::shared_mutex> guard(m_lock);
    arrModels.add(m);
}

bool wdICMOppModel::removeModel(const wxString& name)
{
    std::unique_lock<std::shared_mutex> guard(m_lock);
    for (int i = 0; i < arrModels.getCount(); ++i)
        if (arrModels[i].strName == name)
        {
            arrModels.removeAt(i);
            return true;
        }
    return false;
}

Array<wxString> wdICMOppModel::getModelNames() const
{
    std::shared_lock<std::shared_mutex> guard(m_lock);
    Array<wxString> names;
    for (int i = 0; i < arrModels.getCount(); ++i)
        names.add(arrModels[i].strName);
    return names;
}

// Both words are refused whatever their case, so "random" fails as well.
bool wdICMOppModel::validName(const wxString& name)
{
    return !name.IsSameAs("RANDOM", false) && !name.IsSameAs("Advanced", false);
}

Array<wxString> wdICMOppModel::handRangeinOppModels(int rangeModelIndex) const
{
    Array<wxString> names;
    const RangeModelPtr wanted = RangeModelManager::g_inst.getModel(rangeModelIndex);
    if (rangeModelIndex < 0 || rangeModelIndex >= RangeModelManager::g_inst.getNumModels())
        return names;
    std::shared_lock<std::shared_mutex> guard(m_lock);
    for (int i = 0; i < arrModels.getCount(); ++i)
    {
        const model& m = arrModels[i];
        bool uses = false;
        // Asks for the same range model object, not an equal name, and stops at the first point
        // that uses it.
        for (int p = 0; p < m.arrRanges.getCount() && !uses; ++p)
            uses = m.arrRanges[p].pRangeModel.get() == wanted.get();
        if (!uses)
            continue;
        // Models can share a name, and the result lists it once.
        bool listed = false;
        for (int n = 0; n < names.getCount() && !listed; ++n)
            listed = names[n] == m.strName;
        if (!listed)
            names.add(m.strName);
    }
    return names;
}

void wdICMOppModel::sortModels(Array<wxString>& names)
{
    const wxString setting =
        Options::getString("ICM Eval", "OppModel.SortOrder", "Very Tight;Tight;Average;Loose;Very Loose");
    const wxArrayString order = wxSplit(setting, ';', 0);
    // A name missing from the setting ranks -1 and comes before all listed ones. With the default
    // setting, "Loose", "Custom", "Tight" becomes "Custom", "Tight", "Loose". The strict
    // comparison below keeps names of equal rank in place and lets the loop finish.
    auto rank = [&order](const wxString& name) {
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i] == name)
                return static_cast<int>(i);
        return -1;
    };
    bool swapped = true;
    while (swapped)
    {
        swapped = false;
        for (int i = 0; i + 1 < names.getCount(); ++i)
            if (rank(names[i + 1]) < rank(names[i]))
            {
                const wxString t = names[i];
                names[i] = names[i + 1];
                names[i + 1] = t;
                swapped = true;
            }
    }
}

// ---------------------------------------------------------------------------------------
// Range lookup

int wdICMOppModel::vnPosToICMPos(int position, int players)
{
    // The order of the tests matters. Seats 9 and 8 are settled as blinds first, so with two
    // players seat 8 is still the big blind, while seat 0 reaches the two-player test and becomes
    // the small blind instead of the button.
    if (position == 9)
        return POS_SMALLBLIND;
    if (position == 8)
        return POS_BIGBLIND;
    if (position == 1 && players == 3)
        return POS_BUTTON;
    if (players == 2)
        return POS_SMALLBLIND;
    if (position == 0)
        return POS_BUTTON;
    return POS_EARLY;
}

// Takes the shared lock once for the whole lookup and returns a percentage. An exception is logged
// and turned into a result of 0 with index 0. On other paths `rangeModelIndex` is written only
// when a point at or above the stack was found, so callers must give it a starting value.
double wdICMOppModel::getRange(const wxString& modelName, int players, int position, action_e eAction, double dBBs,
                               const Array<range_log>* rangeLogOverride, int* rangeModelIndex) const
{
    if (players == 10)
        players = 9;
    try
    {
        std::shared_lock<std::shared_mutex> guard(m_lock);
        return getRangeLocked(modelName, players, position, eAction, dBBs, rangeLogOverride, rangeModelIndex, 0);
    }
    catch (...)
    {
        logMessage("wdICMOppModel",
                   wxString::Format("Exception: getRange: modelName=%s, players=%i, position=%i, eAction=%i, "
                                    "dBBs=%.2f, rangeLogOverride=%p, rangeModelIndex=%p",
                                    modelName, players, position, static_cast<int>(eAction), dBBs,
                                    static_cast<const void*>(rangeLogOverride), static_cast<void*>(rangeModelIndex)));
        if (rangeModelIndex)
            *rangeModelIndex = 0;
        return 0;
    }
}

// Runs with `m_lock` already held and calls itself for the fallback seats, which is why it takes
// no lock; `depth` counts those calls.
double wdICMOppModel::getRangeLocked(const wxString& modelName, int players, int position, action_e eAction,
                                     double dBBs, const Array<range_log>* rangeLogOverride, int* rangeModelIndex,
                                     int depth) const
{
    if (players == 10)
        players = 9;
    // An override matches on action and on a stack within 0.001, ignoring seat and table size. Its
    // `dPct` is returned as it stands, whereas a model's `dPct` is a fraction that is multiplied
    // by 100 at the end.
    if (rangeLogOverride && modelName == kOverride)
        for (int i = 0; i < rangeLogOverride->getCount(); ++i)
        {
            const range_log& entry = (*rangeLogOverride)[i];
            if (entry.eAction == eAction && std::fabs(entry.dBBs - dBBs) < 0.001)
                return entry.dPct;
        }
    // Must come before the action is used as an index into the keyword table.
    if (eAction < 0 || eAction >= ACT_COUNT)
        return 0;

    int modelPos = vnPosToICMPos(position, players);
    // With two players, the one calling a push is looked up as the big blind, even when the seat
    // maps to the small blind.
    if (eAction == ACT_PUSHCALL && players == 2 && modelPos == POS_SMALLBLIND)
        modelPos = POS_BIGBLIND;

    const model* m = findLocked(modelName);
    if (!m)
        return 0;

    const int s = static_cast<int>(std::floor(dBBs));
    const wxString* wantPos = &m_arrstrXMLPositions[modelPos];
    const wxString* wantAction = &m_arrstrXMLActions[eAction];
    const range_entry* lower = nullptr;
    const range_entry* upper = nullptr;
    for (int i = 0; i < m->arrRanges.getCount(); ++i)
    {
        const range_entry& e = m->arrRanges[i];
        if (e.nPlayers != players || e.strAction != wantAction || e.strPosition != wantPos)
            continue;
        if (e.nStackIdx < 0 || e.nStackIdx >= kStackPoints)
            continue;
        const int t = m_arrnEffectiveStack[e.nStackIdx];
        // Picks the neighbouring points around the whole part of the stack. For 8.5 that is 8, so
        // the points at 6 and 11 are chosen. On an exact hit such as 6.5, with points in ascending
        // order, 6 becomes the lower one and the upper test moves on from 6 to 11, so the fraction
        // can still be interpolated. Below the first point or beyond the last, one side stays
        // null.
        if (t <= s &&
            (!lower || lower->nStackIdx < e.nStackIdx || m_arrnEffectiveStack[lower->nStackIdx] >= s))
            lower = &e;
        if (t >= s && !(upper && upper->nStackIdx <= e.nStackIdx && m_arrnEffectiveStack[upper->nStackIdx] > s))
            upper = &e;
    }

    if (!lower && !upper)
    {
        // Early seats fall back to the button, then the big blind; the blinds and the
        // button to the big blind. A table size no model covers ends there with 0.
        if (modelPos == POS_BIGBLIND || depth > 12)
            return 0;
        // Walks seat 3 through 2, 1 and 0 to 8, and seat 9 straight to 8. The depth limit above
        // ends the walk for a negative seat, which would otherwise keep counting down.
        const int next = position == 0 ? 8 : position - 1;
        return getRangeLocked(modelName, players, next, eAction, dBBs, rangeLogOverride, rangeModelIndex, depth + 1);
    }

    double fraction;
    if (upper)
    {
        if (lower && lower != upper)
        {
            // Straight line between the two points, using the full stack and not its whole part.
            // With 0.20 at 6 and 0.10 at 11, a stack of 8.5 gives 0.20 - 0.05 = 0.15, returned as
            // 15.
            const double lt = m_arrnEffectiveStack[lower->nStackIdx];
            const double ut = m_arrnEffectiveStack[upper->nStackIdx];
            fraction = lower->dPct + (dBBs - lt) * (lower->dPct - upper->dPct) / (lt - ut);
        }
        else
            fraction = upper->dPct;
        if (rangeModelIndex)
            *rangeModelIndex = RangeModelManager::g_inst.findIndexByModel(upper->pRangeModel.get());
    }
    else
        fraction = lower->dPct;
    return fraction * 100.0;
}

int wdICMOppModel::getRangeModelIndex(const wxString& modelName, int players, int position) const
{
    // Probes with a push at 1 big blind. Each stack point is at least 1, so any matching point
    // counts as an upper one and sets the index; -1 remains when the lookup finds none.
    int index = -1;
    getRange(modelName, players, position, ACT_PUSH, 1.0, nullptr, &index);
    return index;
}

// ---------------------------------------------------------------------------------------
// Files

wxString wdICMOppModel::compiledPath(const wxString& path)
{
    const int dot = path.Find('.', true);
    return (dot == wxNOT_FOUND ? path : path.Left(dot)) + ".vn4";
}

bool wdICMOppModel::loadAllFiles()
{
    // System models go in first, so one of them is found ahead of a user model with the same name.
    // A file that fails to load does not stop the rest.
    for (const wxString& folder : {systemFolder(), userFolder()})
    {
        const Array<wxString> files = wxDirFilesRecursive(folder, "*.xml");
        for (int i = 0; i < files.getCount(); ++i)
            loadFullPath(files[i]);
    }
    return true;
}

bool wdICMOppModel::load(wxWindow* /*parent*/, const wxString& name, bool show)
{
    // The shared lock is released at the end of this block, because loadFullPath() ends in
    // addModel(), which takes the same mutex exclusively and would block on it.
    bool loaded = false;
    {
        std::shared_lock<std::shared_mutex> guard(m_lock);
        loaded = findLocked(name) != nullptr;
    }
    if (!loaded)
    {
        wxString path = systemFolder() + name + ".xml";
        if (!wxFileName::FileExists(path))
            path = userFolder() + name + ".xml";
        loadFullPath(path);
    }
    if (show && showHook)
        showHook(name);
    return true;
}

// An existing compiled copy is used without comparing its age to the XML, so an XML file edited by
// hand takes effect only after its .vn4 neighbour is removed. When the copy is created here and
// cannot be written, the model is still added and only a log line tells of it.
bool wdICMOppModel::loadFullPath(const wxString& path)
{
    model m;
    m.strName = wxFileName(path).GetName();
    const wxString compiled = compiledPath(path);
    if (wxFileName::FileExists(compiled))
    {
        if (!readCompiled(path, compiled, m))
            return false;
    }
    else
    {
        if (!readXml(path, m))
            return false;
        if (!saveModelBinary(compiled, m))
            logMessage("wdICMOppModel", "Unable to write the compiled copy " + compiled);
    }
    addModel(m);
    return true;
}

// Reads the layout that saveModelBinary() writes: a count, then seven fields per point, with
// position before action. Both must change together. An unknown position or action rejects the
// whole file, while a point outside the tables is merely skipped.
bool wdICMOppModel::readCompiled(const wxString& path, const wxString& compiled, model& out)
{
    const wxMemoryBuffer bytes = wxReadFileMB(compiled);
    wxMemoryInputStream stream(bytes.GetData(), bytes.GetDataLen());
    wxSerialize in(stream, kCompiledVersion, wxString());
    int count = 0;
    // An unreadable or negative count leaves a model without points instead of a failure.
    if (!in.ReadInt(count) || count < 0)
        count = 0;
    // The model is named after its file: "models\Tight.vn4" gives "Tight". Backslashes are turned
    // first so that one separator is enough.
    wxString name = compiled;
    name.Replace("\\", "/");
    name = name.AfterLast('/').BeforeLast('.');
    out.strName = name;
    out.arrRanges = Array<range_entry>();
    // A model names one or two range models over a thousand points: look each up once.
    wxString lastName;
    RangeModelPtr lastModel;
    bool lastFound = false;
    for (int i = 0; i < count; ++i)
    {
        int players = 0, stackIdx = 0;
        wxString pos, action, rangeModel;
        double pct = 0, reserved = 0;
        in.ReadInt(players);
        in.ReadInt(stackIdx);
        in.ReadString(pos);
        in.ReadString(action);
        in.ReadString(rangeModel);
        in.ReadDouble(pct);
        in.ReadDouble(reserved);
        if (!in.IsOk())
            break; // a damaged tail: keep the points read so far
        range_entry e;
        e.strAction = actionKeyword(action);
        if (!e.strAction)
        {
            logMessage("OppModel Load", "strAction Error");
            return false;
        }
        e.strPosition = positionKeyword(pos);
        if (!e.strPosition)
        {
            logMessage("OppModel Load", "strPos Error");
            return false;
        }
        if (!pointInRange(players, stackIdx, compiled))
            continue;
        // The null test also covers the first point, when no name has been looked up yet.
        if (!lastModel || rangeModel != lastName)
        {
            lastName = rangeModel;
            lastModel = rangeModelByName(rangeModel, lastFound);
        }
        e.nPlayers = players;
        e.nStackIdx = stackIdx;
        e.pRangeModel = lastModel;
        e.dPct = pct;
        out.arrRanges.add(e);
    }
    (void)path;
    return true;
}

bool wdICMOppModel::readXml(const wxString& path, model& out)
{
    const wxString text = vnReadXML(path);
    if (text.empty())
    {
        wxMessageBoxVN3(wxString::Format("Player Model %s not found", path), "Opponent Model Loading Error", wxOK,
                        nullptr, false, wxOK, 0, "&OK", "&Cancel", "&Yes", "&No");
        return false;
    }
    XPathExpression xml;
    wxString error;
    if (!xml.load(text, error))
        return false;

    out.arrRanges = Array<range_entry>();
    // The root element decides between two layouts. This one has tables for 2 to 6 players and
    // names no range model, so its points get the default; the other covers 2 to 9 players and
    // names a range model per point.
    if (!xml.findValues("/SitNGoWizard").isEmpty())
    {
        for (int players = 2; players <= 6; ++players)
            for (int p = 0; p < POS_COUNT; ++p)
                for (int a = 0; a < ACT_COUNT; ++a)
                {
                    const wxString action = wxString::Format(
                        "/SitNGoWizard/OpponentModel/PlayerCount[@value='%d']/Position[@value='%s']/Action[@value='%s']",
                        players, m_arrstrXMLPositions[p], m_arrstrXMLActions[a]);
                    if (xml.findValues(action).isEmpty())
                        continue; // none of its stack values can be there
                    for (int s = 0; s < kStackPoints; ++s)
                    {
                        const wxString value = xml.findValue(action + wxString::Format("/Stack[@value='%d']", s));
                        if (value.empty())
                            continue;
                        bool found = false;
                        range_entry e;
                        e.nPlayers = players;
                        e.nStackIdx = s;
                        e.strPosition = &m_arrstrXMLPositions[p];
                        e.strAction = &m_arrstrXMLActions[a];
                        e.pRangeModel = rangeModelByName(kDefaultRangeModel, found);
                        e.dPct = wxGetAsDouble(value, 0);
                        out.arrRanges.add(e);
                    }
                }
        // The count is fixed before copies are appended, so the loops below run over the original
        // points only. Tables of 7, 8 and 9 players each receive the six-player values.
        const int count = out.arrRanges.getCount();
        for (int players = 7; players <= 9; ++players)
            for (int i = 0; i < count; ++i)
                if (out.arrRanges[i].nPlayers == 6)
                {
                    range_entry e = out.arrRanges[i];
                    e.nPlayers = players;
                    out.arrRanges.add(e);
                }
        return true;
    }

    for (int players = 2; players <= 9; ++players)
    {
        const wxString table = wxString::Format("/Velvane/PlayerCount[@value='%d']", players);
        // Testing each level first saves the queries beneath it: a missing table skips all its
        // positions, actions and stacks, out of up to 8 times 4 times 6 times 6 = 1152 range
        // queries.
        if (xml.findValues(table).isEmpty())
            continue;
        for (int p = 0; p < POS_COUNT; ++p)
        {
            const wxString position = table + wxString::Format("/Position[@value='%s']", m_arrstrXMLPositions[p]);
            if (xml.findValues(position).isEmpty())
                continue;
            for (int a = 0; a < ACT_COUNT; ++a)
            {
                const wxString action = position + wxString::Format("/Action[@value='%s']", m_arrstrXMLActions[a]);
                if (xml.findValues(action).isEmpty())
                    continue;
                for (int s = 0; s < kStackPoints; ++s)
                {
                    const wxString range = action + wxString::Format("/Range[@BBIdx='%d']", s);
                    const wxString value = xml.findValue(range);
                    if (value.empty())
                        continue;
                    const wxString rangeModel = xml.findValue(range + "/@model");
                    bool found = false;
                    range_entry e;
                    e.pRangeModel = rangeModelByName(rangeModel, found);
                    if (!found)
                        wxMessageBoxVN3("Range Model " + rangeModel + " not found in " + path +
                                            ". Substituting with " + kDefaultRangeModel,
                                        "Opponent Model Editor Load Error", wxOK, nullptr, true, wxOK, 0, "&OK",
                                        "&Cancel", "&Yes", "&No");
                    e.nPlayers = players;
                    e.nStackIdx = s;
                    e.strPosition = &m_arrstrXMLPositions[p];
                    e.strAction = &m_arrstrXMLActions[a];
                    e.dPct = wxGetAsDouble(value, 0);
                    out.arrRanges.add(e);
                }
            }
        }
    }
    return true;
}

// The loops set the output order, whatever the order of the points in the model. Position and
// action elements are opened at their first point and closed only if opened, so empty ones are
// left out, while a table element is written for every size from 2 to 9.
wxString wdICMOppModel::modelXml(const model& m)
{
    wxString out = "<?xml version=\"1.0\"?>\r\n<Velvane version=\"1.0\">\r\n";
    for (int players = 2; players <= 9; ++players)
    {
        out += wxString::Format("\t<PlayerCount value=\"%d\">\r\n", players);
        for (int p = 0; p < POS_COUNT; ++p)
        {
            bool positionOpen = false;
            for (int a = 0; a < ACT_COUNT; ++a)
            {
                bool actionOpen = false;
                for (int s = 0; s < kStackPoints; ++s)
                    for (int i = 0; i < m.arrRanges.getCount(); ++i)
                    {
                        const range_entry& e = m.arrRanges[i];
                        if (e.nPlayers != players || e.nStackIdx != s ||
                            keywordIndex(e.strPosition, m_arrstrXMLPositions, POS_COUNT) != p ||
                            keywordIndex(e.strAction, m_arrstrXMLActions, ACT_COUNT) != a)
                            continue;
                        if (!positionOpen)
                            out += wxString::Format("\t\t<Position value=\"%s\">\r\n", m_arrstrXMLPositions[p]);
                        if (!actionOpen)
                            out += wxString::Format("\t\t\t<Action value=\"%s\">\r\n", m_arrstrXMLActions[a]);
                        positionOpen = actionOpen = true;
                        // Three decimals of a fraction mean steps of 0.1 percent: 0.12345 is
                        // written as 0.123. The compiled copy stores the full double.
                        out += wxString::Format("\t\t\t\t<Range BBIdx=\"%d\" model=\"%s\">%.3f</Range>\r\n", s,
                                                xmlAttributeEscape(rangeModelName(e)), e.dPct);
                    }
                if (actionOpen)
                    out += "\t\t\t</Action>\r\n";
            }
            if (positionOpen)
                out += "\t\t</Position>\r\n";
        }
        out += "\t</PlayerCount>\r\n";
    }
    out += "</Velvane>\r\n";
    return out;
}

// Works on a copy from getModel(), so other threads can use the store while the files are written.
// The XML goes first; a false result can therefore also mean that the XML was saved and only the
// compiled copy failed.
bool wdICMOppModel::saveModel(const wxString& target, const wxString& name)
{
    vnMkPath(userFolder());
    model m;
    if (!getModel(name, m))
    {
        logMessage("wdICMOppModel::saveModel", "Model Not Found:" + name);
        return false;
    }
    wxString path = target;
    path.Replace("\\", "/");
    if (!wxWriteFile(path, modelXml(m)))
    {
        logMessage("wdICMOppModel::saveModel", "file open err:" + path);
        return false;
    }
    return saveModelBinary(compiledPath(path), m);
}

bool wdICMOppModel::saveModelBinary(const wxString& path, const model& m)
{
    logMessage("wdICMOppModel", "Saving to compiled file...");
    wxMemoryOutputStream stream;
    {
        // The inner block ends the serializer's life before the stream's length is taken and its
        // bytes are copied.
        wxSerialize out(stream, kCompiledVersion, wxString());
        out.WriteInt(m.arrRanges.getCount());
        for (int i = 0; i < m.arrRanges.getCount(); ++i)
        {
            const range_entry& e = m.arrRanges[i];
            out.WriteInt(e.nPlayers);
            out.WriteInt(e.nStackIdx);
            out.WriteString(e.strPosition ? *e.strPosition : wxString());
            out.WriteString(e.strAction ? *e.strAction : wxString());
            out.WriteString(rangeModelName(e));
            out.WriteDouble(e.dPct);
            // Fills the reserved field that readCompiled() reads and ignores; dropping it would
            // shift every later point.
            out.WriteDouble(0.0);
        }
    }
    const size_t length = stream.GetLength();
    wxMemoryBuffer bytes(length);
    stream.CopyTo(bytes.GetWriteBuf(length), length);
    // GetWriteBuf() only provides room; this call sets how many bytes the buffer holds.
    bytes.UngetWriteBuf(length);
    if (wxWriteFile(path, bytes.GetData(), static_cast<uint32_t>(length)))
        return true;
    // A stale copy would be read at the next start in place of the XML just saved.
    if (wxFileName::FileExists(path) && !wxRemoveFile(path))
        logMessage("wdICMOppModel", "Unable to remove the stale compiled copy " + path);
    logMessage("wdICMOppModel", "Unable to write the compiled copy " + path);
    return false;
}
