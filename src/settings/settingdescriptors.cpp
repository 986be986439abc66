// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settingdescriptors.h"

#include "util/nameencoding.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

using K = SettingKind;
using S = SettingId;

// Shared by the three search-action settings. Each entry gives a value and a single string, so
// ChoiceText and SheetChoiceText fall back to that string, and DescribeAllowed prints it as well.
const QList<SettingChoice> kSearchActions = {
    { 0, QT_TRANSLATE_NOOP("Settings", "Search Archive Pathname") },
    { 1, QT_TRANSLATE_NOOP("Settings", "Search Archive's Internal Folders") },
    { 2, QT_TRANSLATE_NOOP("Settings", "Search Both") },
};

// Entries must stay in SettingId order because the table is indexed by id, and SettingDescriptors
// asserts this. The designated initializers in each entry must follow SettingDescriptor's member
// order, as C++20 requires; members an entry leaves out take their default initializers.
std::vector<SettingDescriptor> MakeDescriptors()
{
    // Choice lists keep the order written here, which is not value order in several settings
    // (DblClickBehavior lists 1 before 0). The NOOP macros only mark strings for extraction in the
    // "Settings" context; SheetLabel and SheetChoiceText translate at call time with that same
    // context, so both must agree.
    return {
        { .id = S::MinimizeOnExit,
            .name = "MinimizeOnExit",
            .kind = K::Switch,
            .label = QT_TRANSLATE_NOOP("Settings", "Minimize Window on Exit or Close") },
        { .id = S::ShowSplashscreen,
            .name = "ShowSplashscreen",
            .kind = K::Switch,
            .defaultValue = 1,
            .label = QT_TRANSLATE_NOOP("Settings", "Show Splashscreen") },
        { .id = S::ShowTooltips,
            .name = "ShowTooltips",
            .kind = K::Switch,
            .defaultValue = 1,
            .label = QT_TRANSLATE_NOOP("Settings", "Show Tooltip Hints") },
        { .id = S::MinimizeToTray,
            .name = "MinimizeToTray",
            .kind = K::Switch,
            .label = QT_TRANSLATE_NOOP("Settings", "Minimize to System Tray") },
        { .id = S::AlwaysShowIcon,
            .name = "AlwaysShowIcon",
            .kind = K::Switch,
            .label = QT_TRANSLATE_NOOP("Settings", "Always Show System Tray Icon") },
        { .id = S::DblClickBehavior,
            .name = "DblClickBehavior",
            .kind = K::Choice,
            .choices = { { 1, QT_TRANSLATE_NOOP("Settings", "Open Archive") },
                { 0, QT_TRANSLATE_NOOP("Settings", "Open Containing Folder") } },
            .label = QT_TRANSLATE_NOOP("Settings", "Double-Click Behavior:") },
        { .id = S::ConfirmExit,
            .name = "ConfirmExit",
            .kind = K::Switch,
            .defaultValue = 1,
            .label = QT_TRANSLATE_NOOP("Settings", "Confirm Before Exiting") },
        { .id = S::ConfirmCancelProcessing,
            .name = "ConfirmCancelProcessing",
            .kind = K::Switch,
            .defaultValue = 1,
            .label = QT_TRANSLATE_NOOP("Settings", "Confirm Before Cancelling Processing") },
        { .id = S::ConfirmCancelScanning,
            .name = "ConfirmCancelScanning",
            .kind = K::Switch,
            .defaultValue = 1,
            .label = QT_TRANSLATE_NOOP("Settings", "Confirm Before Cancelling Scanning") },
        { .id = S::ConfirmDeleteArchive,
            .name = "ConfirmDeleteArchive",
            .kind = K::Switch,
            .defaultValue = 1,
            .label = QT_TRANSLATE_NOOP("Settings", "Confirm Before Deleting Archive") },
        { .id = S::AutoSizeArchiveNameColumn,
            .name = "AutoSizeArchiveNameColumn",
            .kind = K::Switch,
            .defaultValue = 1,
            .label = QT_TRANSLATE_NOOP("Settings", "Auto-Size Archive Name Column") },
        { .id = S::DisplayArchiveNameAs,
            .name = "DisplayArchiveNameAs",
            .kind = K::Choice,
            .defaultValue = 2,
            .choices = { { 2, QT_TRANSLATE_NOOP("Settings", "Filename") },
                { 1, QT_TRANSLATE_NOOP("Settings", "Relative Pathname") },
                { 0, QT_TRANSLATE_NOOP("Settings", "Full Pathname") } },
            .label = QT_TRANSLATE_NOOP("Settings", "Display Photo Archive Name as:") },
        { .id = S::LastLocationPath, .name = "LastLocationPath", .kind = K::Text },
        { .id = S::ColumnArchivePathName,
            .name = "ColumnArchivePathName",
            .kind = K::Number,
            .defaultValue = 250 },
        { .id = S::ColumnArchiveType, .name = "ColumnArchiveType", .kind = K::Number, .defaultValue = 92 },
        { .id = S::ColumnArchiveFolders,
            .name = "ColumnArchiveFolders",
            .kind = K::Number,
            .defaultValue = 75 },
        { .id = S::ColumnArchiveLastModified,
            .name = "ColumnArchiveLastModified",
            .kind = K::Number,
            .defaultValue = 138 },
        { .id = S::ColumnSmartExtraction,
            .name = "ColumnSmartExtraction",
            .kind = K::Number,
            .defaultValue = 120 },
        { .id = S::ColumnArchiveFileSize,
            .name = "ColumnArchiveFileSize",
            .kind = K::Number,
            .defaultValue = 65 },
        { .id = S::ColumnArchivePhotos,
            .name = "ColumnArchivePhotos",
            .kind = K::Number,
            .defaultValue = 65 },
        { .id = S::ColumnAutoMergeFolders,
            .name = "ColumnAutoMergeFolders",
            .kind = K::Number,
            .defaultValue = 97 },
        { .id = S::ColumnResults, .name = "ColumnResults", .kind = K::Number, .defaultValue = 140 },
        { .id = S::AutoCheck,
            .name = "AutoCheck",
            .kind = K::Switch,
            .defaultValue = 1,
            .label = QT_TRANSLATE_NOOP("Settings", "Auto-Check Found Archives") },
        { .id = S::AfterExtraction,
            .name = "AfterExtraction",
            .kind = K::Choice,
            .choices = { { 0, QT_TRANSLATE_NOOP("Settings", "Do Nothing") },
                { 2, QT_TRANSLATE_NOOP("Settings", "Delete Archive (Move to Trash)") },
                { 1, QT_TRANSLATE_NOOP("Settings", "Delete Archive (Permanently delete)") } },
            .label = QT_TRANSLATE_NOOP("Settings", "After Successful Extraction:") },
        { .id = S::WhenToDelete,
            .name = "WhenToDelete",
            .kind = K::Choice,
            .defaultValue = 1,
            .choices = { { 0, QT_TRANSLATE_NOOP("Settings", "After processing each archive") },
                { 1, QT_TRANSLATE_NOOP("Settings", "After processing all archive(s)") } },
            .label = QT_TRANSLATE_NOOP("Settings", "When to delete:") },
        // The unpack report names the level with the same words.
        { .id = S::ValidationLevel,
            .name = "ValidationLevel",
            .kind = K::Choice,
            .defaultValue = 1,
            .choices = { { 0, "Level 1", QT_TRANSLATE_NOOP("Settings", "Level 1 - Extracted Photo Exists") },
                { 1, "Level 2",
                    QT_TRANSLATE_NOOP(
                        "Settings", "Level 2 - Extracted Photo Exists, Uncompressed Size Matches") },
                { 2, "Level 3",
                    QT_TRANSLATE_NOOP("Settings",
                        "Level 3 - Extracted Photo Exists, Uncompressed Size Matches, Loads as Image") } },
            .label = QT_TRANSLATE_NOOP("Settings", "Extracted Photo Validation:") },
        { .id = S::OverwritePhotos,
            .name = "OverwritePhotos",
            .kind = K::Switch,
            .label = QT_TRANSLATE_NOOP("Settings", "Overwrite Photos (Otherwise Skip)") },
        { .id = S::CheckDiskSpaceBeforeUnpacking,
            .name = "CheckDiskSpaceBeforeUnpacking",
            .kind = K::Switch,
            .defaultValue = 1,
            .label = QT_TRANSLATE_NOOP("Settings", "Check Available Disk Space before Unpacking") },
        { .id = S::ExtractTo,
            .name = "ExtractTo",
            .kind = K::Choice,
            .choices
            = { { 0, "Use Zeziz Edaridezoz", QT_TRANSLATE_NOOP("Settings", "Use Zeziz Edaridezoz\u2122") },
                { 1, "Extract to here",
                    QT_TRANSLATE_NOOP("Settings", "Extract to here... (Containing Folder)") },
                { 2, "Extract to folder",
                    QT_TRANSLATE_NOOP("Settings", "Extract to folder... (Based on archive's name)") } },
            .label = QT_TRANSLATE_NOOP("Settings", "Extract Archive Photos To:") },
        { .id = S::AutoRenameContainer,
            .name = "AutoRenameContainer",
            .kind = K::Switch,
            .defaultValue = 1,
            .label = QT_TRANSLATE_NOOP("Settings", "Auto-Rename Containing Folder:") },
        // Its list stands beside the Auto-Rename switch, without a label.
        { .id = S::ContainerRenameAction,
            .name = "ContainerRenameAction",
            .kind = K::Choice,
            .defaultValue = 2,
            .choices = { { 2, "Title Case", QT_TRANSLATE_NOOP("Settings", "Convert to Title Case") },
                { 1, "lower case", QT_TRANSLATE_NOOP("Settings", "Convert to lower case") },
                { 0, "UPPER CASE", QT_TRANSLATE_NOOP("Settings", "Convert to UPPER CASE") } } },
        { .id = S::ShowScanResults,
            .name = "ShowScanResults",
            .kind = K::Switch,
            .defaultValue = 1,
            .label = QT_TRANSLATE_NOOP("Settings", "Show Scanning Results") },
        { .id = S::ShowUnpackResults,
            .name = "ShowUnpackResults",
            .kind = K::Switch,
            .defaultValue = 1,
            .label = QT_TRANSLATE_NOOP("Settings", "Show Unpacking Results") },
        { .id = S::ImageFilters,
            .name = "ImageFilters",
            .kind = K::Text,
            .label = QT_TRANSLATE_NOOP("Settings", "Image Filters:"),
            .changesScan = true },
        { .id = S::OtherTypes,
            .name = "OtherTypes",
            .kind = K::Text,
            .label = QT_TRANSLATE_NOOP("Settings",
                "You can specify additional image types (or other document types) to extract.  Use a "
                "semi-colon to separate each file type extension (such as .txt;.nfo;)."),
            .changesScan = true },
        { .id = S::SortColumn, .name = "SortColumn", .kind = K::Number },
        { .id = S::SortAscending, .name = "SortAscending", .kind = K::Switch, .defaultValue = 1 },
        { .id = S::IsZoomed, .name = "IsZoomed", .kind = K::Switch },
        { .id = S::WindowWidth, .name = "WindowWidth", .kind = K::Number, .defaultValue = 744 },
        { .id = S::WindowHeight, .name = "WindowHeight", .kind = K::Number, .defaultValue = 549 },
        { .id = S::EnableForceExtract2Folder,
            .name = "EnableForceExtract2Folder",
            .kind = K::Switch,
            .label = QT_TRANSLATE_NOOP("Settings", "Enable Force 'Extract to Folder...'"),
            .changesScan = true },
        { .id = S::Extract2FolderSearchAction,
            .name = "Extract2FolderSearchAction",
            .kind = K::Choice,
            .choices = kSearchActions,
            .label = QT_TRANSLATE_NOOP("Settings", "'Extract to Folder...' Search Action:"),
            .changesScan = true },
        { .id = S::Extract2FolderNames,
            .name = "Extract2FolderNames",
            .kind = K::Text,
            .defaultText = "pic, medium, large, photo, set, small, wallpaper",
            .label = QT_TRANSLATE_NOOP("Settings", "Names"),
            .changesScan = true },
        { .id = S::EnableForceExtract2Here,
            .name = "EnableForceExtract2Here",
            .kind = K::Switch,
            .label = QT_TRANSLATE_NOOP("Settings", "Enable Force 'Extract to Here...'"),
            .changesScan = true },
        { .id = S::Extract2HereSearchAction,
            .name = "Extract2HereSearchAction",
            .kind = K::Choice,
            .choices = kSearchActions,
            .label = QT_TRANSLATE_NOOP("Settings", "'Extract to Here...' Search Action:"),
            .changesScan = true },
        { .id = S::Extract2HereNames,
            .name = "Extract2HereNames",
            .kind = K::Text,
            .defaultText = "premium, standard",
            .label = QT_TRANSLATE_NOOP("Settings", "Names"),
            .changesScan = true },
        { .id = S::EnableAutoMergeFolders,
            .name = "EnableAutoMergeFolders",
            .kind = K::Switch,
            .label = QT_TRANSLATE_NOOP("Settings", "Enable Auto-Merge Folders"),
            .changesScan = true },
        { .id = S::AutoMergeSearchAction,
            .name = "AutoMergeSearchAction",
            .kind = K::Choice,
            .choices = kSearchActions,
            .label = QT_TRANSLATE_NOOP("Settings", "Auto-Merge Search Action:"),
            .changesScan = true },
        { .id = S::AutoMergeFolderNames,
            .name = "AutoMergeFolderNames",
            .kind = K::Text,
            .defaultText = "premium, standard",
            .label = QT_TRANSLATE_NOOP("Settings", "Names"),
            .changesScan = true },
        // Empty: detected per archive from its names.
        { .id = S::NameEncoding,
            .name = "NameEncoding",
            .kind = K::Text,
            .label = QT_TRANSLATE_NOOP("Settings", "Names in Archives without Unicode:"),
            .changesScan = true,
            .acceptsText = IsValidNameEncodingSetting,
            .textAllowed = "nothing (automatic) or an encoding such as CP932, GBK, BIG5, EUC-KR, CP1251, "
                           "CP866 or CP437" },
    };
}

} // namespace

