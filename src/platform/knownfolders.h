// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Folders the program reads and writes besides the user's own choices. None of
// these creates anything; the caller creates what it needs.

// The user's Pictures folder (XDG "PICTURES" folder).
QString PicturesFolder();

// The program's data folder, ~/.local/share/Lumenfold/Pictrove (under
// $XDG_DATA_HOME when set), whatever names the application object carries.
QString DataFolder();

// The "Temp" folder inside the data folder.
QString DataTempFolder();

// The folder an older version kept its settings file in, ~/.local/share/PTV.
QString OldVersionFolder();

// The name of the older version's settings file.
inline constexpr char kOldSettingsFileName[] = "Settings.dat";
