/*
 * Turns the text of an expression into tokens and computes their value. The constructor registers
 * the built-in functions and operators; parsePredicate() splits the text, gives each word a type
 * and notes the registry position of functions and operators in the token. evaluate() then
 * replaces variables by their values, reduces the innermost parentheses until none are left and
 * applies the operators by their order in m_operators. Errors become something a cell can display
 * unless the caller of the parser asks for exceptions. Evaluation changes members such as
 * m_scratch and m_depth without a lock, so one predicate must not be evaluated by two threads at
 * once.
 */
#include "Database/Expressions/QE_Predicate.h"

#include <cstdint>
#include <cstring>
#include <cwchar>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

#include "Core/Exception.h"
#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Core/StringTokenizer.h"
#include "Database/Expressions/QE_FunctionEquityICM.h"
#include "Database/Expressions/QE_FunctionExternalAPI.h"
#include "Database/Expressions/QE_FunctionsDateText.h"
#include "Database/Expressions/QE_FunctionsFormat.h"
#include "Database/Expressions/QE_FunctionsLookup.h"
#include "Database/Expressions/QE_FunctionsMath.h"
#include "Database/Expressions/QE_FunctionsSessions.h"
#include "Database/Expressions/QE_FunctionsStdDev.h"
#include "Database/Expressions/QE_FunctionsTagCurrency.h"
#include "Database/Expressions/QE_Operators.h"

namespace
{
const char* const errorComponent = "QueryExpression (Error)";

// Guards g_queryName, which is shared by all predicates. Readers copy the hook under the lock and
// call the copy.
std::mutex g_queryNameLock;
QE_Predicate::QueryNameFn g_queryName;

// The program's own exceptions carry their text as a wxString and are asked for it directly; the
// what() of other exceptions is read as UTF-8.
wxString messageOf(const std::exception& e)
{
    if (const Exception* own = dynamic_cast<const Exception*>(&e))
        return own->getMessage();
    return wxString::FromUTF8(e.what());
}

bool isOpen(const QE_Token& t)
{
    return t.type == QE_Token::TYPE_PARENTHESIS && qeTextIs(t.text, "(");
}

bool isClose(const QE_Token& t)
{
    return t.type == QE_Token::TYPE_PARENTHESIS && qeTextIs(t.text, ")");
}

// The comma is typed as an operator by the parser, but no operator is registered for it.
// evaluateCall() consumes it between arguments; anywhere else evaluateOperands() finds no position
// for it and throws.
bool isSeparator(const QE_Token& t)
{
    return t.type == QE_Token::TYPE_OPERATOR && qeTextIs(t.text, ",");
}

// Resets the decimals override when a section is done, also when it throws.
class DecimalsScope
{
public:
    DecimalsScope(int& target, int value)
        : m_target(target)
    {
        m_target = value;
    }
    // Writes -1, meaning no override, rather than the value found on entry.
    ~DecimalsScope() { m_target = -1; }
    DecimalsScope(const DecimalsScope&) = delete;
    DecimalsScope& operator=(const DecimalsScope&) = delete;

private:
    int& m_target;
};

// Exact equality, lengths first: the check of every name a row's tokens use.
bool sameText(const wxString& a, const wxString& b)
{
    return a.length() == b.length() && std::wmemcmp(a.wx_str(), b.wx_str(), a.length()) == 0;
}

bool isOperatorWord(const wxString& text)
{
    static const char* const words[] = {"=", "!=", "<", "<=", ">", ">=", "+", "-",
                                        "*", "/", "mult", "mod", "or", "and", ",", "^"};
    const size_t length = text.length();
    // Four is the length of the longest word in the list and the size of the buffer below, so this
    // test also keeps the copy loop within bounds.
    if (length == 0 || length > 4)
        return false;
    // 7-bit texts are lowered here and compared in place; the rare other text is lowered
    // by the string class as before.
    char lower[4];
    const wxStringCharType* p = text.wx_str();
    for (size_t i = 0; i < length; ++i)
    {
        const wxStringCharType c = p[i];
        if (static_cast<uint32_t>(c) >= 0x80)
        {
            const wxString lowered = text.Lower();
            for (const char* word : words)
            {
                if (lowered == word)
                    return true;
            }
            return false;
        }
        lower[i] = c >= wxS('A') && c <= wxS('Z') ? static_cast<char>(c - wxS('A') + 'a') : static_cast<char>(c);
    }
    for (const char* word : words)
    {
        // The lowered copy has no terminator, so the lengths must match before the bytes are
        // compared.
        if (std::strlen(word) == length && std::memcmp(word, lower, length) == 0)
            return true;
    }
    return false;
}
}

