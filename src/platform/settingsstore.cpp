// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/settingsstore.h"

#include "util/appinfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString kIntegerTag = QStringLiteral("dword:");
const QString kStringTag = QStringLiteral("sz:");

QString EncodeString(const QString& value)
{
    // A string that begins with either tag gets one more "sz:" in front: "dword:7" is stored as
    // "sz:dword:7", and ReadString strips exactly one prefix to get it back.
    if (value.startsWith(kIntegerTag) || value.startsWith(kStringTag))
        return kStringTag + value;
    return value;
}

// Parses "dword:<decimal digits>" holding a value that fits 32 bits unsigned.
std::optional<quint32> DecodeInteger(const QString& text)
{
    if (!text.startsWith(kIntegerTag))
        return std::nullopt;
    const QStringView digits = QStringView(text).mid(kIntegerTag.size());
    // Ten digits are the most that can fit in 32 bits, and ten digits build up in 64 bits without
    // overflow; the range is checked afterwards, so "dword:4294967296" is rejected, as is "dword:"
    // with no digits.
    if (digits.isEmpty() || digits.size() > 10)
        return std::nullopt;
    quint64 value = 0;
    for (const QChar c : digits) {
        // Signs, spaces and any other non-digits make the whole value count as missing.
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    if (value > 0xFFFFFFFFull)
        return std::nullopt;
    return static_cast<quint32>(value);
}

} // namespace

void SettingsRecord::AddUInt32(const QString& name, quint32 value)
{
    m_values.append({ name, kIntegerTag + QString::number(value) });
}

void SettingsRecord::AddInt32(const QString& name, qint32 value)
{
    // Stores the bit pattern: -1 becomes 4294967295, and ReadInt32 casts it back to -1.
    AddUInt32(name, static_cast<quint32>(value));
}

void SettingsRecord::AddString(const QString& name, const QString& value)
{
    m_values.append({ name, EncodeString(value) });
}

void SettingsRecord::AddBinary(const QString& name, const QByteArray& value)
{
    // The byte array is kept as a QVariant, and QSettings writes it in its @ByteArray form.
    m_values.append({ name, value });
}

SettingsStore::SettingsStore(const QString& filePath)
    : m_filePath(filePath)
    , m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::DefaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' + kAppMakerName
        + u'/' + kAppDisplayName + QStringLiteral(".conf");
}

bool SettingsStore::Exists() const
{
    const QFileInfo info(m_filePath);
    return info.isFile() && info.isReadable();
}

bool SettingsStore::Create()
{
    if (Exists())
        return true;
    // Parent folders are made first; opening in append mode creates an empty file without
    // truncating one that appeared in the meantime.
    if (!QDir().mkpath(QFileInfo(m_filePath).absolutePath()))
        return false;
    QFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    file.close();
    // sync() lets QSettings take in the new file, and success is judged by checking again that the
    // file exists and can be read.
    m_settings->sync();
    return Exists();
}

QVariant SettingsStore::Value(const QString& name) const
{
    // Picks up changes another writer made to the file since the last access.
    m_settings->sync();
    return m_settings->value(name);
}

std::optional<quint32> SettingsStore::ReadUInt32(const QString& name) const
{
    const QVariant value = Value(name);
    // A missing value or a byte array gives nothing before any decoding is tried.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return DecodeInteger(value.toString());
}

std::optional<qint32> SettingsStore::ReadInt32(const QString& name) const
{
    const std::optional<quint32> value = ReadUInt32(name);
    if (!value)
        return std::nullopt;
    // The cast reverses AddInt32: 4294967295 reads as -1.
    return static_cast<qint32>(*value);
}

std::optional<QString> SettingsStore::ReadString(const QString& name) const
{
    const QVariant value = Value(name);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString text = value.toString();
    // "sz:" is checked first, so an escaped tag comes back without its prefix, while an untagged
    // integer reads as missing rather than as text.
    if (text.startsWith(kStringTag))
        return text.mid(kStringTag.size());
    if (text.startsWith(kIntegerTag))
        return std::nullopt;
    return text;
}

std::optional<QByteArray> SettingsStore::ReadBinary(const QString& name) const
{
    const QVariant value = Value(name);
    if (value.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return value.toByteArray();
}

bool SettingsStore::Contains(const QString& name) const
{
    m_settings->sync();
    return m_settings->contains(name);
}

bool SettingsStore::Write(const SettingsRecord& record)
{
    // The folder is made again on each write, in case it was removed after Create.
    if (!QDir().mkpath(QFileInfo(m_filePath).absolutePath()))
        return false;
    for (const auto& [name, value] : record.m_values)
        m_settings->setValue(name, value);
    m_settings->sync();
    // sync() flushes to disk, and its status reports whether writing the file failed.
    return m_settings->status() == QSettings::NoError;
}
