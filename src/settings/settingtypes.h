// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The types of the enumerated settings. The numbers are the values the
// settings file stores; a value read from a file is checked against them
// (settingdescriptors.h), but a record may be given any number, which every
// reader treats as described at its type.

// DblClickBehavior: what a double-click on a list row opens.
enum class DoubleClickAction
{
    OpenContainingFolder = 0,
    OpenArchive = 1,
};

// DisplayArchiveNameAs: how the list names an archive.
enum class ArchiveNameDisplay
{
    FullPath = 0,
    RelativePath = 1, // the source folder shown as ".."
    FileName = 2,
};

// AfterExtraction: what happens to an archive that was extracted whole. Any
// other value removes nothing.
enum class AfterExtractionAction
{
    DoNothing = 0,
    Delete = 1,
    MoveToTrash = 2,
};

// WhenToDelete: archives are removed one by one, or once the run is done.
enum class DeleteWhen
{
    AfterEach = 0,
    AfterAll = 1,
};

// ValidationLevel: how a written photo is checked. Any other value gets the
// full check, never none.
enum class Validation
{
    Exists = 0,
    SizeMatches = 1,
    LoadsAsImage = 2,
};

// ExtractTo: where an archive's photos go; also the analysis' verdict for an
// archive (Here or Folder, Undecided before it is made).
enum class ExtractTarget
{
    Undecided = -1,
    Analysis = 0, // the setting: as the analysis decides for each archive
    Here = 1, // into the folder that holds the archive
    Folder = 2, // into a new folder named after the archive
};

// ContainerRenameAction: the letter case of a folder made for an archive.
enum class LetterCase
{
    Upper = 0,
    Lower = 1,
    Title = 2,
};

// The search actions of the forced-extraction and auto-merge name lists:
// where the names are looked for.
enum class SearchAction
{
    ArchivePathname = 0,
    InternalFolders = 1,
    Both = 2,
};
