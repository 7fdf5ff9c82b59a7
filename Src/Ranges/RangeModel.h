#pragma once

#include <array>

#include <wx/colour.h>
#include <wx/string.h>

// One hold'em range model: the 169 starting hands (in the order of Hand::m_hands) ranked
// from strongest (lowest rank) to weakest, and for every hand the cumulative share in
// percent of the 1,326 two-card combinations ranked at or above it. Hands of one rank tie
// and share one percentage. A model is a plain value; each lives in an XML file of its own
// in the install or the user folder of the range model manager.
class RangeModel
{
public:
    static constexpr int kHands = 169;
    // The file version this program reads and writes.
    static const char* const kFileVersion;

    // An empty model: no name, no colour, not valid, unlocked, every rank and percentage 0.
    RangeModel();
    // A model read from a file; valid when the file could be read.
    explicit RangeModel(const wxString& path);

    // Reads a model file: name, colour, lock and ranks, then the percentages. False (the
    // reason logged or shown) when the file is no model file of this program, has not
    // exactly 169 hand lines, carries another file version, carries the name of a model
    // the manager already holds, or lists the hands out of order.
    bool load(const wxString& path);

    // Writes the model to the file of its name in the user folder (created when missing)
    // or the install folder. False when the name cannot be a file name or the write fails.
    bool save(bool userFolder) const;
    // Writes the model to a path of the caller's choice (export); false when it fails.
    bool save(const wxString& path) const;
    // Writes one model file from the given values alone; false when the write fails.
    static bool save(const wxString& path, const wxString& name, const wxColour& colour, bool lock,
                     const int* ranks);
    // The text of a model file, lines ended by CR LF.
    static wxString fileText(const wxString& name, const wxColour& colour, bool lock, const int* ranks);

    // In the user folder, renames the file of the old name to the file of the new name
    // (replacing one there); false when the old file does not exist, either name cannot be
    // a file name, or the rename fails.
    static bool renameFile(const wxString& oldName, const wxString& newName);

    // Why a name cannot be a model's file name ("" when it can): empty, a path separator,
    // "..", "." alone, or a control character.
    static wxString nameProblem(const wxString& name);

    // Recomputes every percentage from the ranks.
    void rankToPct();

    const wxString& getName() const { return m_name; }
    // Stores the name with every ";" removed (";" separates the names in the settings).
    void setName(const wxString& name);

    // The colour of a percentage: red for strong hands (small percentages), green for weak.
    static wxColour getColor(double pct);
    // The same colour lightened, for unselected cells.
    static wxColour getColorUnselected(double pct);

    void setRank(int hand, int rank) { m_ranks[hand] = rank; }
    int getRank(int hand) const { return m_ranks[hand]; }
    const int* getRanks() const { return m_ranks.data(); }
    double getPct(int hand) const { return m_pcts[hand]; }

    bool getLock() const { return m_lock; }
    void setLock(bool lock) { m_lock = lock; }
    const wxColour& getColour() const { return m_colour; }
    void setColour(const wxColour& colour) { m_colour = colour; }
    bool isValid() const { return m_valid; }

    // The hands whose percentage p lies strictly between exclude and include (exclude < p <
    // include), in hand order, joined by ","; empty when there is none.
    wxString getStrDescs(double include, double exclude) const;

    // The number of two-card combinations a hand stands for: 6, 4 (suited) or 12 (offsuit).
    static int combos(int hand);

private:
    wxString m_name;
    std::array<double, kHands> m_pcts{};
    std::array<int, kHands> m_ranks{};
    bool m_lock = false;
    wxColour m_colour;
    bool m_valid = false;
};