QE_Predicate::QE_Predicate(Query* query)
    : m_query(query)
{
    // Room for the built-in functions below and a query's variables.
    m_names.reserve(128);
    m_variables.reserve(128);
    // The order of registration gives a function its position in m_functions, which parsed tokens
    // remember. Names must be unique: a second function of the same name would be dropped by
    // addFunction().
    addFunction(new QE_FunctionFormatNumber(this));
    addFunction(new QE_FunctionFormatMoney(this));
    addFunction(new QE_FunctionFormatCurrency(this));
    addFunction(new QE_FunctionFormatDate());
    addFunction(new QE_FunctionFormatBool());
    addFunction(new QE_FunctionFormat());
    addFunction(new QE_FunctionIgnoreFormatting());
    addFunction(new QE_FunctionShowWhenTrue());

    addFunction(new QE_FunctionBuildDate());
    addFunction(new QE_FunctionDateDiff());
    addFunction(new QE_FunctionTrim());
    addFunction(new QE_FunctionLength());
    addFunction(new QE_FunctionSubstr());
    addFunction(new QE_FunctionStrpos());
    addFunction(new QE_FunctionReplace());

    addFunction(new QE_OperatorLookupLimitDesc(query));
    addFunction(new QE_OperatorLookupLimitBB(query));
    addFunction(new QE_OperatorLookupLimitCurrency(query));
    addFunction(new QE_OperatorLookupLimitInfo(query));
    addFunction(new QE_FunctionLookupFromId(query));
    addFunction(new QE_FunctionLookupHandRank());
    addFunction(new QE_FunctionLookupHandRankValue());
    addFunction(new QE_FunctionLookupCards());
    addFunction(new QE_FunctionLookupCardsSort());
    addFunction(new QE_FunctionLookupIsBuddy());

    addFunction(new QE_FunctionLookupRealMinutesLimit(query));
    addFunction(new QE_FunctionLookupRealMinutesPlayer(query));
    addFunction(new QE_FunctionLookupRealMinutesMonth(query));
    addFunction(new QE_FunctionLookupRealMinutesDay(query));
    addFunction(new QE_FunctionLookupSessionInfoLimit(query));
    addFunction(new QE_FunctionLookupSessionInfoPlayer(query));
    addFunction(new QE_FunctionLookupSessionInfoMonth(query));
    addFunction(new QE_FunctionLookupSessionInfoDay(query));

    addFunction(new QE_OperatorIf());
    addFunction(new QE_FunctionRgb());
    addFunction(new QE_FunctionRgbLookup());
    addFunction(new QE_FunctionMin());
    addFunction(new QE_FunctionMax());
    addFunction(new QE_FunctionSqrt());

    addFunction(new QE_FunctionStdDevBB100(query));
    addFunction(new QE_FunctionStdDevBBHr(query));
    addFunction(new QE_FunctionStdDevDlr100(query));
    addFunction(new QE_FunctionStdDevDlrHr(query));

    addFunction(new QE_FunctionTagImageList(query));
    addFunction(new QE_FunctionCurrency());
    addFunction(new QE_OperatorGlobalCurrency());
    addFunction(new QE_OperatorInvalidValue());

    addFunction(new QE_FunctionEquityICM(query, false));
    addFunction(new QE_FunctionEquityICMPct(query));

    addFunction(new QE_FunctionExternalAPI());

    // The order of these lines is the precedence: evaluateOperands() applies the operator with the
    // highest position first. So "1 + 2 * 3" is 7, as "*" stands after "+". It also means that
    // "or" binds tighter than "and", "-" tighter than "+" and "/" tighter than "*": "12 * 6 / 4"
    // computes 6 / 4 first. Moving a line changes the value of existing expressions.
    m_operators.add(new QE_OperatorAnd());
    m_operators.add(new QE_OperatorOr());
    m_operators.add(new QE_OperatorEqual());
    m_operators.add(new QE_OperatorNotEqual());
    m_operators.add(new QE_OperatorGreaterThan());
    m_operators.add(new QE_OperatorGreaterThanEqual());
    m_operators.add(new QE_OperatorLessThan());
    m_operators.add(new QE_OperatorLessThanEqual());
    m_operators.add(new QE_OperatorAdd());
    m_operators.add(new QE_OperatorSub());
    m_operators.add(new QE_OperatorMult());
    m_operators.add(new QE_OperatorDiv());
    m_operators.add(new QE_OperatorPow());
    m_operators.add(new QE_OperatorMod());
}

// ---- Registry -------------------------------------------------------------------------

void QE_Predicate::addFunction(const SmartPointer<QE_Function>& function)
{
    // A null function is ignored, and so is one whose name is taken: the first registration stays.
    // The position stored is the current count, which is the index the function gets when it is
    // added below.
    if (function.isNull() || !m_names.try_emplace(function->getName(), m_functions.getCount()).second)
        return;
    m_functions.add(function);
    // Kept parallel to m_functions, with null for a function that is not a variable. Evaluation
    // can then tell variables apart by index, without a cast per token.
    m_variables.push_back(dynamic_cast<QE_FunctionVariable*>(function.get()));
}

