// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/jsonstream.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Collects everything the writer sends to its sink; the writer is destroyed at the end of the
// inner block, before the text is returned, so any output it hands over on destruction is
// included.
QByteArray Streamed(const std::function<void(JsonStreamWriter&)>& write)
{
    QByteArray text;
    {
        JsonStreamWriter json([&](const QByteArray& piece) { text += piece; });
        write(json);
    }
    return text;
}

// Strings that need escaping or are not plain UTF-16: each must come out as
// Qt's writer puts it, as key and as value.
TEST(JsonStreamWriter, StringsComeOutAsQtWritesThem)
{
    const QString cases[] = {
        QString(),
        QStringLiteral("plain/path.zip"),
        QStringLiteral("say \"cheese\".zip"),
        QStringLiteral("back\\slash\\"),
        QStringLiteral("tab\tnew\nline\rfeed\fbell\bend"),
        QString::fromUtf16(u"\u0001\u001f\u007f nul:") + QChar(0),
        QStringLiteral("Fotos Übersicht ñ €"),
        QString::fromUtf16(u"emoji \U0001F4F7 pair"),
        // File names that are not UTF-8 decode to replacement characters or
        // lone surrogates.
        QString::fromUtf8("bad \xff\xfe bytes"),
        QString::fromUtf16(u"lone \xD800 high"),
        QString::fromUtf16(u"lone \xDC80 low"),
        QString::fromUtf16(u"high at end \xDBFF"),
        QString::fromUtf16(u"\xDC00\xD800 reversed pair"),
    };
    for (const QString& text : cases) {
        // QJsonObject keeps its keys sorted, so the streamed members must come in that same order
        // for the bytes to match.
        const QJsonObject object { { text, text }, { "list", QJsonArray { text } } };
        const QByteArray streamed = Streamed([&](JsonStreamWriter& json) {
            json.BeginObject();
            // keyFirst is true when the case's string sorts before "list": the empty string writes
            // its own member first, while the string starting with "tab" comes after the list
            // member.
            const bool keyFirst = text < QStringLiteral("list");
            for (int member = 0; member < 2; ++member) {
                // Member 0 writes the string's own pair when keyFirst holds and the list
                // otherwise; member 1 writes whichever is left.
                if ((member == 0) == keyFirst) {
                    json.Key(text);
                    json.Value(text);
                } else {
                    json.Key(u"list");
                    json.BeginArray();
                    json.Value(text);
                    json.EndArray();
                }
            }
            json.EndObject();
        });
        // Indented output is the target, so the streamed writer must match Qt's escaping,
        // indentation and line breaks byte for byte.
        EXPECT_EQ(streamed, QJsonDocument(object).toJson(QJsonDocument::Indented)) << text.toStdString();
    }
}

TEST(JsonStreamWriter, NestingEmptyContainersAndNumbersMatchTheDocument)
{
    // Keys a to f are already in sorted order; d is -(2^53 + 1), one past the range a double holds
    // exactly, so exact integer output is checked along with the empty array and object forms.
    const QJsonObject object {
        { "a", QJsonArray() },
        { "b", QJsonObject() },
        { "c", QJsonArray { QJsonObject(), QJsonArray { 1, 2 }, QJsonObject { { "x", true } } } },
        { "d", qint64(-9007199254740993) },
        { "e", false },
        { "f", 0 },
    };
    const QByteArray streamed = Streamed([](JsonStreamWriter& json) {
        json.BeginObject();
        json.Key(u"a");
        json.BeginArray();
        json.EndArray();
        json.Key(u"b");
        json.BeginObject();
        json.EndObject();
        json.Key(u"c");
        json.BeginArray();
        json.BeginObject();
        json.EndObject();
        json.BeginArray();
        json.Value(1);
        json.Value(2);
        json.EndArray();
        json.BeginObject();
        json.Key(u"x");
        json.Value(true);
        json.EndObject();
        json.EndArray();
        json.Key(u"d");
        json.Value(qint64(-9007199254740993));
        json.Key(u"e");
        json.Value(false);
        json.Key(u"f");
        json.Value(0);
        json.EndObject();
    });
    EXPECT_EQ(streamed, QJsonDocument(object).toJson(QJsonDocument::Indented));
}

TEST(JsonStreamWriter, ALargeDocumentReachesTheSinkInPieces)
{
    QJsonArray array;
    int pieces = 0;
    QByteArray text;
    {
        JsonStreamWriter json([&](const QByteArray& piece) {
            ++pieces;
            text += piece;
        });
        json.BeginObject();
        json.Key(u"names");
        json.BeginArray();
        for (int i = 0; i < 20000; ++i) {
            // Both %1 markers are replaced, and the quotes make every name need escaping.
            const QString name = QStringLiteral("folder %1/archive \"%1\".zip").arg(i);
            array.append(name);
            json.Value(name);
        }
        json.EndArray();
        json.EndObject();
    }
    // More than three sink calls shows the writer passes output along in pieces rather than all at
    // once at the end.
    EXPECT_GT(pieces, 3);
    EXPECT_EQ(text, QJsonDocument(QJsonObject { { "names", array } }).toJson(QJsonDocument::Indented));
}

} // namespace
