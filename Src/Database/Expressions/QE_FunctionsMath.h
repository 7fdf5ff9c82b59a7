#pragma once

#include "Database/Expressions/QE_Token.h"

// The conditional, the colour builders and the mathematics functions. Doubles are read
// cut to six decimals, texts as they are shown. `if` receives both branches already
// evaluated (there is no short-circuit) and returns the chosen one unchanged, type
// included. The colours of rgb_lookup come from the general settings' row colours.
// Stateless; any evaluating thread.

#define VN_QE_FUNCTION(ClassName)                                                                                      \
    class ClassName : public QE_Function                                                                               \
    {                                                                                                                  \
    public:                                                                                                            \
        ClassName();                                                                                                   \
        QE_Token execute(Array<QE_Token> arguments) override;                                                          \
    };

// if( expr , then , else )
VN_QE_FUNCTION(QE_OperatorIf)
// rgb( r , g, b ): "{CLR:RRGGBB}", each value printed unmasked as unsigned hexadecimal.
VN_QE_FUNCTION(QE_FunctionRgb)
// rgb_lookup( val ): the positive or negative row colour, else the boolean true.
VN_QE_FUNCTION(QE_FunctionRgbLookup)
// min( a , b ) and max( a , b ): by number when either is numeric, else by text.
VN_QE_FUNCTION(QE_FunctionMin)
VN_QE_FUNCTION(QE_FunctionMax)
// sqrt( a )
VN_QE_FUNCTION(QE_FunctionSqrt)

#undef VN_QE_FUNCTION
