#pragma once

#include <memory>

#include <wx/string.h>

#include "Core/Array.h"

// One parsed XML document answering XPath 1.0 queries. Every query starts at the
// document's root element. Values come back as wide strings converted from the
// document's UTF-8 (a value that is not valid UTF-8 is converted with the platform's
// default narrow-text conversion instead).
class XPathExpression
{
public:
    // A holder without a document: every query finds nothing.
    XPathExpression();
    // A holder that has loaded the text; a parse error is ignored (queries find nothing).
    explicit XPathExpression(const wxString& xml);
    ~XPathExpression();

    XPathExpression(const XPathExpression&) = delete;
    XPathExpression& operator=(const XPathExpression&) = delete;

    // Parses the text into a new document that replaces any earlier one. On a parse error
    // sets `error` to "<description> (<row>, <column>)", both counted from 1, and returns
    // false; the failed document then answers every query with nothing.
    bool load(const wxString& xml, wxString& error);

    // The value of every node the expression selects, in the order of the selected set:
    // an attribute's value, a text node's text, an element's tag name. An expression
    // whose result is not a node set (a number, a text, a truth value) or that cannot be
    // compiled selects nothing.
    wxStringArray findValues(const wxString& expression) const;

    // The value of the first selected node (for an element, the value of its first child,
    // so the text of a simple element); empty when nothing is selected.
    wxString findValue(const wxString& expression) const;

    // As findValue, but the UTF-8 text inside the document (valid while this holder lives
    // and loads nothing else), or nullptr when nothing is selected.
    const char* getRawXmlValue(const wxString& expression) const;

private:
    struct Document;
    std::unique_ptr<Document> m_document;
};

// The file's text decoded as UTF-8 and cleaned by processXML; empty (and logged under
// "vnReadXML") when the file cannot be opened or is not valid UTF-8.
wxString vnReadXML(const wxString& path);

// Cleans an XML text before parsing: every decimal character reference "&#n;" becomes its
// character (the search starts over after each replacement, so a reference that a
// replacement produces is replaced too) and every comment is cut out. A reference that is
// not decimal (or not a character) makes the whole result empty, with a line logged under
// "System". A comment that never closes is left in place.
wxString processXML(const wxString& xml);

// Plain text matching of a simple path "//Root/A/B/.../last" (such as
// "//VN4Backup/Database/Name/text()") without a parser: the text must start with "<Root";
// the contents of every <A>...</A> are collected (up to the first empty one), each then
// narrowed to the content of its first <B>...</B>, and so on; the last step is not matched.
// Elements with attributes in their start tag are not recognised.
wxStringArray vnXpathFindValues(const wxString& xml, const wxString& path);
