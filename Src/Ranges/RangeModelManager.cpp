/*
 * Keeps the shared list of range models in memory and its names in the settings. init fills it
 * once from the stored names, or from the default names when those give no model; lookups then go
 * by list index, with a fallback for an index out of range. The list is guarded by a recursive
 * mutex, which lets locked methods call one another, while loading and writing the settings run
 * with it released. Removing a model shifts the indexes behind it, so an index does not stay valid
 * across changes.
 */
#include "Ranges/RangeModelManager.h"

#include <wx/filename.h>

#include "Core/CoreHooks.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"

RangeModelManager RangeModelManager::g_inst;
// Uses the ";" format of the stored setting and also serves as its default value.
const char* const RangeModelManager::m_strDefaultModels = "Sklansky-Karlson;Hand Vs 3 Randoms";
const char* const RangeModelManager::kDefaultModelName = "Sklansky-Karlson";

namespace
{
RangeModelManager::ModelUsersFn& modelUsersHook()
{
    static RangeModelManager::ModelUsersFn fn;
    return fn;
}

int ask(const wxString& message, const wxString& caption, int style)
{
    return wxMessageBoxVN3(message, caption, style, CoreHooks::mainWindow(), false, 4, 0, "&OK", "&Cancel", "&Yes",
                           "&No");
}
} // namespace

// One object is shared by all callers, so a change made through it would show up for the others.
RangeModelPtr RangeModelManager::emptyModel()
{
    static const RangeModelPtr empty = std::make_shared<RangeModel>();
    return empty;
}

wxString RangeModelManager::getPath(bool userFolder)
{
    const wxString sep = wxFileName::GetPathSeparator();
    const wxString base = userFolder ? Options::getUserDataDirectory() : Options::getDataDirectory();
    return base + sep + "HandRange" + sep + "Holdem" + sep + "Models";
}

// Does not check the name; the callers that load, save or rename run nameProblem beforehand.
wxString RangeModelManager::getFile(bool userFolder, const wxString& name)
{
    return getPath(userFolder) + wxFileName::GetPathSeparator() + name + ".xml";
}

bool RangeModelManager::init()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        if (m_loaded)
            return true;
    }
    // The default names are tried only if the stored ones yield no model. The lock is free
    // meanwhile, as load may wait for an answer from the user.
    if (load(false) || load(true))
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        m_loaded = true;
        return true;
    }
    ask("No valid range model files found.", "Range Model Manager Init Error", wxOK | wxICON_ERROR);
    return false;
}

bool RangeModelManager::load(bool defaultList)
{
    const wxString listText =
        defaultList ? wxString(m_strDefaultModels) : Options::getString("HandRange", "Models", m_strDefaultModels);
    wxStringArray names = wxTokenize(listText, ";", false);
    if (names.getCount() == 0)
        names = wxTokenize(m_strDefaultModels, ";", false);
    wxString remaining = listText;
    for (const wxString& name : names)
    {
        const wxString problem = RangeModel::nameProblem(name);
        if (!problem.empty())
        {
            logMessage("RangeModelManager::load", "Invalid Name:" + name + " (" + problem + ")");
            continue;
        }
        // The install folder wins when both folders hold a file of this name.
        wxString path = getFile(false, name);
        if (!wxFileName::FileExists(path))
            path = getFile(true, name);
        if (wxFileName::FileExists(path))
        {
            // Read outside the lock: the reader may ask the user, and other threads read on.
            RangeModel model(path);
            if (model.isValid())
                addModel(model);
            continue;
        }
        if (ask(path + " not found.\nShould this model be removed from your configuration?",
                "Range Model Manager Init Error.", wxYES_NO | wxICON_ERROR) == wxYES)
        {
            wxStringArray kept;
            // Rebuilds the list without the name: "A;B;C" minus B gives "A;C". Working on
            // remaining keeps earlier removals of the same run.
            for (const wxString& entry : wxTokenize(remaining, ";", true))
                if (entry != name)
                    kept.add(entry);
            remaining.clear();
            for (int i = 0; i < kept.getCount(); ++i)
                remaining += (i ? ";" : "") + kept[i];
            Options::setString("HandRange", "Models", remaining);
        }
    }
    return getNumModels() > 0;
}

// Also reopens init, which would otherwise return at once. Models still referenced through a
// RangeModelPtr stay alive.
void RangeModelManager::reset()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_models.clear();
    m_loaded = false;
}

int RangeModelManager::getNumModels() const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return static_cast<int>(m_models.size());
}

