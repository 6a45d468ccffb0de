// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include "pool/fileerror.h"

namespace brimlow {

// The program's words for a file it could not read, as the window's box shows them and the
// command line (--check, --convert) prints them; translated once a catalogue is loaded, which the
// command line never does. Empty for kind None.
QString FileErrorText(const FileError& e);

} // namespace brimlow
