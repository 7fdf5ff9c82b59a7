#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include <wx/colour.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Ranges/RangeModel.h"

// A model as its holders keep it: the manager's list and every range, panel, button or
// worker that uses the model share it, so a model stays at its address for as long as
// anything holds it, also after the editor removed it from the list.
using RangeModelPtr = std::shared_ptr<RangeModel>;

// The process-wide list of hold'em range models, loaded once from their files, asked by
// index. The list of names is the setting "HandRange" / "Models"; a model's file is found
// in the install folder first, then in the user folder.
//
// The list is filled by init on the GUI thread and changed afterwards only by the range
// model editor, also on the GUI thread; every operation takes the manager's lock, so other
// threads may read at any time.
class RangeModelManager
{
public:
    static RangeModelManager g_inst;
    // The default list of model names.
    static const char* const m_strDefaultModels;
    static const char* const kDefaultModelName;

    // Loads the models once; true when loaded, now or before. When no model can be had
    // from the configured nor the default list the user is told, and the next call tries
    // again.
    bool init();
    // Loads the models of the default (true) or the configured list; true when the list of
    // models is not empty afterwards.
    bool load(bool defaultList);
    // Forgets every model and the loaded state (tests start over with it).
    void reset();

    // The user folder (true) or the install folder (false) of the model files.
    static wxString getPath(bool userFolder);
    // The file of a model name in one of the folders.
    static wxString getFile(bool userFolder, const wxString& name);

    int getNumModels() const;
    // The model's name; empty outside the list or for a model that is not valid.
    wxString getModelName(int index) const;
    // The model's name; "[Invalid]" outside the list.
    wxString getName(int index) const;
    int findIndexByName(const wxString& name) const;
    // The index of the list entry that is this model, -1 when it is none (also once the
    // model has been removed).
    int findIndexByModel(const RangeModel* model) const;
    // The model's cumulative percentage of a hand; -1 outside the list or 0..168, or for a
    // model that is not valid.
    double getPct(int index, int hand) const;
    wxColour getColor(int index) const;
    bool getLock(int index) const;
    // The model; the shared empty model outside the list.
    RangeModelPtr getModel(int index) const;
    // A copy of the model's fields (the empty model outside the list), read under the lock.
    RangeModel getModelCopy(int index) const;
    void addModel(const RangeModel& model);
    // Replaces the fields of the model at the index (in place: its holders see the new
    // state); false outside the list.
    bool overwriteModel(int index, const RangeModel& model);
    // Sets the lock of the model at the index in memory.
    void setLock(int index, bool lock);
    // Takes the model out of the list and saves the list of names; false outside the list.
    // Its holders keep it.
    bool removeModel(int index);
    // Writes the list of names to the setting.
    void systemSave() const;
    int getDefaultIndex() const;
    // "Sklansky-Karlson", else the first model, else the empty model.
    RangeModelPtr getDefaultModel() const;
    // The shared empty, invalid model.
    static RangeModelPtr emptyModel();

    // The ICM opponent models that use a range model, by model index (empty: none). The
    // opponent-model window installs its answer; until then no model is used.
    using ModelUsersFn = std::function<Array<wxString>(int modelIndex)>;
    static ModelUsersFn setModelUsers(ModelUsersFn fn);
    static Array<wxString> modelUsers(int modelIndex);

private:
    mutable std::recursive_mutex m_lock;
    std::vector<RangeModelPtr> m_models;
    bool m_loaded = false;
};