// Built on first call in a function-local static, whose initialization C++ runs once even with
// concurrent callers. The vector lives for the rest of the program, so references from
// DescriptorOf and pointers from FindSetting stay valid.
const std::vector<SettingDescriptor>& SettingDescriptors()
{
    // Building inside the lambda lets the checks run before the static is first returned.
    static const std::vector<SettingDescriptor> descriptors = [] {
        std::vector<SettingDescriptor> list = MakeDescriptors();
        // The table is indexed by id.
        for (size_t i = 0; i < list.size(); ++i)
            Q_ASSERT(size_t(list[i].id) == i);
        // Q_ASSERT compiles to nothing when QT_NO_DEBUG is defined, so these checks run only in
        // debug builds.
        Q_ASSERT(list.size() == size_t(SettingId::Count));
        return list;
    }();
    return descriptors;
}

// Indexes the table directly, relying on the id order checked above; the id must be below
// SettingId::Count.
const SettingDescriptor& DescriptorOf(SettingId id)
{
    return SettingDescriptors()[size_t(id)];
}

// Linear search with an exact, case-sensitive match: "MinimizeOnExit" is found, while
// "minimizeonexit" gives null. The pointer points into the static table.
const SettingDescriptor* FindSetting(const QString& name)
{
    for (const SettingDescriptor& setting : SettingDescriptors()) {
        // Compares with a Latin-1 view, so the table's names are read as Latin-1.
        if (name == QLatin1String(setting.name))
            return &setting;
    }
    return nullptr;
}

