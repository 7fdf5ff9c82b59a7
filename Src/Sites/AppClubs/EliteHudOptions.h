#pragma once

// The settings of the app-club sites live beside the shared table finder that reads them.
#include "HandHistory/Input/TableFinderOptions.h"
