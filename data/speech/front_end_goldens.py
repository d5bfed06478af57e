#!/usr/bin/env python3
"""Pins what the Chinese front end makes of the phrase book's Chinese lines.

front_end_goldens.py SPEECHDUMP RESOURCE PHRASES GOLDEN [--update]

PHRASES is the phrase book's simplified phrase file as the phrase builder writes it (UTF-16,
tab-separated, the Chinese in the sixth field). Each line's pieces between punctuation, with the
slot's brackets dropped, go through speechdump; its output must equal GOLDEN (or replaces it with
--update).
"""
import difflib
import re
import subprocess
import sys

CHINESE_FIELD = 5
PIECE = re.compile(r"[\u4e00-\u9fff]+")


def pieces(phrase_file):
    text = open(phrase_file, "rb").read().decode("utf-16")
    out = []
    for line in text.splitlines():
        fields = line.split("\t")
        if len(fields) <= CHINESE_FIELD:
            continue
        chinese = fields[CHINESE_FIELD].replace("（", "").replace("）", "")
        for piece in PIECE.findall(chinese):
            if piece not in out:
                out.append(piece)
    return out


def main(argv):
    if len(argv) not in (5, 6):
        sys.exit(__doc__)
    speechdump, resource, phrases, golden = argv[1:5]
    texts = pieces(phrases)
    if not texts:
        sys.exit("no Chinese lines in " + phrases)
    dump = subprocess.run([speechdump, resource, *texts], check=True, capture_output=True, text=True).stdout
    if len(argv) == 6 and argv[5] == "--update":
        open(golden, "w", encoding="utf-8").write(dump)
        return 0
    expected = open(golden, encoding="utf-8").read()
    if dump == expected:
        print("%d pieces of %s match" % (len(texts), golden))
        return 0
    sys.stdout.writelines(difflib.unified_diff(expected.splitlines(True), dump.splitlines(True), golden, "speechdump"))
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
