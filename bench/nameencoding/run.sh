#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures how often the code page of legacy archive names is detected, on
# real text: short phrases from the software translations installed under
# /usr/share/locale (Japanese, Chinese, Korean, Russian, German, French,
# Spanish), written in the code page Windows uses for the language, as
#   one   - one name per archive ("phrase.jpg"; the same evidence as a
#           folder of camera-named photos, "phrase/IMG_0001.jpg")
#   five  - five named photos per archive ("Album/phrase.jpg")
# Only every second translation file is sampled: the others gave the list of
# frequent Hangul syllables the detection uses (`run.sh hangul` prints it).
#
# Usage: bench/nameencoding/run.sh [one|five|hangul] [SAMPLES_PER_LANGUAGE]
set -euo pipefail

REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
MODE="${1:-one}"
SAMPLES="${2:-300}"
BUILD="$REPO/build"

generate() {
  python3 - "$@" <<'PY'
import collections, gettext, glob, random, re, sys
mode, samples = sys.argv[1], int(sys.argv[2])
# language folder, code page the names are written in, as iconv names it
languages = [("ja", "CP932"), ("zh_CN", "GBK"), ("zh_TW", "CP950"), ("ko", "CP949"), ("ru", "CP1251"),
             ("ru", "CP866"), ("de", "CP1252"), ("de", "CP437"), ("fr", "CP1252"), ("fr", "CP437"),
             ("es", "CP1252")]
east_asian = {"ja", "zh_CN", "zh_TW", "ko"}

def messages(language, half):
    files = sorted(glob.glob("/usr/share/locale/%s/LC_MESSAGES/*.mo" % language))
    for index, path in enumerate(files):
        if index % 2 != half:
            continue
        try:
            catalog = gettext.GNUTranslations(open(path, "rb"))._catalog
        except Exception:
            continue
        for text in catalog.values():
            if isinstance(text, str) and not re.search(r"[%{<\\]", text):
                yield text

def phrases(language):
    found = set()
    for text in messages(language, 1):
        if language in east_asian:
            for chunk in re.split(r"[\s、。，,：:；;（）()「」『』\[\]\"'!?！？.…/・\-]+", text):
                if 2 <= len(chunk) <= 8 and any(ord(c) > 0x7F for c in chunk):
                    found.add(chunk)
        else:
            words = [w for w in re.split(r"[^\w]+", text) if w and not re.search(r"[\d_]", w)]
            for i in range(len(words)):
                for n in (1, 2, 3):
                    phrase = " ".join(words[i:i + n])
                    if len(words[i:i + n]) == n and 4 <= len(phrase) <= 24 and any(ord(c) > 0x7F for c in phrase):
                        found.add(phrase)
    return sorted(found)

if mode == "hangul":
    counts = collections.Counter(c for text in messages("ko", 0) for c in text if 0xAC00 <= ord(c) <= 0xD7A3)
    print("".join(sorted((c for c, _ in counts.most_common(200)), key=ord)))
    sys.exit()
random.seed(18)
for language, code_page in languages:
    pool = phrases(language)
    random.shuffle(pool)
    for i in range(min(samples, len(pool))):
        if mode == "one":
            names = [pool[i] + ".jpg"]
        else:
            names = ["Album/%s.jpg" % pool[(i * 5 + j) % len(pool)] for j in range(5)]
        print("\t".join(["%s %s" % (language, code_page), code_page] + names))
PY
}

if [ "$MODE" = hangul ]; then
  generate hangul 0
  exit 0
fi

cmake -S "$REPO" -B "$BUILD" -G Ninja >/dev/null
cmake --build "$BUILD" --target pictrove_bench_nameencoding -j2 >/dev/null ||
  { echo "The benchmark program did not build" >&2; exit 1; }

echo "Names per archive: $MODE; right = every name decoded back to itself."
generate "$MODE" "$SAMPLES" | "$BUILD/bench/nameencoding/pictrove_bench_nameencoding" | python3 -c '
import collections, sys
rows = collections.OrderedDict()
for line in sys.stdin:
    label, *rest = line.rstrip("\n").split("\t")
    row = rows.setdefault(label, collections.Counter())
    if rest[0] == "unencodable":
        row["skipped"] += 1
    elif rest[2] == "right":
        row["right"] += 1
    elif rest[1] == "fallback":
        row["kept CP437"] += 1
    else:
        row["wrong"] += 1
print("%-14s %7s %11s %6s %8s" % ("", "right", "kept CP437", "wrong", "skipped"))
for label, row in rows.items():
    total = row["right"] + row["kept CP437"] + row["wrong"]
    print("%-14s %7s %11d %6d %8d" % (label, "%d/%d" % (row["right"], total), row["kept CP437"], row["wrong"], row["skipped"]))
'