void QE_Predicate::removeFunction(const wxString& name)
{
    // Only the exact spelling is removed, unlike findPosition(), which also accepts a name in
    // another case.
    auto found = m_names.find(name);
    if (found == m_names.end())
        return;
    const int position = found->second;
    m_names.erase(found);
    m_functions.removeAt(position);
    m_variables.erase(m_variables.begin() + position);
    // Every function behind the removed one has moved down by one, so its stored position must
    // follow: after removing 5, the function at 6 is found at 5. Tokens parsed earlier still hold
    // the old number, which is why functionPosition() checks the name.
    for (auto& entry : m_names)
    {
        if (entry.second > position)
            --entry.second;
    }
}

Array<wxString> QE_Predicate::getFunctions() const
{
    Array<wxString> names;
    for (const SmartPointer<QE_Function>& function : m_functions)
        names.add(function->getName());
    return names;
}

QE_Function* QE_Predicate::getFunction(const wxString& name) const
{
    return findFunction(name);
}

// The pointer stays owned by m_functions, and the result is null for an unknown name.
QE_Function* QE_Predicate::findFunction(const wxString& name) const
{
    const int position = findPosition(name);
    return position < 0 ? nullptr : m_functions[position].get();
}

int QE_Predicate::findPosition(const wxString& name) const
{
    auto found = m_names.find(name);
    if (found != m_names.end())
        return found->second;
    // The scan runs only when the exact spelling is missing, so of two names that differ only in
    // case, the exact one wins. Comparing lengths first spares most of the slower comparisons.
    for (const auto& entry : m_names)
    {
        if (entry.first.length() == name.length() && entry.first.CmpNoCase(name) == 0)
            return entry.second;
    }
    return -1;
}

// The throwing form of functionPosition(), for places that go on to index m_functions with the
// result.
int QE_Predicate::requirePosition(const QE_Token& token) const
{
    const int position = functionPosition(token);
    if (position < 0)
        throw Exception("Expression: Invalid function specified: '" + token.text + "'");
    return position;
}

wxString QE_Predicate::getQueryName() const
{
    if (!m_query)
        return "(null)";
    // The hook is copied under the lock and called after it is released. A hook that itself called
    // setQueryNameHook() would otherwise block on a mutex its own thread already holds.
    QueryNameFn name;
    {
        std::lock_guard<std::mutex> lock(g_queryNameLock);
        name = g_queryName;
    }
    return name ? name(m_query) : wxString("(query)");
}

QE_Predicate::QueryNameFn QE_Predicate::setQueryNameHook(QueryNameFn fn)
{
    std::lock_guard<std::mutex> lock(g_queryNameLock);
    // Returns the hook that was set before, so a caller can put it back later.
    return std::exchange(g_queryName, std::move(fn));
}

// ---- Parser ---------------------------------------------------------------------------

namespace
{
// The splitting the parser uses, made once: quoted texts and bracketed runs stay whole,
// and a parenthesised run comes out as one token between its parentheses. tokenize()
// only reads the tokenizer, so every predicate on every thread shares it.
struct ExpressionSplitter
{
    StringTokenizer tokenizer;
    // The slash is not in this list, so a division needs blanks around it: "6 / 3" splits, while
    // "6/3" stays one text.
    wxString delimiters{wxS(" (),+=-*!<>^")};
    static constexpr int64_t flags = StringTokenizer::TOKENIZE_RETURN_DELIMITERS | StringTokenizer::TOKENIZE_TRIM |
                                     StringTokenizer::TOKENIZE_SKIP_BLANK;

    ExpressionSplitter()
    {
        tokenizer.addContainer(wxS("\""), wxS("\""), StringTokenizer::CONTAINER_QUOTE);
        tokenizer.addContainer(wxS("'"), wxS("'"), StringTokenizer::CONTAINER_QUOTE);
        tokenizer.addContainer(wxS("["), wxS("]"), StringTokenizer::CONTAINER_BRACKET);
        tokenizer.addContainer(wxS("("), wxS(")"), StringTokenizer::CONTAINER_BRACKET);
    }

    // Must name the same characters as the delimiters member. A character missing here would make
    // maySplit() keep a text whole that the tokenizer would have split.
    static bool isDelimiter(wxStringCharType c)
    {
        switch (c)
        {
        case wxS(' '):
        case wxS('('):
        case wxS(')'):
        case wxS(','):
        case wxS('+'):
        case wxS('='):
        case wxS('-'):
        case wxS('*'):
        case wxS('!'):
        case wxS('<'):
        case wxS('>'):
        case wxS('^'):
            return true;
        default:
            return false;
        }
    }

    // A text without any delimiter character splits into at most itself.
    static bool maySplit(const wxString& text)
    {
        const wxStringCharType* p = text.wx_str();
        const size_t length = text.length();
        // A single character has nothing to split off. This also ends the recursion of open() for
        // a lone parenthesis or operator.
        if (length < 2)
            return false;
        for (size_t i = 0; i < length; ++i)
        {
            if (isDelimiter(p[i]))
                return true;
        }
        return false;
    }

