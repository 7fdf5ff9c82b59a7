#pragma once

#include <functional>
#include <shared_mutex>

#include <wx/colour.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Ranges/RangeModelManager.h"

class wxWindow;

// The store of opponent models: for a tournament table of 2 to 9 players, how wide a range
// of hands an opponent plays in one of four positions, with one of six actions, at one of
// six effective-stack depths (1, 3, 6, 11, 16 and 25 big blinds). A range is a fraction
// of all starting hands, read off a hand-range model of RangeModelManager.
//
// Every model is one XML file named after it in one of two folders (the shipped models in
// the data folder, the user's in the user data folder), with a compiled copy (".vn4", the
// program's binary container, version 1001) beside it that is read in its place whenever
// it exists. The older "SitNGoWizard" schema is read too.
//
// Threading: the ICM analysis asks getRange on its calculation thread while the GUI thread
// loads, saves and edits models. Every operation takes the store's reader/writer lock, so
// readers may ask at any time; message boxes are shown with the lock released.
class wdICMOppModel
{
public:
    enum action_e
    {
        ACT_RAISE = 0,
        ACT_PUSH = 1,
        ACT_CALL = 2,
        ACT_RAISECALL = 3,
        ACT_PUSHCALL = 4,
        ACT_PUSHPUSHCALL = 5,
        ACT_COUNT = 6
    };
    enum position_e
    {
        POS_EARLY = 0,
        POS_BUTTON = 1,
        POS_SMALLBLIND = 2,
        POS_BIGBLIND = 3,
        POS_COUNT = 4
    };
    static constexpr int kStackPoints = 6;

    static const wxString m_arrstrXMLPositions[POS_COUNT];
    static const wxString m_arrstrXMLActions[ACT_COUNT];
    static const int m_arrnEffectiveStack[kStackPoints];
    static const wxString m_arrstrEffectiveStack[kStackPoints];
    // Per player count 2..9 (index players - 2): bit n set when position n exists there.
    static const int m_arrbitsValidPositions[8];
    static const wxString m_arrstrDescPositions[POS_COUNT];
    static const wxString m_arrstrDescActions[ACT_COUNT];
    static const wxString m_arrstrDescActionsShort[ACT_COUNT];
    static const wxColour m_arrActionColors[ACT_COUNT];
    // The default model's name, read once by the store's start from "ICM Eval" /
    // "OppModel.DefaultModel" (default "Average").
    static wxString m_strDefaultModel;

    // One point of a model's range curve. Position and action point at the keywords of the
    // tables above, so two points share a position exactly when the pointers are equal.
    struct range_entry
    {
        int nPlayers = 0;
        int nStackIdx = 0;
        const wxString* strPosition = nullptr;
        const wxString* strAction = nullptr;
        // Shared with RangeModelManager's list; compared by identity.
        RangeModelPtr pRangeModel;
        double dPct = 0; // fraction of all hands, 0..1
    };

    struct model
    {
        wxString strName;
        Array<range_entry> arrRanges; // copies share the points
    };

    // A range the ICM analysis used or the user overrode for one player.
    struct range_log
    {
        action_e eAction = ACT_RAISE;
        double dBBs = 0;
        double dPct = 0; // percent, 0..100
    };

    // The process's store, created and loaded on first use.
    static wdICMOppModel& inst();
    // The store once created, else null (readers that must not create it look here).
    static wdICMOppModel* g_inst;
    // True when the store exists and the default model is loaded.
    static bool isValid();
    // Drops the store (tests start over with it).
    static void resetForTests();

    // The two model folders, each ending in "/".
    static wxString systemFolder();
    static wxString userFolder();

    // The range in percent of the named model for a table of `players` (10 read as 9), a
    // hand-record seat position code (0 button, 8 big blind, 9 small blind, higher codes
    // earlier seats), an action and an effective stack in big blinds. For the name
    // "OVERRIDE" the log entry with that action and a stack within 0.001 answers first.
    // The range model used is stored through `rangeModelIndex` where the lookup names one.
    // 0 for an unknown model or a spot no point covers. Allocates nothing.
    double getRange(const wxString& modelName, int players, int position, action_e eAction, double dBBs,
                    const Array<range_log>* rangeLogOverride, int* rangeModelIndex) const;
    // The range model the named model uses for that table and seat (-1 when none).
    int getRangeModelIndex(const wxString& modelName, int players, int position) const;
    static int vnPosToICMPos(int position, int players);
    Array<wxString> getModelNames() const;
    static bool validName(const wxString& name);
    // The names (each once, in store order) of the models that use the range model.
    Array<wxString> handRangeinOppModels(int rangeModelIndex) const;
    // Orders model names by the setting "ICM Eval" / "OppModel.SortOrder".
    static void sortModels(Array<wxString>& names);

    // A copy of the first model of that name (its points shared); false when none.
    bool getModel(const wxString& name, model& out) const;
    // Appends a model (an editor's new or imported model).
    void addModel(const model& m);
    // Removes the first model of that name; false when none.
    bool removeModel(const wxString& name);

    // Loads every "*.xml" below the system folder, then below the user folder.
    bool loadAllFiles();
    // Makes sure the named model is loaded (system folder first, else user folder).
    bool load(wxWindow* parent, const wxString& name, bool show);
    // With the show flag load hands the name to the editor window the program installs here.
    static std::function<void(const wxString& name)> showHook;
    // Reads one model from its compiled copy, else its XML, and appends it.
    bool loadFullPath(const wxString& path);
    // Writes the named model as XML to the path, then its compiled copy beside it. Both go
    // through temporary files renamed over the targets. False when the model is unknown or
    // either file cannot be written (a compiled copy that cannot be written is removed, so
    // the next start reads the saved XML).
    bool saveModel(const wxString& path, const wxString& name);
    // Writes the compiled copy; false (and no stale copy left) when it cannot be written.
    static bool saveModelBinary(const wxString& path, const model& m);

    // The XML text of a model as saveModel writes it.
    static wxString modelXml(const model& m);
    // The compiled path of an XML path: up to the last "." then ".vn4".
    static wxString compiledPath(const wxString& path);

private:
    wdICMOppModel() = default;
    double getRangeLocked(const wxString& modelName, int players, int position, action_e eAction, double dBBs,
                          const Array<range_log>* rangeLogOverride, int* rangeModelIndex, int depth) const;
    const model* findLocked(const wxString& name) const;
    bool readCompiled(const wxString& path, const wxString& compiled, model& out);
    bool readXml(const wxString& path, model& out);

    mutable std::shared_mutex m_lock;
    Array<model> arrModels;
};
