#pragma once

#include "cli/Arguments.h"

// The modes that paint parts of the interface into PNG files. They need no display. The first argument is the file to
// write, in place of a default name in the working folder, and each answers the exit status.

namespace bv::cli
{
/** Six moments of the splash's animation. */
int splashShot (const Arguments&);

/** The About page at its full length. */
int aboutShot (const Arguments&);

/** The mastering-chain panel. A second argument is its width. */
int stripShot (const Arguments&);

/** The edit bar at rest and with a dial armed; and, in /tmp/icons.png, the icon buttons. */
int editShot (const Arguments&);

/** The edit bar with a selection and without. */
int barShot (const Arguments&);

/** The lockup as the main window's header shows it. */
int markShot (const Arguments&);
} // namespace bv::cli
