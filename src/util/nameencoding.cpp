// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/nameencoding.h"

#include <QChar>
#include <QSet>
#include <QStringView>
#include <QSysInfo>

#include <uchardet/uchardet.h>

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <numeric>
#include <optional>
#include <string_view>

namespace {

// The script of a letter, with the scripts of Chinese, Japanese and Korean kept
// apart and full-width Latin letters on their own.
enum class Family
{
    Latin,
    Cyrillic,
    Greek,
    Hebrew,
    Arabic,
    Thai,
    Han,
    Kana,
    Hangul,
    Bopomofo,
    FullWidth,
    Other
};

// The letters a code page is made for: one alphabet (listed as in Family),
// those of Chinese, Japanese or Korean, or any (UTF-8).
enum class Script
{
    Latin,
    Cyrillic,
    Greek,
    Hebrew,
    Arabic,
    Thai,
    Japanese,
    Chinese,
    Korean,
    Any
};

// The double-byte code pages whose rows of common characters tell short names
// apart (see CommonRow).
enum class DoubleByte
{
    None,
    ShiftJis,
    Gbk,
    Big5,
    Uhc
};

struct Encoding
{
    const char* name;
    const char* iconvName;
    const char* description;
    Script script;
    DoubleByte doubleByte;
};

// In the order of the drop-down. BIG5 and EUC-KR read with their Windows
// supersets, which decode every valid byte sequence of theirs alike.
const Encoding kEncodings[] = {
    { "UTF-8", "UTF-8", "Unicode (UTF-8)", Script::Any, DoubleByte::None },
    { "CP437", "CP437", "Western (DOS, CP437)", Script::Latin, DoubleByte::None },
    { "CP850", "CP850", "Western European (DOS, CP850)", Script::Latin, DoubleByte::None },
    { "CP1252", "CP1252", "Western (Windows-1252)", Script::Latin, DoubleByte::None },
    { "CP852", "CP852", "Central European (DOS, CP852)", Script::Latin, DoubleByte::None },
    { "CP1250", "CP1250", "Central European (Windows-1250)", Script::Latin, DoubleByte::None },
    { "CP775", "CP775", "Baltic (DOS, CP775)", Script::Latin, DoubleByte::None },
    { "CP1257", "CP1257", "Baltic (Windows-1257)", Script::Latin, DoubleByte::None },
    { "CP857", "CP857", "Turkish (DOS, CP857)", Script::Latin, DoubleByte::None },
    { "CP1254", "CP1254", "Turkish (Windows-1254)", Script::Latin, DoubleByte::None },
    { "CP1258", "CP1258", "Vietnamese (Windows-1258)", Script::Latin, DoubleByte::None },
    { "CP866", "CP866", "Cyrillic (DOS, CP866)", Script::Cyrillic, DoubleByte::None },
    { "CP1251", "CP1251", "Cyrillic (Windows-1251)", Script::Cyrillic, DoubleByte::None },
    { "KOI8-R", "KOI8-R", "Cyrillic (KOI8-R)", Script::Cyrillic, DoubleByte::None },
    { "KOI8-U", "KOI8-U", "Cyrillic (KOI8-U)", Script::Cyrillic, DoubleByte::None },
    { "CP737", "CP737", "Greek (DOS, CP737)", Script::Greek, DoubleByte::None },
    { "CP1253", "CP1253", "Greek (Windows-1253)", Script::Greek, DoubleByte::None },
    { "CP862", "CP862", "Hebrew (DOS, CP862)", Script::Hebrew, DoubleByte::None },
    { "CP1255", "CP1255", "Hebrew (Windows-1255)", Script::Hebrew, DoubleByte::None },
    { "CP1256", "CP1256", "Arabic (Windows-1256)", Script::Arabic, DoubleByte::None },
    { "CP874", "CP874", "Thai (Windows-874)", Script::Thai, DoubleByte::None },
    { "CP932", "CP932", "Japanese (Shift-JIS, CP932)", Script::Japanese, DoubleByte::ShiftJis },
    { "EUC-JP", "EUC-JP", "Japanese (EUC-JP)", Script::Japanese, DoubleByte::None },
    { "GBK", "GBK", "Simplified Chinese (GBK, CP936)", Script::Chinese, DoubleByte::Gbk },
    { "GB18030", "GB18030", "Simplified Chinese (GB18030)", Script::Chinese, DoubleByte::None },
    { "BIG5", "CP950", "Traditional Chinese (Big5, CP950)", Script::Chinese, DoubleByte::Big5 },
    { "CP949", "CP949", "Korean (CP949)", Script::Korean, DoubleByte::Uhc },
    { "EUC-KR", "CP949", "Korean (EUC-KR)", Script::Korean, DoubleByte::Uhc },
};

// Other spellings a user may give.
const struct
{
    const char* alias;
    const char* name;
} kAliases[] = {
    { "UTF8", "UTF-8" },
    { "IBM437", "CP437" },
    { "IBM850", "CP850" },
    { "WINDOWS-1252", "CP1252" },
    { "IBM852", "CP852" },
    { "WINDOWS-1250", "CP1250" },
    { "IBM775", "CP775" },
    { "WINDOWS-1257", "CP1257" },
    { "IBM857", "CP857" },
    { "WINDOWS-1254", "CP1254" },
    { "WINDOWS-1258", "CP1258" },
    { "IBM866", "CP866" },
    { "WINDOWS-1251", "CP1251" },
    { "IBM737", "CP737" },
    { "WINDOWS-1253", "CP1253" },
    { "IBM862", "CP862" },
    { "WINDOWS-1255", "CP1255" },
    { "WINDOWS-1256", "CP1256" },
    { "WINDOWS-874", "CP874" },
    { "SHIFT_JIS", "CP932" },
    { "SHIFT-JIS", "CP932" },
    { "SJIS", "CP932" },
    { "MS932", "CP932" },
    { "WINDOWS-31J", "CP932" },
    { "CP936", "GBK" },
    { "GB2312", "GBK" },
    { "CP950", "BIG5" },
    { "BIG-5", "BIG5" },
    { "UHC", "CP949" },
};

// uchardet's answers that are read as another code page than the one a user
// would choose by that name: the Windows superset (EUC-KR as CP949,
// ISO-8859-1 as Windows-1252), GB18030 as GBK (Windows writes no four-byte
// sequences, and GBK rejects them), and EUC-JP as none, for no Windows
// archiver writes it and uchardet also gives it for a few GBK names. Other
// answers read as CanonicalNameEncoding has them, when it has them.
const struct
{
    const char* uchardet;
    const char* name; // null: not an answer
} kDetectorAnswers[] = {
    { "GB18030", "GBK" },
    { "EUC-KR", "CP949" },
    { "ISO-8859-1", "CP1252" },
    { "ISO-8859-15", "CP1252" },
    { "ISO-8859-2", "CP1250" },
    { "ISO-8859-13", "CP1257" },
    { "ISO-8859-9", "CP1254" },
    { "ISO-8859-7", "CP1253" },
    { "ISO-8859-8", "CP1255" },
    { "TIS-620", "CP874" },
    { "EUC-JP", nullptr },
};

// The code pages tried when uchardet has no convincing answer (few names):
// those of the archives made on Windows in the languages most users write.
// CP437 is among them so that names it reads as well as Windows-1252 stay
// ambiguous.
const char* const kLikelyCodePages[]
    = { "CP932", "GBK", "BIG5", "CP949", "CP1251", "CP866", "CP1252", "CP437" };

// Evidence beyond this many bytes changes no answer and only costs time.
constexpr qsizetype kMaxEvidenceBytes = 256 * 1024;

// uchardet's answer counts from this many bytes above 0x7F on (eight CJK
// characters, sixteen accented or Cyrillic letters). On names from system
// translations its answers were right for 8% (CJK) and 69% (single-byte) of
// samples with fewer than 8 such bytes, 52% and 97% with 8 to 15, and 90% to
// 100% from 16 on; below, it named Thai, Greek or Hebrew for Chinese and
// Korean names. With less, the plausible readings decide (PlausibleReadings).
constexpr int kMinDetectorEvidence = 16;

// Between several plausible readings uchardet chooses from this many bytes
// above 0x7F on (two CJK characters): one or two accented or Cyrillic
// letters say nothing about the language.
constexpr int kMinTieBreakEvidence = 4;

const Encoding* FindEncoding(QByteArrayView name)
{
    for (const Encoding& encoding : kEncodings) {
        if (name == encoding.name)
            return &encoding;
    }
    return nullptr;
}

const Encoding& Cp437()
{
    return *FindEncoding("CP437");
}

// Decodes with one iconv handle, kept open for all names of an archive.
class IconvDecoder
{
public:
    explicit IconvDecoder(const char* iconvName)
        : m_cd(iconv_open(QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE", iconvName))
    {
    }
    ~IconvDecoder()
    {
        if (m_cd != kNoHandle)
            iconv_close(m_cd);
    }
    IconvDecoder(const IconvDecoder&) = delete;
    IconvDecoder& operator=(const IconvDecoder&) = delete;

    // The text of raw; each byte that starts no valid character becomes
    // U+FFFD and makes *valid false.
    QString Decode(QByteArrayView raw, bool* valid = nullptr)
    {
        bool allValid = true;
        QString text;
        if (m_cd == kNoHandle) {
            for (const char byte : raw)
                text.append(uchar(byte) < 0x80 ? QChar(byte) : QChar(QChar::ReplacementCharacter));
            allValid = false;
        } else {
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
            char* in = const_cast<char*>(raw.data());
            size_t inLeft = size_t(raw.size());
            for (;;) {
                char16_t chunk[256];
                char* out = reinterpret_cast<char*>(chunk);
                size_t outLeft = sizeof chunk;
                // With no input left, the call hands out what the state still holds.
                const bool flushing = inLeft == 0;
                const size_t result = flushing ? iconv(m_cd, nullptr, nullptr, &out, &outLeft)
                                               : iconv(m_cd, &in, &inLeft, &out, &outLeft);
                const int error = errno;
                text.append(reinterpret_cast<const QChar*>(chunk), reinterpret_cast<char16_t*>(out) - chunk);
                if (result != size_t(-1)) {
                    if (flushing)
                        break;
                    continue;
                }
                if (error == E2BIG)
                    continue;
                if (flushing)
                    break;
                // An invalid sequence, or one cut off by the end of the name:
                // on after its first byte. glibc's CP949 reports some invalid
                // sequences at the end of the input only after taking them in.
                text.append(QChar(QChar::ReplacementCharacter));
                allValid = false;
                if (inLeft > 0) {
                    ++in;
                    --inLeft;
                }
                iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
            }
        }
        if (valid)
            *valid = allValid;
        return text;
    }

private:
    static inline const iconv_t kNoHandle = reinterpret_cast<iconv_t>(-1);
    iconv_t m_cd;
};

// ---- What a reading of the names looks like ----

bool IsEastAsian(Family family)
{
    return family == Family::Han || family == Family::Kana || family == Family::Hangul
        || family == Family::Bopomofo || family == Family::FullWidth;
}

Family FamilyOf(char32_t c)
{
    if ((c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A))
        return Family::FullWidth;
    switch (QChar::script(c)) {
    case QChar::Script_Latin:
        return Family::Latin;
    case QChar::Script_Cyrillic:
        return Family::Cyrillic;
    case QChar::Script_Greek:
        return Family::Greek;
    case QChar::Script_Hebrew:
        return Family::Hebrew;
    case QChar::Script_Arabic:
        return Family::Arabic;
    case QChar::Script_Thai:
        return Family::Thai;
    case QChar::Script_Han:
        return Family::Han;
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
        return Family::Kana;
    case QChar::Script_Hangul:
        return Family::Hangul;
    case QChar::Script_Bopomofo:
        return Family::Bopomofo;
    default:
        // The prolonged sound marks of kana belong to no single script.
        return (c >= 0x3000 && c <= 0x30FF) || (c >= 0xFF61 && c <= 0xFF9F) ? Family::Kana : Family::Other;
    }
}

bool ScriptHolds(Script script, Family family)
{
    static_assert(int(Family::Thai) == int(Script::Thai), "the alphabets are listed alike");
    switch (script) {
    case Script::Any:
        return true;
    case Script::Japanese:
        return family == Family::Han || family == Family::Kana || family == Family::FullWidth;
    case Script::Chinese:
        return family == Family::Han || family == Family::Bopomofo || family == Family::FullWidth;
    case Script::Korean:
        return family == Family::Hangul || family == Family::Han || family == Family::FullWidth;
    default:
        return int(family) == int(script);
    }
}

// Characters other than letters that people put in file names. The C1
// controls, box drawing, block elements, mathematical signs and digits of
// other scripts that a wrong code page produces are not among them, nor, in
// single-byte code pages, the curly quotes that Windows-1252 makes of the
// first bytes of common kanji ("“ì“Š" is Shift-JIS read as Windows-1252);
// Chinese and Japanese names use them as their own quotes.
bool IsNameSymbol(char32_t c, Script script)
{
    if (QChar::category(c) == QChar::Number_Letter) // Roman numerals
        return true;
    if ((c >= 0x2460 && c <= 0x24FF) // circled numbers
        || (c >= 0x3000 && c <= 0x303F) // CJK punctuation
        || (c >= 0xFF01 && c <= 0xFF65) // full-width and half-width forms
        || (c >= 0xFFE0 && c <= 0xFFE6) || c == 0x30FB)
        return true;
    if (c > 0xFFFF)
        return false;
    const bool eastAsian = script == Script::Any || script == Script::Japanese || script == Script::Chinese
        || script == Script::Korean;
    if (eastAsian && std::u16string_view(u"“”‘").find(char16_t(c)) != std::u16string_view::npos)
        return true;
    return std::u16string_view(u"«»–—’…№★☆♪♡♥※○●◎△▲□■◇◆→←↑↓").find(char16_t(c)) != std::u16string_view::npos;
}

// The letters of the alphabets a single-byte code page of the script is mostly
// written in: for Cyrillic those of Russian, Ukrainian and Belarusian, for
// Latin all but 'ƒ', for Greek the modern alphabet.
bool IsCommonLetter(Family family, char32_t c)
{
    switch (family) {
    case Family::Cyrillic:
        return (c >= 0x0410 && c <= 0x044F) || c == 0x0401 || c == 0x0451 || c == 0x0404 || c == 0x0454
            || c == 0x0406 || c == 0x0456 || c == 0x0407 || c == 0x0457 || c == 0x040E || c == 0x045E
            || c == 0x0490 || c == 0x0491;
    case Family::Latin:
        return c <= 0x024F && c != 0x0192;
    case Family::Greek:
        return c >= 0x0386 && c <= 0x03CE;
    default:
        return true;
    }
}

// Whether a double-byte character is one of a code page's common letters
// (kana and the first level of kanji in Shift-JIS, the first level of GB2312 in
// GBK, the frequent characters of Big5, the Hangul of KS X 1001 in CP949), one
// of its punctuation rows (neither), or anything else (rare). Text in one of
// these code pages read in another lands mostly on rare rows.
enum class Row
{
    Common,
    Punctuation,
    Rare
};

bool IsLeadByte(DoubleByte doubleByte, uchar byte)
{
    if (doubleByte == DoubleByte::ShiftJis)
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    return byte >= 0x81 && byte <= 0xFE;
}

Row CommonRow(DoubleByte doubleByte, uint code)
{
    const uint trail = code & 0xFF;
    const auto in = [code](uint first, uint last) { return code >= first && code <= last; };
    switch (doubleByte) {
    case DoubleByte::ShiftJis:
        if (in(0x829F, 0x82F1) || in(0x8340, 0x8396) || in(0x889F, 0x9872))
            return Row::Common;
        if (in(0x8140, 0x829A) || in(0x8740, 0x879C))
            return Row::Punctuation;
        return Row::Rare;
    case DoubleByte::Gbk:
        if (in(0xB0A1, 0xD7FE) && trail >= 0xA1)
            return Row::Common;
        return in(0xA1A1, 0xA3FE) ? Row::Punctuation : Row::Rare;
    case DoubleByte::Big5:
        if (in(0xA440, 0xC67E))
            return Row::Common;
        return in(0xA140, 0xA3BF) ? Row::Punctuation : Row::Rare;
    case DoubleByte::Uhc:
        if (in(0xB0A1, 0xC8FE) && trail >= 0xA1)
            return Row::Common;
        return in(0xA1A1, 0xA3FE) ? Row::Punctuation : Row::Rare;
    case DoubleByte::None:
        break;
    }
    return Row::Rare;
}

// The 200 most frequent Hangul syllables of a sample of Korean text (half of
// the software translations of a Debian system, as bench/nameencoding/run.sh
// hangul prints them). Korean names in CP949 share
// their bytes with common Chinese characters in GBK and Big5; the syllables
// of the Korean reading tell which it is.
bool IsFrequentHangul(char32_t c)
{
    static const QString kFrequentHangul = QStringLiteral(
        "가간값개거검게결경계고공과구국그기나내너는능니다단대더데덱도동되된두드든들디때또라래랜러레렉려력령로"
        "록류르른를름리마만메면명모목못무문미밋바반방백버번베변병보복본부분브블비사상새색서선설성세션소수스습"
        "시식실십아안않알았야어업없에여연열영오옵와요용우원위으은을음의이인일읽입있자작잘장재저적전정제젝젯져"
        "조주준줄중지진쪽처체최추출치카커코크키타태택터테텍토트파패퍼페포표프필하한할함합항해했행현형호화확"
        "환");
    return c <= 0xFFFF && kFrequentHangul.contains(QChar(char16_t(c)));
}

// What reading the evidence in one encoding gives.
struct Reading
{
    bool valid = true; // every byte started a valid character
    int nonAscii = 0; // characters above U+007F
    int odd = 0; // of them, those no name written in this encoding would hold
    int common = 0; // common letters (see CommonRow; for single-byte code pages letters that are not odd)
    int rare = 0; // other letters
    int hangul = 0; // Hangul syllables
    int frequentHangul = 0; // of them, those in kFrequentHangul

    // At most one character in 20 odd: a name or two of a large archive may
    // hold a character from another script.
    bool Plausible() const { return valid && nonAscii > 0 && odd * 20 <= nonAscii; }
    double CommonShare() const { return common + rare ? double(common) / (common + rare) : 0.0; }
};

// One word (a run of letters) of a decoded name.
class Word
{
public:
    void AddAsciiLetter(char32_t c)
    {
        const bool upper = c < 'a';
        m_upperAfterLower = m_upperAfterLower || (upper && m_previous == Previous::AccentedLower);
        m_previous = upper ? Previous::Other : Previous::AsciiLower;
        m_sandwiched = m_sandwiched || (m_eastAsianRun == 1 && m_asciiBeforeRun);
        m_eastAsianRun = 0;
        m_asciiBeforeRun = true;
        m_lastFamily = Family::Latin;
        m_groups |= GroupOf(Family::Latin);
        ++m_asciiLetters;
    }

    // A letter above U+007F; held is whether the encoding's script has it.
    void AddLetter(Family family, char32_t c, bool held)
    {
        // 'ß' has no capital in common use: "GRÖßE" is a word.
        const bool lower = QChar::isLower(c) && c != 0x00DF;
        const bool upper = QChar::isUpper(c);
        m_upperAfterLower = m_upperAfterLower || (upper && m_previous != Previous::Other);
        m_previous = lower ? Previous::AccentedLower : Previous::Other;
        if (family == Family::Han || family == Family::Hangul) {
            ++m_eastAsianRun;
        } else if (!IsEastAsian(family)) {
            m_eastAsianRun = 0;
            m_asciiBeforeRun = false;
        }
        m_lastFamily = family;
        m_groups |= GroupOf(family);
        if (!held)
            return;
        ++m_letters;
        m_accentedLetters += family == Family::Latin ? 1 : 0;
        m_commonLetters += IsCommonLetter(family, c) ? 1 : 0;
        if (upper && m_upper + m_lower == 0)
            m_initialUpper = true;
        m_upper += upper ? 1 : 0;
        m_lower += lower ? 1 : 0;
    }

    // Whether a combining mark fits the letter before it: a mark of any
    // script (U+0300 to U+036F) or of the letter's script.
    bool TakesMark(char32_t mark) const
    {
        return m_lastFamily
            && (QChar::script(mark) == QChar::Script_Inherited || FamilyOf(mark) == *m_lastFamily);
    }

    int Letters() const { return m_letters; }
    int CommonLetters() const { return m_commonLetters; }

    // Whether the word looks like no word a person writes, but like text read
    // in the wrong code page:
    // - it mixes scripts ("GrБсe" is CP437 read as CP866);
    // - it has more accented Latin letters than ASCII letters plus one
    //   ("Ôîòî" is Cyrillic read as Windows-1252,
    //   "âtâëâôâX" katakana read as CP437);
    // - a capital follows an accented small letter, or an accented capital a
    //   small letter ("cassÚs" is Windows-1252 read as CP852);
    // - without ASCII letters, capitals and small letters mix other than as
    //   an initial ("ЋКђ" is Shift-JIS read as Windows-1251);
    // - one ideograph or Hangul syllable stands between ASCII letters
    //   ("GR咧E" is Windows-1252 read as GBK). Chinese, Japanese and Korean
    //   names do run ASCII into their own letters ("IDの追加",
    //   "DESCはON"), so that alone is no mix.
    bool Odd() const
    {
        const bool mixed = (m_groups & (m_groups - 1)) != 0;
        const bool mostlyAccents = m_accentedLetters > m_asciiLetters + 1;
        const bool mixedCase
            = m_asciiLetters == 0 && m_upper > 0 && m_lower > 0 && !(m_initialUpper && m_upper == 1);
        return mixed || mostlyAccents || m_upperAfterLower || mixedCase || m_sandwiched;
    }

private:
    // Latin and each other script; East Asian letters are in none.
    static uint GroupOf(Family family) { return IsEastAsian(family) ? 0u : 1u << int(family); }

    enum class Previous
    {
        Other,
        AsciiLower,
        AccentedLower
    };

    int m_asciiLetters = 0;
    int m_letters = 0; // above U+007F and of the encoding's script
    int m_accentedLetters = 0; // of them, Latin letters
    int m_commonLetters = 0;
    int m_upper = 0;
    int m_lower = 0;
    bool m_initialUpper = false;
    Previous m_previous = Previous::Other;
    bool m_upperAfterLower = false;
    int m_eastAsianRun = 0; // ideographs and syllables since the last ASCII letter
    bool m_asciiBeforeRun = false;
    bool m_sandwiched = false;
    std::optional<Family> m_lastFamily;
    uint m_groups = 0;
};

// Adds one decoded name to reading: its letters must be of the encoding's
// script and its words not odd (see Word::Odd).
void AddText(const Encoding& encoding, QStringView text, Reading& reading)
{
    // Double-byte code pages count common characters by their bytes (AddRows).
    const bool countLetters = encoding.doubleByte == DoubleByte::None;
    Word word;
    const auto endWord = [&]() {
        const bool odd = word.Odd();
        if (odd)
            reading.odd += word.Letters();
        if (countLetters) {
            reading.common += odd ? 0 : word.CommonLetters();
            reading.rare += odd ? word.Letters() : word.Letters() - word.CommonLetters();
        }
        word = Word();
    };
    for (const char32_t c : text.toUcs4()) {
        if (c < 0x80) {
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
                word.AddAsciiLetter(c);
            else
                endWord();
            continue;
        }
        ++reading.nonAscii;
        if (QChar::isLetter(c)) {
            const Family family = FamilyOf(c);
            const bool held = ScriptHolds(encoding.script, family);
            if (!held) {
                ++reading.odd;
                reading.rare += countLetters ? 1 : 0;
            }
            word.AddLetter(family, c, held);
            if (family == Family::Hangul) {
                ++reading.hangul;
                reading.frequentHangul += IsFrequentHangul(c) ? 1 : 0;
            }
        } else if (QChar::isMark(c)) {
            if (!word.TakesMark(c))
                ++reading.odd;
        } else {
            endWord();
            if (!IsNameSymbol(c, encoding.script))
                ++reading.odd;
        }
    }
    endWord();
}

// Counts the common and rare characters of one raw name in a double-byte code page.
void AddRows(DoubleByte doubleByte, QByteArrayView raw, Reading& reading)
{
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const uchar byte = uchar(raw[i]);
        if (byte < 0x80)
            continue;
        if (!IsLeadByte(doubleByte, byte) || i + 1 == raw.size()) {
            ++reading.rare; // half-width katakana, or a byte the decoder rejects anyway
            continue;
        }
        const Row row = CommonRow(doubleByte, uint(byte) << 8 | uchar(raw[++i]));
        if (row == Row::Common)
            ++reading.common;
        else if (row == Row::Rare)
            ++reading.rare;
    }
}

Reading Read(const Encoding& encoding, const QList<QByteArray>& evidence)
{
    Reading reading;
    IconvDecoder decoder(encoding.iconvName);
    for (const QByteArray& raw : evidence) {
        bool valid = true;
        const QString text = decoder.Decode(raw, &valid);
        reading.valid = reading.valid && valid;
        AddText(encoding, text, reading);
        if (encoding.doubleByte != DoubleByte::None)
            AddRows(encoding.doubleByte, raw, reading);
    }
    return reading;
}

// ---- Detection ----

// The components of a raw path, split at '/' and after each '\' (RAR 4
// writes it between components). The '\' stays with the piece before it: in
// CP932, GBK and Big5 it can be the second byte of a character, and after it
// a character starts either way.
QList<QByteArrayView> Components(QByteArrayView name)
{
    QList<QByteArrayView> components;
    qsizetype start = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] == '/' || name[i] == '\\') {
            components.append(name.sliced(start, i - start + (name[i] == '/' ? 0 : 1)));
            start = i + 1;
        }
    }
    components.append(name.sliced(start));
    return components;
}

