#pragma once

#include "Database/Expressions/QE_Token.h"

// The fourteen operators of the expression language, each taking two evaluated operands,
// the left one first. They choose their meaning by the operands' types: real when either
// operand is a double token, else integer when either is an integer token, else the
// operator's own rule for strings and booleans (texts, dates, truth values).
//
// Some rules look odd and are kept because stored definitions rely on them:
// - reals compare with a tolerance of 0.0001 (both cut to six decimals first), and two
//   numeric strings are "=" within 0.001, while "!=" on strings compares the texts, so
//   the strings 1.0 and 1 are both = and !=;
// - division by zero, by an integer operand of 0 or by a real divisor below 0.01 in
//   magnitude gives the integer 0, never an error;
// - "mod" is the bitwise and of the two integers (6 mod 4 is 4), 0 when either is 0;
// - integer arithmetic wraps in 32 bits (2 ^ 31 is -2147483648);
// - a string minus a string is the number of whole days between two dates.
//
// No operator keeps state; all may run on any evaluating thread.

// Each operator is known by its symbol alone: it has no usage or description text.
#define VN_QE_OPERATOR(ClassName, symbol)                                                                              \
    class ClassName : public QE_Function                                                                               \
    {                                                                                                                  \
    public:                                                                                                            \
        ClassName()                                                                                                    \
            : QE_Function(symbol, 2, wxString(), wxString())                                                           \
        {                                                                                                              \
        }                                                                                                              \
        QE_Token execute(Array<QE_Token> arguments) override;                                                          \
    };

VN_QE_OPERATOR(QE_OperatorAnd, "and")
VN_QE_OPERATOR(QE_OperatorOr, "or")
VN_QE_OPERATOR(QE_OperatorEqual, "=")
VN_QE_OPERATOR(QE_OperatorNotEqual, "!=")
VN_QE_OPERATOR(QE_OperatorGreaterThan, ">")
VN_QE_OPERATOR(QE_OperatorGreaterThanEqual, ">=")
VN_QE_OPERATOR(QE_OperatorLessThan, "<")
VN_QE_OPERATOR(QE_OperatorLessThanEqual, "<=")
VN_QE_OPERATOR(QE_OperatorAdd, "+")
VN_QE_OPERATOR(QE_OperatorSub, "-")
VN_QE_OPERATOR(QE_OperatorMult, "*")
VN_QE_OPERATOR(QE_OperatorDiv, "/")
VN_QE_OPERATOR(QE_OperatorPow, "^")
VN_QE_OPERATOR(QE_OperatorMod, "mod")

#undef VN_QE_OPERATOR
