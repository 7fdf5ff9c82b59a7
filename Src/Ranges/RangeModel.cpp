/*
 * Reads, checks and writes the XML files of hold'em range models and derives the percentages from
 * the ranks. load searches the file as plain text, refuses it at the first failed check, and sets
 * the valid flag at the very end, after rankToPct. Both member save methods end in the static one,
 * which takes its content from fileText, so the layout written there and the checks in load have
 * to change together. After setRank the percentages are stale until rankToPct runs.
 */
#include "Ranges/RangeModel.h"

#include <cmath>

#include <wx/filename.h>

#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/StringFunctions.h"
#include "HandHistory/Evaluation/Hand.h"
#include "Ranges/RangeModelManager.h"

namespace
{
// The program version the model files carry, as its other small XML files do.
const char* const kProgramVersion = "4.18.14";

void showError(const wxString& message)
{
    wxMessageBoxVN3(message, "Range Model Load Error", wxOK | wxICON_ERROR, nullptr, false, 4, 0, "&OK", "&Cancel",
                    "&Yes", "&No");
}

// The value of an attribute: the text after the first `name="` up to the next quote.
wxString attribute(const wxString& text, const char* name)
{
    return wxGetBetween(text, wxString(name) + "=\"", wxString("\""), 0, 0);
}

// A name as an attribute value: the characters that would end or confuse the value as
// character references; every other character as it is.
wxString escapeName(const wxString& name)
{
    wxString out;
    out.reserve(name.length());
    for (wxUniChar c : name)
    {
        // "&" has to be escaped too, or a name that holds "&lt;" as plain text would come back as
        // "<".
        if (c == '&')
            out += "&amp;";
        else if (c == '"')
            out += "&quot;";
        else if (c == '<')
            out += "&lt;";
        else
            out += c;
    }
    return out;
}

// The character references of an attribute value decoded; an "&" that starts none stays.
wxString unescapeName(const wxString& value)
{
    wxString out;
    size_t i = 0;
    while (i < value.length())
    {
        if (value[i] == '&')
        {
            const size_t end = value.find(';', i);
            // Limits a reference to nine characters between "&" and ";", so a distant semicolon is
            // not taken as its end.
            if (end != wxString::npos && end - i <= 10)
            {
                const wxString ref = value.Mid(i + 1, end - i - 1);
                long code = -1;
                if (ref == "amp")
                    code = '&';
                else if (ref == "quot")
                    code = '"';
                else if (ref == "lt")
                    code = '<';
                else if (ref == "gt")
                    code = '>';
                else if (ref == "apos")
                    code = '\'';
                else if (ref.StartsWith("#x") || ref.StartsWith("#X"))
                {
                    if (!ref.Mid(2).ToLong(&code, 16))
                        code = -1;
                }
                else if (ref.StartsWith("#"))
                {
                    if (!ref.Mid(1).ToLong(&code, 10))
                        code = -1;
                }
                if (code > 0 && code <= 0x10FFFF)
                {
                    out += wxUniChar(static_cast<wxUint32>(code));
                    i = end + 1;
                    continue;
                }
            }
        }
        out += value[i];
        ++i;
    }
    return out;
}

// The file as text: UTF-8 decoded, or byte by byte when it is not UTF-8.
wxString readText(const wxString& path)
{
    const wxMemoryBuffer bytes = wxReadFileMB(path);
    if (bytes.GetDataLen() == 0)
        return wxReadFile(path);
    // FromUTF8 returns an empty string for invalid bytes. The buffer is not empty here, so an
    // empty result means the decoding failed.
    const wxString text = wxString::FromUTF8(static_cast<const char*>(bytes.GetData()), bytes.GetDataLen());
    return text.empty() ? wxReadFile(path) : text;
}
} // namespace

// load compares this text exactly, so changing it makes existing files unreadable until they are
// rewritten.
const char* const RangeModel::kFileVersion = "1.1";

RangeModel::RangeModel() = default;

RangeModel::RangeModel(const wxString& path)
{
    m_valid = load(path);
}

// Pairs carry no suffix and fall through to 6. Over 13 pairs, 78 suited and 78 offsuit hands that
// is 78 + 312 + 936 = 1326, the total rankToPct divides by. hand is not range-checked.
int RangeModel::combos(int hand)
{
    const wxString& name = Hand::m_hands[hand];
    if (name.EndsWith("o"))
        return 12;
    if (name.EndsWith("s"))
        return 4;
    return 6;
}

void RangeModel::rankToPct()
{
    static const double kShare = 1.0 / 1326.0;
    for (int i = 0; i < kHands; ++i)
    {
        int sum = 0;
        // Ties count in full for one another. If one pair alone has the lowest rank, its sum is 6
        // and its percentage 600 / 1326, about 0.45.
        for (int j = 0; j < kHands; ++j)
            if (m_ranks[j] <= m_ranks[i])
                sum += combos(j);
        m_pcts[i] = static_cast<double>(sum * 100) * kShare;
    }
}

void RangeModel::setName(const wxString& name)
{
    m_name = wxReplace(name, ";", "");
}

wxColour RangeModel::getColor(double pct)
{
    // Maps 0 to 100 onto 0 to 255. The factor lies just above 2.55, because 2.55 * 100 falls
    // slightly short of 255 in a double and would truncate to 254.
    const int a = static_cast<int>(pct * 2.5500000000000003);
    return wxColour(static_cast<unsigned char>((255 - a) & 0xFF), static_cast<unsigned char>(a & 0xFF),
                    static_cast<unsigned char>((2 * (255 - std::abs(128 - a))) & 0xFF), 255);
}

