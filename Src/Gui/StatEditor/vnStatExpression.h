#pragma once

#include <wx/panel.h>

class StatManager;
class wxBoxSizer;
class wxHyperlinkCtrl;
class wxHyperlinkEvent;
class wxStaticText;
class wxTextCtrl;

// The panel in which the user types one expression: a caption, a multi-line text field
// and the links "Help", "Insert" and "Validate". It never checks the expression itself:
// Validate calls the owner's function, Insert opens the insert dialog with the pages the
// insert flags choose.
class vnStatExpression : public wxPanel
{
    wxDECLARE_EVENT_TABLE();

public:
    using ValidateFn = bool (*)(void* owner);

    // Bits of the insert flags.
    enum
    {
        INSERT_DB_FIELDS = 2,
        INSERT_COLUMNS = 4,
        INSERT_VARIABLES = 8, // also: the functions page lists the expression language's
        INSERT_FUNCTIONS = 16,
        INSERT_STATS = 32,
    };
    enum
    {
        ID_HELP = 9622,
        ID_VALIDATE = 9623,
        ID_INSERT = 9624,
    };

    vnStatExpression(wxWindow* parent, StatManager* stats, const wxString& label, const wxString& help, void* owner,
                     ValidateFn validate, int insertFlags);

    wxString getExpression() const;
    // Sends the text-changed notification, which owners use to track changes.
    void setExpression(const wxString& expression);
    void setSection(const wxString& section) { m_section = section; }
    const wxString& getSection() const { return m_section; }
    int getInsertFlags() const { return m_insertFlags; }
    void show(bool visible);
    wxBoxSizer* getTopSizer() { return m_topSizer; }
    bool Enable(bool enable = true) override;

    // Writes text in place of the selection and selects what was written.
    void insertText(const wxString& text);

    wxTextCtrl* getTextCtrl() { return m_text; }
    wxStaticText* getCaption() { return m_caption; }
    wxHyperlinkCtrl* getHelpLink() { return m_help; }
    wxHyperlinkCtrl* getValidateLink() { return m_validate; }
    wxHyperlinkCtrl* getInsertLink() { return m_insert; }

    void hlHelp(wxHyperlinkEvent& event);
    void hlValidate(wxHyperlinkEvent& event);
    void hlInsert(wxHyperlinkEvent& event);

private:
    wxStaticText* m_caption = nullptr;
    wxTextCtrl* m_text = nullptr;
    wxHyperlinkCtrl* m_help = nullptr;
    wxHyperlinkCtrl* m_validate = nullptr;
    wxHyperlinkCtrl* m_insert = nullptr;
    wxBoxSizer* m_topSizer = nullptr;
    StatManager* m_stats = nullptr;
    wxString m_helpText;
    void* m_owner = nullptr;
    ValidateFn m_validateFn = nullptr;
    wxString m_section;
    int m_insertFlags = 0;
};
