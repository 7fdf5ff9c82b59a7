#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include <wx/string.h>

#include "Core/Array.h"
#include "Core/SmartPointer.h"
#include "Database/Expressions/QE_Token.h"

class Query;

// The expression engine of one owner: the registry of functions and operators, the parser
// that turns an expression text into tokens and the evaluator that runs those tokens once
// per row.
//
// Parsing only lexes and classifies; the tokens stay in source order (infix) and the
// evaluator groups them: innermost parentheses first, then by operator precedence, which
// is the position in the operator list. That list is, loosest first: and, or, the
// comparisons = != > >= < <=, then + - * / ^ mod. So "or" binds tighter than "and", "-"
// tighter than "+" and "mod" (a bitwise and) tightest of all: users' definitions were
// written against exactly this order.
//
// Evaluation never throws: every failure becomes a TYPE_ERROR token whose text is
// "{CLR:990000}Error: " and the message, logged under "QueryExpression (Error)".
//
// Threading: a predicate has no lock and holds the decimals override of the evaluation in
// progress, so one predicate evaluates on one thread at a time (its query's lock).
// Separate predicates are independent. Parsed token arrays belong to the caller and stay
// valid while the functions that they name stay registered.
class QE_Predicate
{
public:
    // The owning query, or null (validation and the function list of the editor). The
    // query is not owned.
    explicit QE_Predicate(Query* query);
    ~QE_Predicate();
    QE_Predicate(const QE_Predicate&) = delete;
    QE_Predicate& operator=(const QE_Predicate&) = delete;

    // Registers the function under its exact name; a name already taken keeps its function.
    void addFunction(const SmartPointer<QE_Function>& function);
    // Unregisters the function of that exact name; every other name keeps its function.
    void removeFunction(const wxString& name);
    // The names of all registered functions in registration order (no operators).
    Array<wxString> getFunctions() const;
    // The exact name first, else a name equal when case is ignored; null when none.
    QE_Function* getFunction(const wxString& name) const;

    // The expression as tokens. With throwErrors, a syntax error propagates as Exception;
    // without, it is logged and the result is the tokens of an expression that shows the
    // error ("format('{CLR:990000}Error: ...')").
    Array<QE_Token> parsePredicate(const wxString& expression, bool throwErrors);

    // Runs tokens made by parsePredicate (they are not changed). `decimals` overrides the
    // decimals of the number formatters for this evaluation; -1 for none.
    QE_Token evaluate(const Array<QE_Token>& tokens, int decimals);
    // The same evaluation, but a real result may come back held (QE_Token::heldReal): for
    // an owner that reads it as a number or through trimValuePrecision only.
    QE_Token evaluateHeld(const Array<QE_Token>& tokens, int decimals);

    // One run of tokens, first to last inclusive: a call (`isFunction`: name, "(",
    // arguments, ")"), or operands joined by operators. Throws on errors; evaluate is its
    // caller.
    QE_Token evaluateSection(const Array<QE_Token>& tokens, int first, int last, bool isFunction);

    // The decimals of the evaluation in progress, -1 when none.
    int getDecimalsOverride() const { return m_decimalsOverride; }

    Query* getQuery() const { return m_query; }

    // The owner's name as the error log lines show it; "(null)" without an owner.
    wxString getQueryName() const;

    // How a query's name is read. The query model installs it when it starts; until then
    // a predicate with an owner logs "(query)".
    using QueryNameFn = std::function<wxString(const Query*)>;
    static QueryNameFn setQueryNameHook(QueryNameFn fn);

private:
    // The working memory of one evaluation (see QE_Predicate.cpp).
    struct Scratch;
    using TokenRef = const QE_Token*;

    QE_Function* findFunction(const wxString& name) const;
    int findPosition(const wxString& name) const;
    int functionPosition(const QE_Token& token) const;
    // The position of the function the token names; throws when none is registered.
    int requirePosition(const QE_Token& token) const;
    TokenRef callWithoutArguments(Scratch& scratch, const QE_Token& functionToken);
    TokenRef evaluateCall(Scratch& scratch, const TokenRef* tokens, int first, int last);
    TokenRef evaluateOperands(Scratch& scratch, const TokenRef* tokens, int first, int last);
    TokenRef evaluateRun(Scratch& scratch, const TokenRef* tokens, int first, int last, bool isFunction);
    int operatorPosition(const wxString& text) const;

    Array<SmartPointer<QE_Function>> m_operators;
    Array<SmartPointer<QE_Function>> m_functions;
    // Per registered function: the variable it is, or null. A variable's value is read in
    // place instead of being copied out by execute.
    std::vector<QE_FunctionVariable*> m_variables;
    std::unordered_map<wxString, int> m_names;
    int m_decimalsOverride = -1;
    Query* m_query;
    // Reused by every outermost evaluation, so that a row costs no allocation of lists;
    // an evaluation started from inside a function gets its own.
    std::unique_ptr<Scratch> m_scratch;
    int m_depth = 0;
};