wxColour RangeModel::getColorUnselected(double pct)
{
    return getColor(pct).ChangeLightness(185);
}

wxString RangeModel::getStrDescs(double include, double exclude) const
{
    wxString out;
    for (int i = 0; i < kHands; ++i)
    {
        if (exclude < m_pcts[i] && m_pcts[i] < include)
        {
            if (!out.empty())
                out += ",";
            out += Hand::m_hands[i];
        }
    }
    return out;
}

wxString RangeModel::nameProblem(const wxString& name)
{
    if (name.empty())
        return "the name is empty";
    // Two dots are refused anywhere, so "A..B" fails while "A.B" passes.
    if (name == "." || name.Contains(".."))
        return "the name holds \"..\"";
    for (wxUniChar c : name)
    {
        // getFile pastes the name into a path, where a separator could lead out of the models
        // folder.
        if (c == '/' || c == '\\')
            return "the name holds a path separator";
        if (c < 32 || c == 127)
            return "the name holds a control character";
    }
    return wxString();
}

// ranks must point to kHands values in the order of Hand::m_hands. An invalid colour is written as
// an empty attribute, which load reads back as no colour.
wxString RangeModel::fileText(const wxString& name, const wxColour& colour, bool lock, const int* ranks)
{
    wxString text;
    text << "<?xml version=\"1.0\"?>\r\n";
    text << "<Velvane version=\"" << kProgramVersion << "\" filetype=\"rangemodel\" rversion=\"" << kFileVersion
         << "\" game=\"Holdem\" name=\"" << escapeName(name) << "\" color=\""
         << (colour.IsOk() ? colour.GetAsString(wxC2S_HTML_SYNTAX).Upper() : wxString()) << "\" lock=\""
         << (lock ? "true" : "false") << "\">\r\n";
    for (int i = 0; i < kHands; ++i)
        text << wxString::Format("\t<R desc=\"%s\">%d</R>\r\n", Hand::m_hands[i], ranks[i]);
    text << "</Velvane>\r\n";
    return text;
}

bool RangeModel::save(const wxString& path, const wxString& name, const wxColour& colour, bool lock,
                      const int* ranks)
{
    const bool written = wxWriteFile(path, fileText(name, colour, lock, ranks));
    if (!written)
        logMessage("RangeModel::save", "Write Failed:" + path);
    return written;
}

bool RangeModel::save(bool userFolder) const
{
    const wxString problem = nameProblem(m_name);
    if (!problem.empty())
    {
        logMessage("RangeModel::save", "Invalid Name:" + m_name + " (" + problem + ")");
        return false;
    }
    if (userFolder)
        vnMkPath(RangeModelManager::getPath(true));
    return save(RangeModelManager::getFile(userFolder, m_name), m_name, m_colour, m_lock, m_ranks.data());
}

bool RangeModel::save(const wxString& path) const
{
    return save(path, m_name, m_colour, m_lock, m_ranks.data());
}

// Moves the file without touching its content. load takes a model's name from the attribute
// inside, which keeps the old name until the model is saved again.
bool RangeModel::renameFile(const wxString& oldName, const wxString& newName)
{
    if (!nameProblem(oldName).empty() || !nameProblem(newName).empty())
        return false;
    const wxString from = RangeModelManager::getFile(true, oldName);
    if (!wxFileName::FileExists(from))
        return false;
    return wxRenameFile(from, RangeModelManager::getFile(true, newName), true);
}

bool RangeModel::load(const wxString& path)
{
    // Cleared first, so that an early return leaves the model invalid, even one that has already
    // replaced name, colour or some ranks.
    m_valid = false;
    const wxString text = readText(path);
    if (attribute(text, "filetype") != "rangemodel")
    {
        logMessage("RangeModel::load", "Invalid File:" + path);
        return false;
    }
    // The text before the first hand line is a piece of its own, hence kHands + 1, and piece i + 1
    // belongs to hand i.
    wxStringArray pieces = vnTokenizeByString(text, "<R desc=");
    if (pieces.getCount() != kHands + 1)
    {
        logMessage("RangeModel::load", "Invalid Desc Count:" + path);
        return false;
    }
    const wxString version = attribute(text, "rversion");
    if (version != kFileVersion)
    {
        showError(path + ": Version Error " + version + ". " + kFileVersion + " required");
        return false;
    }
    const wxString name = unescapeName(attribute(text, "name"));
    // A model already held blocks reading its own file again, so reset or removeModel has to come
    // before a reload.
    if (RangeModelManager::g_inst.findIndexByName(name) >= 0)
    {
        showError(name + ": Name Exists Error ");
        return false;
    }
    m_name = name;
    m_colour = wxColour();
    const wxString colour = attribute(text, "color");
    wxColour parsed;
    if (parsed.Set(colour))
        m_colour = parsed;
    m_lock = attribute(text, "lock") == "true";
    for (int i = 0; i < kHands; ++i)
    {
        const wxString& piece = pieces[i + 1];
        const wxString desc = wxGetBetween(piece, wxString("\""), wxString("\""), 0, 0);
        // Ranks are stored by position, so an order that differs from Hand::m_hands would give
        // them to the wrong hands.
        if (desc != Hand::m_hands[i])
        {
            logMessage("RangeModel::load", "Invalid Desc Sequence:" + desc);
            return false;
        }
        m_ranks[i] = wxGetAsInt(wxGetBetween(piece, wxString(">"), wxString("</R>"), 0, 0), 10, 0);
    }
    rankToPct();
    m_valid = true;
    return true;
}
