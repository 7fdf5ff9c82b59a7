#include "Core/XPathExpression.h"

#include <exception>
#include <string>

#include <pugixml.hpp>

#include <wx/ffile.h>
#include <wx/log.h>

#include "Core/Log.h"
#include "Core/StringFunctions.h"

struct XPathExpression::Document
{
    pugi::xml_document doc;
    // The root element: the start of every query (empty after a failed load).
    pugi::xml_node context;
};

namespace
{
wxString fromXml(const char* text)
{
    if (!text || !*text)
        return wxString();
    wxString value = wxString::FromUTF8(text);
    if (value.empty())
        value = wxString(text, wxConvLibc);
    return value;
}

// A node's own value: the tag name of an element (or of a processing instruction), the
// text of any other node.
const char* ownValue(const pugi::xml_node& node)
{
    switch (node.type())
    {
    case pugi::node_element:
    case pugi::node_pi:
    case pugi::node_declaration:
        return node.name();
    default:
        return node.value();
    }
}

// Row and column (from 1) of a byte offset into UTF-8 text; a column counts characters.
void rowAndColumn(const char* text, size_t size, size_t offset, int& row, int& column)
{
    row = 1;
    column = 1;
    if (offset > size)
        offset = size;
    for (size_t i = 0; i < offset; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n' || (c == '\r' && (i + 1 >= size || text[i + 1] != '\n')))
        {
            ++row;
            column = 1;
        }
        else if (c != '\r' && (c & 0xC0) != 0x80)
            ++column;
    }
}

// Evaluates the expression from the context node; anything but a node set (or an
// expression that does not compile) selects nothing.
pugi::xpath_node_set select(const pugi::xml_node& context, const wxString& expression)
{
    if (!context)
        return pugi::xpath_node_set();
    try
    {
        const pugi::xpath_query query(expression.utf8_string().c_str());
        if (query.return_type() != pugi::xpath_type_node_set)
            return pugi::xpath_node_set();
        pugi::xpath_node_set nodes = query.evaluate_node_set(context);
        nodes.sort();
        return nodes;
    }
    catch (const std::exception&)
    {
        return pugi::xpath_node_set();
    }
}

// "&#" references are decimal: digits, optionally after one sign. A number that is no
// character (0, negative, a surrogate, beyond U+10FFFF) cannot be put into the text.
bool decimalCharacter(const wxString& number, wxUniChar& character)
{
    size_t i = 0;
    bool negative = false;
    if (!number.empty() && (number[0] == '+' || number[0] == '-'))
    {
        negative = number[0] == '-';
        i = 1;
    }
    if (i >= number.length())
        return false;
    unsigned long long code = 0;
    for (; i < number.length(); ++i)
    {
        const wxUniChar c = number[i];
        if (c < '0' || c > '9')
            return false;
        code = code * 10 + static_cast<unsigned>(c.GetValue() - '0');
        if (code > 0x10FFFF)
            return false;
    }
    if (negative || code == 0 || (code >= 0xD800 && code <= 0xDFFF))
        return false;
    character = wxUniChar(static_cast<unsigned>(code));
    return true;
}
} // namespace

XPathExpression::XPathExpression() = default;

XPathExpression::XPathExpression(const wxString& xml)
{
    wxString ignored;
    load(xml, ignored);
}

XPathExpression::~XPathExpression() = default;

bool XPathExpression::load(const wxString& xml, wxString& error)
{
    m_document = std::make_unique<Document>();
    const wxScopedCharBuffer utf8 = xml.utf8_str();
    const pugi::xml_parse_result result =
        m_document->doc.load_buffer(utf8.data(), utf8.length(), pugi::parse_default, pugi::encoding_utf8);
    if (!result)
    {
        int row = 0;
        int column = 0;
        rowAndColumn(utf8.data(), utf8.length(), static_cast<size_t>(result.offset), row, column);
        error = wxString::Format("%s (%d, %d)", wxString::FromUTF8(result.description()), row, column);
        return false;
    }
    m_document->context = m_document->doc.document_element();
    return true;
}