// Names come in table order, which is SettingId order.
QStringList SettingNames()
{
    QStringList names;
    for (const SettingDescriptor& setting : SettingDescriptors())
        names << QLatin1String(setting.name);
    return names;
}

// Number settings need minimum <= value <= maximum, both ends included. Choice settings need a
// value listed in their choices. Every other kind, switches included, accepts any value. Example:
// ValidationLevel accepts 0, 1 and 2 and rejects 3.
bool IsAllowed(const SettingDescriptor& setting, int value)
{
    switch (setting.kind) {
    case SettingKind::Number:
        return value >= setting.minimum && value <= setting.maximum;
    case SettingKind::Choice:
        // std::any_of is false on an empty range, so a Choice setting with no choices accepts
        // nothing.
        return std::any_of(setting.choices.begin(), setting.choices.end(),
            [value](const SettingChoice& choice) { return choice.value == value; });
    default:
        return true;
    }
}

// Builds the phrase SetByName puts in its error. Example: ContainerRenameAction, listed 2, 1, 0,
// gives "0 (UPPER CASE), 1 (lower case) or 2 (Title Case)".
QString DescribeAllowed(const SettingDescriptor& setting)
{
    if (setting.kind != SettingKind::Choice) {
        // Bounds at the full int range read as any whole number; otherwise, with a minimum of 1
        // and a maximum of 10, the text is "a whole number from 1 to 10".
        if (setting.minimum == INT_MIN && setting.maximum == INT_MAX)
            return QStringLiteral("a whole number");
        return QStringLiteral("a whole number from %1 to %2").arg(setting.minimum).arg(setting.maximum);
    }
    // Sorts a copy, so messages read in value order and the table keeps its own order.
    QList<SettingChoice> choices = setting.choices;
    std::sort(choices.begin(), choices.end(),
        [](const SettingChoice& a, const SettingChoice& b) { return a.value < b.value; });
    QStringList values;
    for (const SettingChoice& choice : choices)
        values << QStringLiteral("%1 (%2)").arg(choice.value).arg(QLatin1String(choice.name));
    // The last entry is split off so the list ends with " or " instead of a comma; three choices
    // give "a, b or c".
    const QString last = values.takeLast();
    return values.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

// Untranslated text for a stored value: the third string when the choice has one, else the second.
// For example, ValidationLevel 0 gives "Level 1 - Extracted Photo Exists".
QString ChoiceText(SettingId id, int value)
{
    for (const SettingChoice& choice : DescriptorOf(id).choices) {
        if (choice.value == value)
            return QString::fromUtf8(choice.text ? choice.text : choice.name);
    }
    // Empty when the value is not among the choices, which SetNumber allows, or when the setting
    // has no choices at all.
    return QString();
}

// Translates the descriptor's label at call time in the "Settings" context used by the NOOP marks,
// so the text follows whatever translator is installed.
QString SheetLabel(SettingId id)
{
    return QCoreApplication::translate("Settings", DescriptorOf(id).label);
}

// Translated counterpart of ChoiceText, picking the same string and giving the same empty result
// for an unlisted value.
QString SheetChoiceText(SettingId id, int value)
{
    for (const SettingChoice& choice : DescriptorOf(id).choices) {
        if (choice.value == value)
            return QCoreApplication::translate("Settings", choice.text ? choice.text : choice.name);
    }
    return QString();
}
