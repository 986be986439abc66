// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Path helpers. Paths use "/" as separator; a drive designator does not exist
// on Linux, so PathDrive is always empty.

// The extension with its dot, lower-cased; "" when there is none.
QString PathExtensionLower(const QString& path);
// The last path component, without its extension unless withExtension.
QString PathFileTitle(const QString& path, bool withExtension);
// Always "" on Linux.
QString PathDrive(const QString& path);
// The folder part including its trailing "/" ("" for a bare name).
QString PathFolder(const QString& path, bool withDrive = true);
// Trims blanks, optionally lower-cases, then adds or removes one trailing "/".
void NormalizeFolder(QString& path, bool addSlash, bool toLower);
// Folder and name joined with exactly one "/" between them.
QString JoinPath(const QString& folder, const QString& name);

// True when the name's extension (from its last dot, dot included) occurs in
// the list text, ignoring case. The list is ".ext;.ext;" and is searched as
// plain text, so a partial extension (".z" against ".zip;") also matches.
bool ExtensionInList(const QString& fileName, const QString& extensionList);
// True when the name's extension equals one whole item of such a list,
// ignoring case and a leading "*" of the item: ".j" is not in ".jpg;".
bool ExtensionListed(const QString& fileName, const QString& extensionList);