wxStringArray XPathExpression::findValues(const wxString& expression) const
{
    wxStringArray values;
    if (!m_document)
        return values;
    const pugi::xpath_node_set nodes = select(m_document->context, expression);
    for (const pugi::xpath_node& node : nodes)
    {
        if (node.attribute())
            values.add(fromXml(node.attribute().value()));
        else
            values.add(fromXml(ownValue(node.node())));
    }
    return values;
}

const char* XPathExpression::getRawXmlValue(const wxString& expression) const
{
    if (!m_document)
        return nullptr;
    const pugi::xpath_node_set nodes = select(m_document->context, expression);
    if (nodes.empty())
        return nullptr;
    const pugi::xpath_node first = nodes.first();
    if (first.attribute())
        return first.attribute().value();
    const pugi::xml_node node = first.node();
    if (const pugi::xml_node child = node.first_child())
        return ownValue(child);
    return ownValue(node);
}

wxString XPathExpression::findValue(const wxString& expression) const
{
    return fromXml(getRawXmlValue(expression));
}

// ---------------------------------------------------------------------------------------

wxString vnReadXML(const wxString& path)
{
    wxFFile file;
    {
        wxLogNull quiet; // the failure is logged below, in the program's own words
        file.Open(path, "rb");
    }
    if (!file.IsOpened())
    {
        logMessage("vnReadXML", "Unable to open: " + path);
        return wxString();
    }
    std::string bytes;
    char buf[65536];
    for (;;)
    {
        const size_t n = file.Read(buf, sizeof buf);
        bytes.append(buf, n);
        if (n < sizeof buf)
            break;
    }
    file.Close();
    const wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    if (text.empty())
        logMessage("vnReadXML", "Invalid Encoding: " + path);
    return processXML(text);
}

wxString processXML(const wxString& xml)
{
    wxString text = xml;
    if (text.empty())
        return text;

    // Character references, each search from the start again.
    while (text.find("&#") != wxString::npos)
    {
        const wxString number = wxGetBetween(text, "&#", ";", 0, 0);
        wxUniChar character;
        if (!decimalCharacter(number, character))
        {
            logMessage("System", wxString::Format("processXml: Encoded char error: %s in %s", number, text));
            return wxString();
        }
        // The reference exactly as it stands in the text, so every round removes at least
        // the occurrence that was found ("&#065;" is not "&#65;").
        text = wxReplace(text, "&#" + number + ";", wxString(character));
    }

    // Comments. Cutting one can join the text around it into a new "<!--", which then
    // starts at most three characters before the cut.
    size_t start = text.find("<!--");
    while (start != wxString::npos)
    {
        const size_t end = text.find("-->", start + 4);
        if (end == wxString::npos)
            break; // never closed: left for the parser to report
        text.erase(start, end + 3 - start);
        start = text.find("<!--", start >= 3 ? start - 3 : 0);
    }
    return text;
}

wxStringArray vnXpathFindValues(const wxString& xml, const wxString& path)
{
    wxStringArray values;
    const wxString root = wxGetBetween(path, "//", "/", 0, 0);
    if (root.empty() || !xml.StartsWith(wxString::Format("<%s", root)))
        return values;
    const wxStringArray steps = vnTokenizeByString(path, "/");
    // The root, at least one element step, and the last step (not matched).
    if (steps.getCount() < 3)
        return values;
    values = vnTokenizeBetween(xml, wxString::Format("<%s>", steps[1]), wxString::Format("</%s>", steps[1]), false);
    for (int step = 2; step < steps.getCount() - 1; ++step)
    {
        const wxString open = wxString::Format("<%s>", steps[step]);
        const wxString close = wxString::Format("</%s>", steps[step]);
        for (wxString& content : values)
            content = wxGetBetween(content, open, close, 0, 0);
    }
    return values;
}