// The distinct path components that hold a byte above 0x7F, each once: a
// folder name repeated in every path is one piece of evidence (repeating it
// would only make uchardet surer of a guess), and ASCII components
// ("IMG_0001.jpg") say nothing about the code page.
QList<QByteArray> Evidence(const QList<QByteArray>& rawNames)
{
    QList<QByteArray> evidence;
    QSet<QByteArray> seen;
    qsizetype bytes = 0;
    for (const QByteArray& name : rawNames) {
        for (const QByteArrayView view : Components(name)) {
            const QByteArray component = view.toByteArray();
            const bool ascii
                = std::all_of(component.begin(), component.end(), [](char c) { return uchar(c) < 0x80; });
            if (ascii || seen.contains(component))
                continue;
            if (bytes + component.size() > kMaxEvidenceBytes)
                return evidence;
            seen.insert(component);
            evidence.append(component);
            bytes += component.size() + 1;
        }
    }
    return evidence;
}

// uchardet's answer for the evidence, one component a line, as an offered
// encoding; null when it has none or one no Windows archiver writes.
const Encoding* DetectorAnswer(const QList<QByteArray>& evidence)
{
    const QByteArray text = evidence.join('\n');
    uchardet_t detector = uchardet_new();
    if (!detector)
        return nullptr;
    QByteArray charset;
    if (uchardet_handle_data(detector, text.constData(), size_t(text.size())) == 0) {
        uchardet_data_end(detector);
        charset = QByteArray(uchardet_get_charset(detector)).toUpper();
    }
    uchardet_delete(detector);
    for (const auto& special : kDetectorAnswers) {
        if (charset == special.uchardet)
            return special.name ? FindEncoding(special.name) : nullptr;
    }
    return FindEncoding(CanonicalNameEncoding(QString::fromLatin1(charset)).toLatin1());
}