wxString RangeModelManager::getModelName(int index) const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // A model that is not valid gives an empty name here, while getName returns its stored name.
    if (index < 0 || index >= static_cast<int>(m_models.size()) || !m_models[index]->isValid())
        return wxString();
    return m_models[index]->getName();
}

wxString RangeModelManager::getName(int index) const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (index < 0 || index >= static_cast<int>(m_models.size()))
        return "[Invalid]";
    return m_models[index]->getName();
}

int RangeModelManager::findIndexByName(const wxString& name) const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (size_t i = 0; i < m_models.size(); ++i)
        if (m_models[i]->getName() == name)
            return static_cast<int>(i);
    return -1;
}

// Compares addresses, so a copy from getModelCopy is not found.
int RangeModelManager::findIndexByModel(const RangeModel* model) const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (size_t i = 0; i < m_models.size(); ++i)
        if (m_models[i].get() == model)
            return static_cast<int>(i);
    return -1;
}

double RangeModelManager::getPct(int index, int hand) const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (index < 0 || index >= static_cast<int>(m_models.size()) || hand < 0 || hand >= RangeModel::kHands ||
        !m_models[index]->isValid())
        return -1;
    return m_models[index]->getPct(hand);
}

wxColour RangeModelManager::getColor(int index) const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (index < 0 || index >= static_cast<int>(m_models.size()))
        return wxColour(255, 0, 205);
    return m_models[index]->getColour();
}

bool RangeModelManager::getLock(int index) const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (index < 0 || index >= static_cast<int>(m_models.size()))
        return true;
    return m_models[index]->getLock();
}

// Hands out the live object: later calls to overwriteModel and setLock show through it.
// getModelCopy gives a snapshot instead.
RangeModelPtr RangeModelManager::getModel(int index) const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (index < 0 || index >= static_cast<int>(m_models.size()))
        return emptyModel();
    return m_models[index];
}

RangeModel RangeModelManager::getModelCopy(int index) const
{
    // Held across the copy so that overwriteModel cannot change the model halfway; getModel takes
    // the same mutex again.
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return *getModel(index);
}

// Stores a copy and accepts any name; the test for duplicates sits in RangeModel::load.
void RangeModelManager::addModel(const RangeModel& model)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_models.capacity() == 0)
        m_models.reserve(10);
    m_models.push_back(std::make_shared<RangeModel>(model));
}

// Assigns into the existing object, so pointers from getModel stay valid and see the new content,
// and the index is unchanged.
bool RangeModelManager::overwriteModel(int index, const RangeModel& model)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (index < 0 || index >= static_cast<int>(m_models.size()))
        return false;
    *m_models[index] = model;
    return true;
}

// Changes the model in memory; its file is not written. A bad index is ignored.
void RangeModelManager::setLock(int index, bool lockOn)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (index >= 0 && index < static_cast<int>(m_models.size()))
        m_models[index]->setLock(lockOn);
}

// Takes the model off the list and out of the settings but leaves its file. Later models move down
// by one index.
bool RangeModelManager::removeModel(int index)
{
    {
        // The inner block releases the lock before systemSave writes the settings.
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        if (index < 0 || index >= static_cast<int>(m_models.size()))
            return false;
        m_models.erase(m_models.begin() + index);
    }
    systemSave();
    return true;
}

void RangeModelManager::systemSave() const
{
    wxString names;
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        // A nameless model would leave an empty entry, so it is skipped. Names "A" and "B" give
        // "A;B;", trimmed to "A;B" below.
        for (const RangeModelPtr& model : m_models)
            if (!model->getName().empty())
                names += model->getName() + ";";
    }
    while (names.EndsWith(";"))
        names.RemoveLast();
    Options::setString("HandRange", "Models", names);
}

int RangeModelManager::getDefaultIndex() const
{
    return findIndexByName(kDefaultModelName);
}

RangeModelPtr RangeModelManager::getDefaultModel() const
{
    // Keeps the index valid between the lookup and its use.
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const int index = getDefaultIndex();
    if (index >= 0)
        return m_models[index];
    if (!m_models.empty())
        return m_models.front();
    return emptyModel();
}

RangeModelManager::ModelUsersFn RangeModelManager::setModelUsers(ModelUsersFn fn)
{
    // The earlier hook is returned so that a caller can put it back later.
    ModelUsersFn previous = std::move(modelUsersHook());
    modelUsersHook() = std::move(fn);
    return previous;
}

Array<wxString> RangeModelManager::modelUsers(int modelIndex)
{
    // Without a hook, no users are reported.
    if (modelUsersHook())
        return modelUsersHook()(modelIndex);
    return Array<wxString>();
}
