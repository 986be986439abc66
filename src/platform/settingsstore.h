// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

// A set of values written to the store in one go, in the order they were added.
class SettingsRecord
{
public:
    void AddUInt32(const QString& name, quint32 value);
    // A signed value is stored as its unsigned 32-bit pattern (-1 as 4294967295).
    void AddInt32(const QString& name, qint32 value);
    void AddString(const QString& name, const QString& value);
    void AddBinary(const QString& name, const QByteArray& value);

private:
    friend class SettingsStore;
    QList<QPair<QString, QVariant>> m_values;
};

// The application's settings file: QSettings in INI format on an explicit path.
//
// INI text keeps no types, so the store tags them itself: an integer is the text
// "dword:" followed by its decimal digits, a byte array is Qt's @ByteArray(...)
// form, and anything else is a string (a string that would look like a tagged
// integer is written with a "sz:" prefix, which reading removes). Each typed read
// succeeds only for a value of its own kind; anything else reads as missing.
//
// Writes merge into the file: values the caller does not write (set by hand or
// by another part of the program) survive. QSettings writes the file atomically.
class SettingsStore
{
public:
    explicit SettingsStore(const QString& filePath);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // $XDG_CONFIG_HOME/Lumenfold/Pictrove.conf (~/.config when XDG_CONFIG_HOME is unset).
    static QString DefaultFilePath();

    // True when the file exists and can be read.
    bool Exists() const;
    // Creates the file (empty) and its folders when it does not exist yet.
    bool Create();

    std::optional<quint32> ReadUInt32(const QString& name) const;
    std::optional<qint32> ReadInt32(const QString& name) const;
    std::optional<QString> ReadString(const QString& name) const;
    std::optional<QByteArray> ReadBinary(const QString& name) const;
    bool Contains(const QString& name) const;

    // Writes every value of the record and flushes the file. False when the file
    // could not be written.
    bool Write(const SettingsRecord& record);

private:
    QVariant Value(const QString& name) const;

    QString m_filePath;
    std::unique_ptr<QSettings> m_settings;
};