    // Appends the text, or, when it splits, its first part and every later part opened in
    // turn: one level of parentheses per step, the order of the parts kept. (The first
    // part of a split ends at the first delimiter outside containers, so it never splits
    // again.)
    void open(wxString&& text, std::vector<wxString>& out) const
    {
        if (!maySplit(text))
        {
            out.push_back(std::move(text));
            return;
        }
        Array<wxString> parts = tokenizer.tokenize(text, delimiters, flags);
        const int count = parts.getCount();
        // The text contains a delimiter but the tokenizer kept it whole, as with 'a, b' in quotes.
        // It is stored as it is; opening it again would recurse without end.
        if (count <= 1)
        {
            out.push_back(std::move(text));
            return;
        }
        out.push_back(std::move(parts[0]));
        for (int i = 1; i < count; ++i)
            open(std::move(parts[i]), out);
    }

    std::vector<wxString> split(const wxString& expression) const
    {
        std::vector<wxString> out;
        Array<wxString> parts = tokenizer.tokenize(expression, delimiters, flags);
        const int count = parts.getCount();
        // Only a guess at the final size that saves reallocations; opening nested groups may yield
        // more.
        out.reserve(static_cast<size_t>(count) * 2);
        for (int i = 0; i < count; ++i)
            open(std::move(parts[i]), out);
        return out;
    }
};

const ExpressionSplitter& expressionSplitter()
{
    // A local static is built on first use, and the language guarantees that this happens once
    // even when several threads arrive together.
    static const ExpressionSplitter splitter;
    return splitter;
}

inline bool isChar(const wxString& text, wxStringCharType c)
{
    return text.length() == 1 && text.wx_str()[0] == c;
}

// Whether Strip(both) would leave the text as it is: both ends are visible 7-bit
// characters (the only case that needs no copy; anything else goes through Strip).
inline bool hasVisibleEnds(const wxString& text)
{
    const size_t length = text.length();
    // An empty text answers false, so the caller sends it through Strip and then drops it.
    if (length == 0)
        return false;
    const wxStringCharType first = text.wx_str()[0];
    const wxStringCharType last = text.wx_str()[length - 1];
    return first > 0x20 && first < 0x7f && last > 0x20 && last < 0x7f;
}
}

