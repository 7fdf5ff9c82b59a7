#pragma once

#include <gtest/gtest.h>

#include "Core/Settings/GeneralOptions.h"
#include "Core/Settings/Options.h"
#include "Database/Expressions/QueryExpression.h"
#include "Support/TestSupport.h"

namespace ExpressionTest
{
inline const char* typeName(QE_Token::type_e type)
{
    static const char* const names[] = {"string", "int",      "double",   "bool",
                                        "operator", "parenthesis", "function", "error"};
    return type >= 0 && type <= QE_Token::TYPE_ERROR ? names[type] : "?";
}

// A predicate without a query, as the statistic editor makes one, over settings of a
// fresh temporary user folder so that the colours are the defaults.
class Fixture : public ::testing::Test
{
protected:
    Fixture()
        : predicate(nullptr)
    {
        Options::setUserDirectory(m_dir.path());
        GeneralOptions::resetCachesForTests();
    }
    ~Fixture() override
    {
        GeneralOptions::resetCachesForTests();
        Options::setUserDirectory(wxString());
    }

    // Parses (throwing) and evaluates without a decimals override.
    QE_Token eval(const wxString& expression, int decimals = -1)
    {
        Array<QE_Token> tokens;
        try
        {
            tokens = predicate.parsePredicate(expression, true);
        }
        catch (const std::exception& e)
        {
            ADD_FAILURE() << "parse failed: " << e.what();
            return QE_Token();
        }
        return predicate.evaluate(tokens, decimals);
    }

    // "text|type" of the evaluation, for table rows.
    std::string result(const wxString& expression, int decimals = -1)
    {
        const QE_Token t = eval(expression, decimals);
        return (t.text + "|" + typeName(t.type)).ToStdString(wxConvUTF8);
    }

    // A registered variable holding the value.
    QE_FunctionVariable* variable(const wxString& name, const QE_Token& value)
    {
        QE_FunctionVariable* v = new QE_FunctionVariable(name);
        v->setValue(value);
        predicate.addFunction(v);
        return v;
    }

    TestSupport::TempDir m_dir;
    QE_Predicate predicate;
};

// The error text that a failed evaluation shows for the message.
inline std::string error(const std::string& message)
{
    return "{CLR:990000}Error: " + message + "|error";
}
}