// Whether uchardet's answer holds up. Its statistics tell apart code pages
// that read the same bytes as different letters of one kind (GBK and CP949,
// CP1251 and CP866), but on a few names it answers wildly. So its reading
// must be plausible, at least half of its letters common, and a
// Latin answer must beat CP437: a sample both read as Western letters is
// ambiguous, and ZIP's default stays.
bool Convincing(const Encoding& answer, const QList<QByteArray>& evidence)
{
    const Reading reading = Read(answer, evidence);
    if (!reading.Plausible() || reading.CommonShare() < 0.5)
        return false;
    return answer.script != Script::Latin || &answer == &Cp437() || !Read(Cp437(), evidence).Plausible();
}

// The candidates whose reading of the evidence is plausible and made mostly
// (four in five) of common letters, and of those the ones with the largest
// share of common letters. Between CP949 and a Chinese code page, a Korean
// reading of two or more syllables, two thirds of them frequent, wins; one of
// three or more syllables, none of them frequent, drops out.
QList<const Encoding*> PlausibleReadings(const QList<QByteArray>& evidence)
{
    QList<const Encoding*> found;
    double best = 0.8;
    Reading korean;
    for (const char* name : kLikelyCodePages) {
        const Encoding* candidate = FindEncoding(name);
        const Reading reading = Read(*candidate, evidence);
        if (!reading.Plausible() || reading.CommonShare() < best)
            continue;
        if (reading.CommonShare() > best)
            found.clear();
        best = reading.CommonShare();
        found.append(candidate);
        if (candidate->script == Script::Korean)
            korean = reading;
    }
    const Encoding* cp949 = FindEncoding("CP949");
    if (found.size() > 1 && found.contains(cp949)) {
        if (korean.hangul >= 2 && korean.frequentHangul * 3 >= korean.hangul * 2)
            return { cp949 };
        if (korean.hangul >= 3 && korean.frequentHangul == 0)
            found.removeOne(cp949);
    }
    return found;
}

