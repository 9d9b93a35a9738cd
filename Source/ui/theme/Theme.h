#pragma once

// Everything that a component paints with. All of it is for the message thread.

#include "ui/theme/Drawing.h"
#include "ui/theme/Fonts.h"
#include "ui/theme/Lockup.h"
#include "ui/theme/Palette.h"
