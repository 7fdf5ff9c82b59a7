#pragma once

#include "Database/Expressions/QE_Token.h"

// The date and text functions. Dates are texts that the shared date parser reads, and
// text positions count characters from 1. A date that cannot be read is no error:
// build_date then gives "Invalid Date" and date_diff 0. No state is kept between calls.

#define VN_QE_FUNCTION(ClassName)                                                                                      \
    class ClassName : public QE_Function                                                                               \
    {                                                                                                                  \
    public:                                                                                                            \
        ClassName();                                                                                                   \
        QE_Token execute(Array<QE_Token> arguments) override;                                                          \
    };

// build_date( year , month , day , hour , min , sec ): "2024/01/31 13:45" (no seconds).
VN_QE_FUNCTION(QE_FunctionBuildDate)
// date_diff( date1 , date2, units ): whole minutes, hours or days from date2 to date1.
VN_QE_FUNCTION(QE_FunctionDateDiff)
// trim( string , len ): the first len characters.
VN_QE_FUNCTION(QE_FunctionTrim)
// length( string )
VN_QE_FUNCTION(QE_FunctionLength)
// substr( string, from, length): length -1 takes the rest.
VN_QE_FUNCTION(QE_FunctionSubstr)
// strpos( string, search ): 1-based, 0 when not found.
VN_QE_FUNCTION(QE_FunctionStrpos)
// replace( source, replace, with )
VN_QE_FUNCTION(QE_FunctionReplace)

#undef VN_QE_FUNCTION