// Whether two encodings give the same text for every name of the evidence.
bool ReadAlike(const Encoding& a, const Encoding& b, const QList<QByteArray>& evidence)
{
    IconvDecoder decoderA(a.iconvName);
    IconvDecoder decoderB(b.iconvName);
    return std::all_of(evidence.begin(), evidence.end(),
        [&](const QByteArray& raw) { return decoderA.Decode(raw) == decoderB.Decode(raw); });
}

} // namespace

NameEncodingChoice DetectNameEncoding(const QList<QByteArray>& rawNames)
{
    const QList<QByteArray> evidence = Evidence(rawNames);
    if (evidence.isEmpty())
        return { QStringLiteral("CP437"), NameEncodingSource::Ascii };
    const qsizetype highBytes = std::accumulate(
        evidence.begin(), evidence.end(), qsizetype(0), [](qsizetype sum, const QByteArray& raw) {
            return sum + std::count_if(raw.begin(), raw.end(), [](char c) { return uchar(c) >= 0x80; });
        });
    // A name or two in a double-byte code page can be valid UTF-8 by chance
    // (GBK "模式" is "ģʽ"): short evidence must also read plausibly.
    const Reading utf8 = Read(*FindEncoding("UTF-8"), evidence);
    if (utf8.valid && (highBytes >= kMinDetectorEvidence || utf8.Plausible()))
        return { QStringLiteral("UTF-8"), NameEncodingSource::Utf8 };
    const Encoding* answer = DetectorAnswer(evidence);
    const Encoding* found = nullptr;
    if (answer && highBytes >= kMinDetectorEvidence && Convincing(*answer, evidence)) {
        found = answer;
    } else {
        // Few names, or an answer that does not hold up: the one plausible
        // reading, or uchardet's answer when it is one of several and CP437 is not.
        const QList<const Encoding*> readings = PlausibleReadings(evidence);
        if (readings.size() == 1)
            found = readings.first();
        else if (answer && highBytes >= kMinTieBreakEvidence && readings.contains(answer)
            && !readings.contains(&Cp437()))
            found = answer;
    }
    if (!found)
        return { QStringLiteral("CP437"), NameEncodingSource::Fallback };
    // Western names another Latin code page reads as Windows-1252 does are
    // given the code page most of them come from ("Café" is alike in CP1250).
    const Encoding& windows1252 = *FindEncoding("CP1252");
    if (found->script == Script::Latin && found != &Cp437() && ReadAlike(*found, windows1252, evidence))
        found = &windows1252;
    return { QString::fromLatin1(found->name), NameEncodingSource::Detected };
}

