// SPDX-License-Identifier: GPL-3.0-or-later
// Reads one archive's names a line: "label<TAB>iconv code page<TAB>name<TAB>name...",
// the names in UTF-8. Writes each in the code page, detects the code page
// from the bytes and prints "label<TAB>detected<TAB>source<TAB>right|wrong",
// where right means every name decodes back to itself.
#include "util/nameencoding.h"

#include <QString>
#include <QStringList>

#include <iconv.h>

#include <iostream>
#include <string>

namespace {

bool Encode(const QByteArray& utf8, const QByteArray& codePage, QByteArray& out)
{
    iconv_t cd = iconv_open(codePage.constData(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    out = QByteArray(utf8.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(utf8.constData());
    size_t inLeft = size_t(utf8.size());
    char* outPos = out.data();
    size_t outLeft = size_t(out.size());
    const bool ok = iconv(cd, &in, &inLeft, &outPos, &outLeft) != size_t(-1);
    iconv_close(cd);
    out.truncate(outPos - out.data());
    return ok;
}

} // namespace

int main()
{
    std::string line;
    while (std::getline(std::cin, line)) {
        QStringList fields = QString::fromStdString(line).split(QLatin1Char('\t'));
        if (fields.size() < 3)
            continue;
        const QString label = fields.takeFirst();
        const QByteArray codePage = fields.takeFirst().toLatin1();
        QList<QByteArray> raw;
        bool encodable = true;
        for (const QString& name : fields) {
            QByteArray bytes;
            encodable = encodable && Encode(name.toUtf8(), codePage, bytes);
            raw.append(bytes);
        }
        if (!encodable) {
            std::cout << label.toStdString() << "\tunencodable\n";
            continue;
        }
        const NameEncodingChoice choice = DetectNameEncoding(raw);
        bool right = true;
        for (qsizetype i = 0; i < raw.size(); ++i)
            right = right && DecodeName(raw[i], choice.encoding) == fields[i];
        static const char* const kSources[] = { "ascii", "utf8", "detected", "fallback", "setting" };
        std::cout << label.toStdString() << '\t' << choice.encoding.toStdString() << '\t'
                  << kSources[int(choice.source)] << '\t' << (right ? "right" : "wrong") << '\n';
    }
    return 0;
}
