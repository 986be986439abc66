// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

// Writes a JSON document piece by piece, in the same bytes as
// QJsonDocument::toJson(QJsonDocument::Indented) gives for the same value, so
// that a large result never has to be built whole first. The caller gives
// each object's members in the order QJsonObject keeps them: keys sorted.
class JsonStreamWriter
{
public:
    // Receives the text in pieces of up to about 64 KB.
    using Sink = std::function<void(const QByteArray& text)>;

    explicit JsonStreamWriter(Sink sink);
    ~JsonStreamWriter();

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // The next member's key; its value follows.
    void Key(QStringView key);

    void Value(QStringView text);
    void Value(const char* latin1) { Value(QString::fromLatin1(latin1)); }
    void Value(qint64 number);
    void Value(int number) { Value(qint64(number)); }
    void Value(bool value);

    // Hands what is buffered to the sink.
    void Flush();

    // text as a JSON string, quotes included, escaped as Qt's writer does.
    static void AppendString(QByteArray& out, QStringView text);

private:
    void BeforeValue();
    void BeginMember();
    void Begin(char open);
    void End(char close);

    struct Level
    {
        bool isObject = false;
        int count = 0;
    };

    Sink m_sink;
    QByteArray m_buffer;
    std::vector<Level> m_levels;
};