Array<QE_Token> QE_Predicate::parsePredicate(const wxString& expression, bool throwErrors)
{
    try
    {
        // A container's contents come out whole; each is opened again, one level of
        // parentheses at a time, until only single tokens are left, while quoted texts and
        // bracketed runs stay whole.
        std::vector<wxString> texts = expressionSplitter().split(expression);

        // Blanks are still tokens here, so only a "-" written against its number joins it.
        // A joined number is not looked at again, neither as a minus nor as a number.
        std::vector<wxString> words;
        words.reserve(texts.size());
        for (size_t i = 0; i < texts.size(); ++i)
        {
            wxString& t = texts[i];
            // In "-3" the number follows the minus directly and both become one word. In "5 - 3"
            // the next text is the blank, so the minus stays an operator.
            if (i + 1 < texts.size() && isChar(t, wxS('-')) && qeReadsAsNumber(texts[i + 1]))
            {
                t += texts[i + 1];
                ++i;
            }
            if (!hasVisibleEnds(t))
            {
                t = t.Strip(wxString::both);
                // Blanks end here: they strip to nothing and are dropped. This must not happen
                // before the minus has been looked at, since the blank behind it is what keeps it
                // an operator.
                if (t.empty())
                    continue;
            }
            words.push_back(std::move(t));
        }

        // "!", "<" or ">" followed by "=" is one operator; what the join made is not
        // looked at again.
        size_t kept = 0;
        // Compacts the list in place. The write index kept never passes the read index i, so no
        // unread word is overwritten: a, >, =, b becomes a, >=, b. Blanks are already gone, so ">
        // =" is joined as well.
        for (size_t i = 0; i < words.size(); ++i)
        {
            const size_t at = i;
            wxString& w = words[at];
            if (i + 1 < words.size() && w.length() == 1 &&
                (w.wx_str()[0] == wxS('!') || w.wx_str()[0] == wxS('<') || w.wx_str()[0] == wxS('>')) &&
                isChar(words[i + 1], wxS('=')))
            {
                w += wxS('=');
                ++i;
            }
            // Skips moving a word onto itself, which could leave it empty.
            if (kept != at)
                words[kept] = std::move(w);
            ++kept;
        }
        words.resize(kept);

        Array<QE_Token> result;
        const int count = static_cast<int>(words.size());
        if (count > 0)
            result.allocate(count, count);
        int depth = 0;
        for (int i = 0; i < count; ++i)
        {
            wxString& word = words[static_cast<size_t>(i)];
            QE_Token& token = result[i];
            // The order of these tests settles what a word means. Operator words come first, so a
            // function named like one cannot be reached; then exact function names, ahead of
            // numbers, true/false and quoted texts. A name in another case is tried last, when
            // nothing else fits.
            if (isOperatorWord(word))
            {
                token.type = QE_Token::TYPE_OPERATOR;
                // A comma gets -1 here, as no operator carries that name.
                token.m_slot = operatorPosition(word);
                token.text = std::move(word);
                continue;
            }
            if (isChar(word, wxS('(')) || isChar(word, wxS(')')))
            {
                token.type = QE_Token::TYPE_PARENTHESIS;
                // Only the final balance is checked, so ")(" passes the parser. evaluateHeld()
                // refuses it when it meets a closing parenthesis with no open one before it.
                depth += word.wx_str()[0] == wxS('(') ? 1 : -1;
                token.text = std::move(word);
                continue;
            }
            auto named = m_names.find(word);
            if (named != m_names.end())
            {
                token.type = QE_Token::TYPE_FUNCTION;
                token.m_slot = named->second;
                token.text = std::move(word);
                continue;
            }
            if (qeReadsAsNumber(word))
            {
                // Digits alone make an integer and any other number a double: 12 is an integer,
                // 2.5 a double. The type matters later, because operators choose their arithmetic
                // by it.
                token.type = word.IsNumber() ? QE_Token::TYPE_INT : QE_Token::TYPE_DOUBLE;
                token.text = std::move(word);
                token.keepNumber();
                continue;
            }
            if (qeTextIs(word, "true") || qeTextIs(word, "false"))
            {
                token.type = QE_Token::TYPE_BOOL;
                token.text = std::move(word);
                continue;
            }
            const size_t length = word.length();
            if (length >= 2)
            {
                const wxStringCharType first = word.wx_str()[0];
                // Both ends must be the same kind of quote, and the length test above keeps a lone
                // quote from being its own partner. The quotes are dropped, so 'abc' becomes the
                // three characters abc.
                if ((first == wxS('"') || first == wxS('\'')) && word.wx_str()[length - 1] == first)
                {
                    token.type = QE_Token::TYPE_STRING;
                    token.text.assign(word.wx_str() + 1, length - 2);
                    continue;
                }
            }
            // The last chance is a function name in different case. The token keeps the spelling
            // of the expression, not that of the registry.
            const int position = findPosition(word);
            if (position < 0)
                throw Exception("Unknown token encountered: " + word);
            token.type = QE_Token::TYPE_FUNCTION;
            token.m_slot = position;
            token.text = std::move(word);
        }
        if (depth != 0)
            throw Exception("Mismatched parenthesis in expression");
        return result;
    }
    catch (const std::exception& e)
    {
        // With throwErrors the caller gets the original exception. Otherwise the error is logged
        // and returned as an expression that evaluates to its own message.
        if (throwErrors)
            throw;
        const wxString message = messageOf(e);
        logMessage(errorComponent, "Query: " + getQueryName() + " Error during parsing: " + message);
        // These are the tokens that parsing format('{CLR:990000}Error: <message>') gives,
        // built directly: a message holding a quote would end that literal early and fail
        // to parse in turn, and a cell should show the whole message.
        Array<QE_Token> display;
        display.add(QE_Token("format", QE_Token::TYPE_FUNCTION));
        display.add(QE_Token("(", QE_Token::TYPE_PARENTHESIS));
        display.add(QE_Token("{CLR:990000}Error: " + message, QE_Token::TYPE_STRING));
        display.add(QE_Token(")", QE_Token::TYPE_PARENTHESIS));
        return display;
    }
}

// ---- Evaluator ------------------------------------------------------------------------

// Evaluation works on pointers to tokens: to the caller's tokens, to variables' values
// and to results kept here. A row then copies no token text it does not change, and the
// lists and argument arrays of one evaluation are reused by the next.
struct QE_Predicate::Scratch
{
    // Results made during the evaluation; a deque keeps their addresses while it grows,
    // and its elements (with their text buffers) are reused from one evaluation to the next.
    std::deque<QE_Token> results;
    // How many results the current evaluation has taken. Elements from this index on are leftovers
    // that keep() overwrites.
    size_t used = 0;
    // The whole expression, shrinking as groups are replaced by their values.
    std::vector<TokenRef> work;
    // The operands and operators of the one section being reduced. It has to be separate from
    // parts, because evaluateCall() is still filling parts when it calls evaluateOperands().
    std::vector<TokenRef> run;
    std::vector<int> positions;
    std::vector<TokenRef> parts;
    // The two operands of an operator, and the arguments of a call by their number.
    Array<QE_Token> operands;
    // The array at index n has room for exactly n arguments, so a call with three arguments reuses
    // the one at index 3.
    std::vector<Array<QE_Token>> calls;

    Scratch()
    {
        operands.allocate(2, 2);
    }

    // Stores a result and returns its address. The address is good until the next evaluation on
    // this scratch sets used back to 0 and overwrites the element.
    TokenRef keep(QE_Token&& token)
    {
        if (used < results.size())
            results[used] = std::move(token);
        else
            results.push_back(std::move(token));
        return &results[used++];
    }

    Array<QE_Token>& callArguments(size_t count)
    {
        // Creates the missing sizes in order, so index and size stay equal: a first call with 2
        // arguments makes the arrays for 0, 1 and 2.
        while (calls.size() <= count)
        {
            Array<QE_Token> a;
            const int n = static_cast<int>(calls.size());
            if (n > 0)
                a.allocate(n, n);
            calls.push_back(a);
        }
        return calls[count];
    }
};