NameEncodingChoice ChooseNameEncoding(const QList<QByteArray>& rawNames, const QString& setting)
{
    const QString chosen = CanonicalNameEncoding(setting);
    if (!chosen.isEmpty())
        return { chosen, NameEncodingSource::Setting };
    return DetectNameEncoding(rawNames);
}

QString DecodeName(QByteArrayView raw, const QString& encoding)
{
    const Encoding* known = FindEncoding(encoding.toLatin1());
    return IconvDecoder((known ? *known : Cp437()).iconvName).Decode(raw);
}

QString CanonicalNameEncoding(const QString& name)
{
    const QByteArray key = name.trimmed().toUpper().toLatin1();
    if (const Encoding* known = FindEncoding(key))
        return QString::fromLatin1(known->name);
    for (const auto& alias : kAliases) {
        if (key == alias.alias)
            return QString::fromLatin1(alias.name);
    }
    return QString();
}

bool IsValidNameEncodingSetting(const QString& value)
{
    return value.isEmpty() || !CanonicalNameEncoding(value).isEmpty();
}

QList<NameEncodingOption> NameEncodingOptions()
{
    QList<NameEncodingOption> options;
    for (const Encoding& encoding : kEncodings)
        options.append({ QString::fromLatin1(encoding.name), QString::fromLatin1(encoding.description) });
    return options;
}
