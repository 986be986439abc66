// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

// Names of ZIP entries without the UTF-8 flag and of RAR 4 entries without the
// Unicode flag are bytes in the code page of the machine that made the archive.
// These functions find that code page from all names of one archive and turn
// the bytes into text.
//
// Decode a raw path whole and split it at its separators afterwards: in CP932,
// GBK and Big5 the second byte of a character can be 0x5C, the byte of '\'.
// Decoded names are outside input like any other entry name: they may hold
// control characters, "..", or U+FFFD where bytes were invalid.

// How the encoding of an archive's names was chosen.
enum class NameEncodingSource
{
    Ascii, // every name is ASCII, which every offered encoding reads alike
    Utf8, // every name is valid UTF-8
    Detected, // one code page reads the names convincingly
    Fallback, // no convincing reading: CP437, the ZIP default
    Setting, // the user's choice (the NameEncoding setting or a per-archive choice)
};

struct NameEncodingChoice
{
    QString encoding; // a canonical name DecodeName accepts; CP437 for ASCII names
    NameEncodingSource source;
};

// The encoding of the raw names of one archive, judged from all of them
// together. Only names with bytes above 0x7F carry evidence; the rest may be
// passed too.
NameEncodingChoice DetectNameEncoding(const QList<QByteArray>& rawNames);

// The user's setting when it names an offered encoding, else the detected one.
// An empty setting means automatic.
NameEncodingChoice ChooseNameEncoding(const QList<QByteArray>& rawNames, const QString& setting);

// The text of one raw name in encoding (a name CanonicalNameEncoding knows;
// any other reads as CP437). Bytes the encoding does not define become U+FFFD.
QString DecodeName(QByteArrayView raw, const QString& encoding);

// The canonical spelling of an offered encoding ("shift_jis" and "cp932" give
// "CP932", "windows-1251" gives "CP1251"); empty when it is not offered.
QString CanonicalNameEncoding(const QString& name);

// The NameEncoding setting holds an empty string (automatic) or an encoding
// CanonicalNameEncoding knows.
bool IsValidNameEncodingSetting(const QString& value);

struct NameEncodingOption
{
    QString name; // canonical, as stored in the setting
    QString description; // "Japanese (Shift-JIS)"
};

// The encodings a user can choose, in the order a drop-down offers them.
QList<NameEncodingOption> NameEncodingOptions();

// The encodings a run reads the archives' legacy names with: the NameEncoding
// setting, and the encoding the user chose for single archives, by their path,
// which overrides it for that archive ("" there: automatic).
struct ArchiveNameEncodings
{
    QString setting; // empty: automatic
    QHash<QString, QString> chosen;

    QString For(const QString& archivePath) const { return chosen.value(archivePath, setting); }
};