namespace
{
// Marks the scratch of the outermost evaluation as in use.
class DepthScope
{
public:
    explicit DepthScope(int& depth)
        : m_depth(depth)
    {
        // A count rather than a flag, so that the end of a nested evaluation does not mark the
        // outer one as finished.
        ++m_depth;
    }
    ~DepthScope() { --m_depth; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

private:
    int& m_depth;
};
}

QE_Token QE_Predicate::evaluate(const Array<QE_Token>& tokens, int decimals)
{
    QE_Token result = evaluateHeld(tokens, decimals);
    // Only the final value is settled. Inside the evaluation reals stay numbers, which spares
    // printing and reading back each intermediate result.
    result.settle();
    return result;
}

QE_Token QE_Predicate::evaluateHeld(const Array<QE_Token>& tokens, int decimals)
{
    m_decimalsOverride = -1;
    std::unique_ptr<Scratch> own;
    // A function being executed may evaluate on this same predicate. The outer evaluation still
    // holds pointers into m_scratch, which the nested one would overwrite, so it works on a
    // scratch of its own. The depth must be read before DepthScope raises it.
    if (m_depth > 0)
        own = std::make_unique<Scratch>();
    else if (!m_scratch)
        m_scratch = std::make_unique<Scratch>();
    Scratch& scratch = own ? *own : *m_scratch;
    DepthScope depth(m_depth);
    scratch.used = 0;
    try
    {
        std::vector<TokenRef>& work = scratch.work;
        const int count = tokens.getCount();
        work.resize(static_cast<size_t>(count));

        // Variables and other functions without arguments become their values before any
        // grouping, so "x()" of a variable leaves the empty group "()" behind.
        for (int i = 0; i < count; ++i)
        {
            const QE_Token& token = tokens[i];
            // Only the address is taken, so the caller's tokens must stay unchanged until the
            // evaluation returns.
            work[static_cast<size_t>(i)] = &token;
            if (token.type != QE_Token::TYPE_FUNCTION)
                continue;
            // An unknown function name throws here, even when it stands in an argument whose value
            // would not matter.
            const int position = requirePosition(token);
            // The variable's value is used in place, without a copy, for the rest of this
            // evaluation.
            if (QE_FunctionVariable* variable = m_variables[static_cast<size_t>(position)])
                work[static_cast<size_t>(i)] = &variable->getValue();
            else if (m_functions[position]->getArgumentCount() == 0)
                work[static_cast<size_t>(i)] = scratch.keep(m_functions[position]->execute(Array<QE_Token>()));
        }

        for (;;)
        {
            int open = -1;
            int close = -1;
            // Stops at the first closing parenthesis with the last opening one before it, which
            // bounds a group with no other inside. In "2 * (1 + (3 - 1))" the first pass reduces
            // (3 - 1) to 2, the second (1 + 2) to 3, and the third finds no parentheses and ends
            // the loop.
            for (int i = 0; i < static_cast<int>(work.size()); ++i)
            {
                if (isOpen(*work[static_cast<size_t>(i)]))
                    open = i;
                else if (isClose(*work[static_cast<size_t>(i)]))
                {
                    close = i;
                    break;
                }
            }
            if (close < 0)
            {
                if (open >= 0)
                    throw Exception("Expression: Invalid expression given");
                break;
            }
            if (open < 0)
                throw Exception("Expression: Invalid expression given");

            TokenRef value;
            int start = open;
            // A function token right before the group makes it a call, and the name is then
            // replaced together with its parentheses. Variables are already values at this point
            // and do not count as functions.
            if (open > 0 && work[static_cast<size_t>(open) - 1]->type == QE_Token::TYPE_FUNCTION)
            {
                start = open - 1;
                // The caller's decimals are in force only while this call runs, and are withdrawn
                // even when it throws.
                DecimalsScope scope(m_decimalsOverride, decimals);
                value = evaluateCall(scratch, work.data(), start, close);
            }
            else
            {
                const int inside = close - open - 1;
                // Parentheses with nothing inside are allowed only behind a function that takes
                // arguments; on their own they have no value.
                if (inside == 0)
                    throw Exception("Expression: Invalid operation specified in expression");
                // A single token such as (5) needs no computing, so its pointer is passed on as it
                // is.
                if (inside == 1)
                    value = work[static_cast<size_t>(open) + 1];
                else
                {
                    DecimalsScope scope(m_decimalsOverride, decimals);
                    value = evaluateOperands(scratch, work.data(), open + 1, close - 1);
                }
            }
            // The value takes the place of the first token of the group and the rest is erased.
            // With start 2 and close 6, entries 3 to 6 disappear. Every pass removes at least the
            // closing parenthesis, so the loop ends.
            work[static_cast<size_t>(start)] = value;
            work.erase(work.begin() + start + 1, work.begin() + close + 1);
        }

        const int left = static_cast<int>(work.size());
        // An expression without tokens is an empty string, not an error.
        if (left == 0)
            return QE_Token(wxString(), QE_Token::TYPE_STRING);
        if (left == 1 && work[0]->type != QE_Token::TYPE_FUNCTION)
            return *work[0];
        DecimalsScope scope(m_decimalsOverride, decimals);
        // A single function token left here is called without arguments. A longer run that ends in
        // a function also goes to evaluateCall(), which throws because no parentheses are left for
        // it.
        return *evaluateRun(scratch, work.data(), 0, left - 1, work[static_cast<size_t>(left) - 1]->type == QE_Token::TYPE_FUNCTION);
    }
    catch (const std::exception& e)
    {
        m_decimalsOverride = -1;
        const wxString message = messageOf(e);
        logMessage(errorComponent, "Query: " + getQueryName() + " Exception: " + message);
        // The caller receives the failure as a token of its own type, with the message as text, so
        // one bad expression does not stop the rows around it.
        return QE_Token("{CLR:990000}Error: " + message, QE_Token::TYPE_ERROR);
    }
}

QE_Token QE_Predicate::evaluateSection(const Array<QE_Token>& tokens, int first, int last, bool isFunction)
{
    // A scratch of its own lets this run while evaluateHeld() is busy on the same predicate.
    // Unlike there, exceptions are not caught and reach the caller.
    Scratch scratch;
    std::vector<TokenRef> refs;
    refs.reserve(static_cast<size_t>(tokens.getCount()));
    for (const QE_Token& token : tokens)
        refs.push_back(&token);
    // The value is copied out, because the pointer may lead into the local scratch. Both first and
    // last are inclusive positions in tokens.
    QE_Token result = *evaluateRun(scratch, refs.data(), first, last, isFunction);
    result.settle();
    return result;
}

QE_Predicate::TokenRef QE_Predicate::evaluateRun(Scratch& scratch, const TokenRef* tokens, int first, int last,
                                                 bool isFunction)
{
    return isFunction ? evaluateCall(scratch, tokens, first, last) : evaluateOperands(scratch, tokens, first, last);
}

QE_Predicate::TokenRef QE_Predicate::callWithoutArguments(Scratch& scratch, const QE_Token& functionToken)
{
    const int position = requirePosition(functionToken);
    if (QE_FunctionVariable* variable = m_variables[static_cast<size_t>(position)])
        return &variable->getValue();
    QE_Function* function = m_functions[position].get();
    // Serves function names written without parentheses. Those with a count of 0 or -1 (any
    // number) can run; one that needs three arguments throws with "Expecting 3, Received 0".
    if (function->getArgumentCount() != -1 && function->getArgumentCount() != 0)
        throw Exception("Expression: Invalid number of arguments passed to function '" + functionToken.text +
                        wxString::Format("' (Expecting %d, Received %d)", function->getArgumentCount(), 0));
    return scratch.keep(function->execute(Array<QE_Token>()));
}

QE_Predicate::TokenRef QE_Predicate::evaluateCall(Scratch& scratch, const TokenRef* tokens, int first, int last)
{
    std::vector<TokenRef>& parts = scratch.parts;
    parts.clear();
    if (last > first)
    {
        // A call is the name at first, an opening parenthesis right behind it and a closing one at
        // last. With first equal to last it is the bare name, and parts stays empty.
        if (last - first < 2 || !isOpen(*tokens[first + 1]) || !isClose(*tokens[last]))
            throw Exception("Invalid parameters to function given to QE_Predicate::evaluateSection");
        int partStart = first + 2;
        // The loop includes the closing parenthesis so that it ends the final argument. In "max(1,
        // 2 + 3)" the comma ends the part 1 and the parenthesis ends the part 2 + 3, which is
        // reduced to 5. An empty part adds no argument, so the count check below sees one less.
        for (int i = first + 2; i <= last; ++i)
        {
            if (i < last && !isSeparator(*tokens[i]))
                continue;
            const int partLength = i - partStart;
            if (partLength == 1)
                parts.push_back(tokens[partStart]);
            else if (partLength >= 2)
                parts.push_back(evaluateOperands(scratch, tokens, partStart, i - 1));
            partStart = i + 1;
        }
    }

    const wxString& name = tokens[first]->text;
    QE_Function* function = m_functions[requirePosition(*tokens[first])].get();
    const int expected = function->getArgumentCount();
    const int received = static_cast<int>(parts.size());
    // An expected count of -1 accepts any number of arguments.
    if (expected != -1 && expected != received)
        throw Exception("Expression: Invalid number of arguments passed to function '" + name +
                        wxString::Format("' (Expecting %d, Received %d)", expected, received));
    for (TokenRef& part : parts)
    {
        // An argument may be a bare function name. It is replaced by its value here, since the
        // called function should receive values only.
        if (part->type == QE_Token::TYPE_FUNCTION)
            part = callWithoutArguments(scratch, *part);
    }
    Array<QE_Token>& arguments = scratch.callArguments(parts.size());
    for (int i = 0; i < received; ++i)
    {
        arguments[i] = *parts[static_cast<size_t>(i)];
        // A copy is settled, so the function finds the text of a real in its argument while the
        // value held by the evaluation stays as it was.
        arguments[i].settle();
    }
    // All arguments have been computed before this point, whichever function is called, so the
    // unused branch of a conditional is evaluated too.
    return scratch.keep(function->execute(arguments));
}

int QE_Predicate::functionPosition(const QE_Token& token) const
{
    // Names are unique, so the parser's position still holding the exact name is the
    // one the lookup by name would find.
    const int slot = token.m_slot;
    // The range test comes first because removeFunction() may have shortened the list since the
    // token was parsed.
    if (slot >= 0 && slot < m_functions.getCount() && sameText(m_functions[slot]->getName(), token.text))
        return slot;
    return findPosition(token.text);
}

int QE_Predicate::operatorPosition(const wxString& text) const
{
    const int count = m_operators.getCount();
    for (int i = 0; i < count; ++i)
    {
        if (m_operators[i]->getName() == text)
            return i;
    }
    // The second pass accepts other spellings such as AND for "and". The parser lets them through
    // because isOperatorWord() ignores case.
    for (int i = 0; i < count; ++i)
    {
        const wxString& name = m_operators[i]->getName();
        if (name.length() == text.length() && name.CmpNoCase(text) == 0)
            return i;
    }
    return -1;
}

QE_Predicate::TokenRef QE_Predicate::evaluateOperands(Scratch& scratch, const TokenRef* tokens, int first, int last)
{
    // Operands and operators alternate, starting and ending with an operand, so a valid section
    // has an odd length: 3 for "a + b", 5 for "a + b * c". An empty section has length 0 and is
    // refused here as well.
    if ((last - first + 1) % 2 == 0)
        throw Exception("Expression: Invalid operation specified in expression");

    std::vector<TokenRef>& run = scratch.run;
    // Copies the pointers, so the reductions below leave the caller's list alone.
    run.assign(tokens + first, tokens + last + 1);
    // The precedence of each operator slot, found once: reductions only remove slots.
    std::vector<int>& positions = scratch.positions;
    positions.clear();
    for (size_t i = 1; i < run.size(); i += 2)
    {
        if (run[i]->type != QE_Token::TYPE_OPERATOR)
            throw Exception("Expression: Invalid operator '" + run[i]->text + "'");
        const int slot = run[i]->m_slot;
        // The position noted by the parser is used when it still names this operator; otherwise
        // the name is looked up. The position serves both as index into m_operators and as
        // precedence.
        positions.push_back(slot >= 0 && slot < m_operators.getCount() && sameText(m_operators[slot]->getName(), run[i]->text)
                                ? slot
                                : operatorPosition(run[i]->text));
    }

    for (;;)
    {
        if (run.size() == 1)
            return run[0];
        int chosen = -1;
        int best = -1;
        for (size_t k = 0; k < positions.size(); ++k)
        {
            // Strictly greater keeps the leftmost of equal operators, so "10 - 3 - 2" is (10 - 3)
            // - 2 = 5. Starting from -1 means that an operator without a position is never chosen.
            if (positions[k] > best)
            {
                best = positions[k];
                chosen = static_cast<int>(k);
            }
        }
        // Only operators without a position are left, such as a comma outside a call.
        if (chosen < 0)
            throw Exception("Expression: Invalid operation specified in expression");

        // Operator k stands at index 2k + 1 of the run, with its operands on either side.
        const size_t at = static_cast<size_t>(chosen) * 2 + 1;
        TokenRef left = run[at - 1];
        if (left->type == QE_Token::TYPE_FUNCTION)
            left = callWithoutArguments(scratch, *left);
        TokenRef right = run[at + 1];
        if (right->type == QE_Token::TYPE_FUNCTION)
            right = callWithoutArguments(scratch, *right);
        // Checked before the operator runs, on values and not on function tokens, whose type would
        // say nothing about the operand.
        if (!left->isCompatibleWith(right->type))
            throw Exception("Expression: Parameters on the left and right side of an operation must be compatible");
        // Copies go into the two reused elements, so an operator cannot change a variable's value
        // or a token of the caller.
        scratch.operands[0] = *left;
        scratch.operands[1] = *right;
        const TokenRef value = scratch.keep(m_operators[best]->execute(scratch.operands));
        if (run.size() == 3)
            return value;
        // The result replaces the left operand, and the operator and right operand are erased. For
        // "1 + 2 * 3" the positions are 8 and 10: the second is chosen, the run becomes 1 + 6 and
        // the positions become 8, so the next pass gives 7. Run and positions must shrink together
        // or the index rule above breaks.
        run[at - 1] = value;
        run.erase(run.begin() + static_cast<std::ptrdiff_t>(at), run.begin() + static_cast<std::ptrdiff_t>(at) + 2);
        positions.erase(positions.begin() + chosen);
    }
}

QE_Predicate::~QE_Predicate()
{
    // The name index goes before the functions it points to. m_variables holds unowned pointers to
    // some of them, so it must not be read after the release.
    m_names.clear();
    m_functions.release();
    m_operators.release();
}
