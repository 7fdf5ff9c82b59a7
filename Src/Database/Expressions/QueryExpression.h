#pragma once

// The query expression language: values and functions (QE_Token.h) and the engine that
// registers, parses and evaluates them (QE_Predicate.h). Owners include this header.
#include "Database/Expressions/QE_Predicate.h"
#include "Database/Expressions/QE_Token.h"
