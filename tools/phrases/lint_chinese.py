#!/usr/bin/env python3
"""Checks the Chinese of the phrase book's demo data against the Unihan database.

For every text with simplified, traditional and pinyin columns (phrases and their alternatives,
proper nouns, dishes, memo):
  - the traditional text has a traditional form of each simplified character, or the same one where
    that is also the traditional form;
  - the pinyin reads the simplified text syllable by syllable: each syllable is a reading of its
    character, toneless for the neutral tone; 一 and 不 may carry their spoken tones.
Usage: lint_chinese.py <data/phrases folder> [Unihan folder]
"""
import bz2
import os
import re
import sys
import unicodedata

SANDHI = {"一": {"yī", "yí", "yì"}, "不": {"bù", "bú"}}
# Standard traditional forms that Unihan records only as semantic variants.
TRADITIONAL_EXTRA = {("游", "遊"), ("卧", "臥")}
TONELESS = str.maketrans("āáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜ", "aaaaeeeeiiiioooouuuuüüüü")


def nfc(text):
    return unicodedata.normalize("NFC", text)


def read_unihan(folder, name, fields):
    values = {}
    with bz2.open(os.path.join(folder, name), "rt", encoding="utf-8") as lines:
        for line in lines:
            if not line.startswith("U+"):
                continue
            code, field, value = line.rstrip("\n").split("\t", 2)
            if field in fields:
                values.setdefault(chr(int(code[2:], 16)), []).append((field, value))
    return values


def readings_of(entries):
    readings = set()
    for field, value in entries:
        for item in value.split():
            item = item.split(":", 1)[-1]
            for reading in item.split(","):
                reading = reading.strip("*")
                if reading:
                    readings.add(nfc(reading.lower()))
    return readings


def variants_of(entries):
    chars = set()
    for _, value in entries:
        for item in value.split():
            code = item.split("<", 1)[0]
            if code.startswith("U+"):
                chars.add(chr(int(code[2:], 16)))
    return chars


def is_hanzi(char):
    return "\u3400" <= char <= "\u9fff" or "\uf900" <= char <= "\ufaff" or "\U00020000" <= char <= "\U0003ffff"


class Checker:
    def __init__(self, unihan):
        raw = read_unihan(unihan, "Unihan_Readings.txt.bz2", {"kMandarin", "kHanyuPinyin", "kXHC1983", "kTGHZ2013"})
        self.readings = {char: readings_of(entries) for char, entries in raw.items()}
        variants = read_unihan(unihan, "Unihan_Variants.txt.bz2", {"kTraditionalVariant", "kSimplifiedVariant"})
        self.traditional = {c: variants_of([e for e in v if e[0] == "kTraditionalVariant"]) for c, v in variants.items()}
        self.simplified = {c: variants_of([e for e in v if e[0] == "kSimplifiedVariant"]) for c, v in variants.items()}
        self.errors = []

    def syllables_of(self, char):
        readings = set(self.readings.get(char, set())) | SANDHI.get(char, set())
        return readings | {r.translate(TONELESS) for r in readings}

    def check_script(self, where, simplified, traditional):
        if len(simplified) != len(traditional):
            self.errors.append(f"{where}: {simplified} / {traditional}: lengths differ")
            return
        for s, t in zip(simplified, traditional):
            forms = self.traditional.get(s, set())
            if s == t and forms and s not in forms:
                self.errors.append(f"{where}: {s} is a simplified form ({simplified} / {traditional})")
                continue
            if s == t or t in self.traditional.get(s, set()) or s in self.simplified.get(t, set()) \
                    or (s, t) in TRADITIONAL_EXTRA:
                continue
            self.errors.append(f"{where}: {t} is not a traditional form of {s} ({simplified} / {traditional})")

    def check_pinyin(self, where, simplified, pinyin):
        chars = [c for c in simplified if is_hanzi(c)]
        letters = re.sub(r"[^a-zü\u0300-\u036f\u00e0-\u01dc]", "", nfc(pinyin.lower()))
        # Can letters[i:] be read as chars[k:]?  Memoised over (i, k).
        memo = {}

        def fits(i, k):
            if k == len(chars):
                return i == len(letters)
            key = (i, k)
            if key not in memo:
                memo[key] = any(letters.startswith(s, i) and fits(i + len(s), k + 1)
                                for s in self.syllables_of(chars[k]))
            return memo[key]

        if not fits(0, 0):
            self.errors.append(f"{where}: pinyin \"{pinyin}\" does not read \"{simplified}\"")

    def check(self, where, simplified, traditional, pinyin):
        self.check_script(where, simplified, traditional)
        self.check_pinyin(where, simplified, pinyin)


def entries(path, columns):
    """(line number, first `columns` texts) of the entry lines of a description file."""
    with open(path, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            line = line.strip()
            if not line or line.startswith("#") or line.startswith("@"):
                continue
            texts = [t.strip() for t in line.lstrip("+").split("|")]
            if len(texts) >= columns:
                yield number, texts


def main():
    data = sys.argv[1]
    unihan = sys.argv[2] if len(sys.argv) > 2 else "/usr/share/unicode"
    if not os.path.exists(os.path.join(unihan, "Unihan_Readings.txt.bz2")):
        print("Unihan data not found; nothing checked")
        return 77
    checker = Checker(unihan)
    for name in ("phrases.txt", "nouns.txt", "dishes.txt"):
        for number, texts in entries(os.path.join(data, name), 4):
            checker.check(f"{name}:{number}", texts[1], texts[2], texts[3])
    memo = {}
    for number, line in enumerate(open(os.path.join(data, "memo.txt"), encoding="utf-8"), 1):
        if ":" in line and not line.startswith("#"):
            key, text = line.split(":", 1)
            memo[key.strip()] = text.strip()
    checker.check("memo.txt", memo.get("S", ""), memo.get("T", ""), memo.get("P", ""))
    for error in checker.errors:
        print(error)
    return 1 if checker.errors else 0


if __name__ == "__main__":
    sys.exit(main())
