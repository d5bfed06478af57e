#!/usr/bin/env python3
"""Writes the analyser's varied benchmark corpus: distinct Japanese sentences, one a line, UTF-8,
at least MIN_BYTES of them. Real sentences come first (the travel corpora, the phrase data, the
graded quality corpora, the robustness inputs); the rest is composed from the dictionary's sources
(data/jcdict: nouns, places, numbers, verbs, adjectives, adverbs) inflected by the conjugation
table (data/grammar/katuyou.txt) into clauses of many shapes and lengths. The same sources give the
same corpus (the choices come from a seeded generator).
    make_varied_corpus.py OUTPUT [MIN_BYTES]
"""
import pathlib
import random
import sys

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[2]
sys.path.insert(0, str(HERE))
import make_bench_corpus  # noqa: E402  (its real sentences)

MIN_BYTES = 800_000


def lines_of(path):
    return [line.rstrip("\n") for line in open(path, encoding="utf-8")]


def real_sentences():
    out = [line for line in lines_of(HERE / "travel_corpus.txt") if line]
    out += make_bench_corpus.phrase_sentences() + make_bench_corpus.parser_sentences()
    quality = ROOT / "tolvane/quality"
    out += [line.split("\t")[0] for line in lines_of(quality / "travel.tsv") if line and not line.startswith("#")]
    out += [line for line in lines_of(quality / "robustness.txt") if line and not line.startswith("#")]
    out += make_bench_corpus.composed()
    return out


def conjugations():
    """Type number -> {form name: ending}, from the conjugation table."""
    types, current = {}, None
    for line in lines_of(ROOT / "data/grammar/katuyou.txt"):
        if line.startswith("//"):
            continue
        if not line.strip():
            current = None
            continue
        fields = line.split()
        if current is None:
            current = {}
            types[len(types) + 1] = current
        elif len(fields) >= 2:
            current.setdefault(fields[0], "" if fields[1] == "*" else fields[1])
    return types


def dictionary_words():
    """(headword, group.position, conjugation type) of every plain entry of the dictionary sources."""
    words = []
    for path in sorted((ROOT / "data/jcdict").glob("*.tsv")):
        for line in lines_of(path):
            fields = line.split("\t")
            if line.startswith(("#", "+")) or len(fields) < 3 or fields[1] == "c":
                continue
            try:
                conj = int(fields[2].split(":")[0])
            except ValueError:
                conj = 0
            words.append((fields[0], fields[1], conj))
    return words


class Vocabulary:
    def __init__(self):
        self.forms = conjugations()
        nouns, places, numbers, counters, adverbs, verbs, i_adj, na_adj = ([] for _ in range(8))
        for word, pos, conj in dictionary_words():
            group, _, position = pos.partition(".")
            if group == "6" and position in ("1", "2", "10"):
                nouns.append(word)
            elif group == "6" and position in ("4", "5", "6", "3"):
                places.append(word)
            elif pos == "6.7" and len(word) == 1:
                numbers.append(word)
            elif pos == "14.3":
                counters.append(word)
            elif group == "8":
                adverbs.append(word)
            elif group == "2" and conj in self.forms and self.forms[conj].get("基本形"):
                if word.endswith(self.forms[conj]["基本形"]):
                    verbs.append((word, conj))
            elif group == "3" and conj in (18, 19, 20) and word.endswith("い"):
                i_adj.append((word, conj))
            elif group == "3" and conj in (21, 22, 23):
                na_adj.append((word, conj))
        self.nouns = sorted(set(nouns + places))
        self.places = sorted(set(places)) or self.nouns
        self.numbers = sorted(set(numbers)) or ["一"]
        self.counters = sorted(set(counters)) or ["つ"]
        self.adverbs = sorted(set(adverbs))
        self.verbs = sorted(set(verbs))
        self.i_adj = sorted(set(i_adj))
        self.na_adj = sorted(set(na_adj))

    def form(self, word, conj, name):
        """The word in the named form of its type (the base form's ending swapped for the form's)."""
        table = self.forms[conj]
        base = table.get("基本形", "")
        stem = word[: len(word) - len(base)] if base and word.endswith(base) else word
        return stem + table.get(name, "")


PARTICLES_OBJECT = ["を", "が", "は", "も", "に", "で", "から", "まで", "と", "へ"]
TIMES = ["今日", "明日", "昨日", "毎朝", "夜", "朝", "午後", "来週", "先週", "今年", "去年", "週末", "さっき", "今"]
CONNECTORS = ["、", "が、", "ので、", "から、", "けれども、", "のに、", "し、"]
ENDS = ["。", "。", "。", "か。", "よ。", "ね。", "！", "？"]


# A verb's predicate shapes: the form (None for the dictionary form) and what follows it.
VERB_SHAPES = [(None, ""), ("基本連用形", "ます"), ("基本連用形", "ました"), ("基本連用形", "ません"), ("タ形", ""),
               ("タ系連用テ形", "いる"), ("タ系連用テ形", "ください"), ("未然形", "ない"), ("未然形", "なかった"),
               ("基本連用形", "たいです"), ("タ系条件形", ""), ("基本条件形", ""), ("意志形", ""),
               ("タ系連用テ形", "もいいですか"), (None, "ことができます"), ("タ系連用タリ形", "します")]


def verb_predicate(v, rng):
    word, conj = rng.choice(v.verbs)
    form, tail = VERB_SHAPES[rng.randrange(len(VERB_SHAPES))]
    return (word if form is None else v.form(word, conj, form)) + tail


def adjective_predicate(v, rng):
    if v.na_adj and rng.random() < 0.35:
        word, conj = rng.choice(v.na_adj)
        word = word[:-1] if word.endswith("だ") else word
        return word + rng.choice(["です", "でした", "だ", "ではありません", "になりました", "な" + rng.choice(v.nouns)])
    word, conj = rng.choice(v.i_adj)
    name = rng.choice(["基本形", "タ形", "タ系連用テ形", "基本連用形", "基本条件形"])
    tail = {"基本形": rng.choice(["", "です", "でしょう"]), "タ形": rng.choice(["", "です"]),
            "タ系連用テ形": "、" + rng.choice(v.i_adj)[0], "基本連用形": rng.choice(["なりました", "ありません"]),
            "基本条件形": ""}[name]
    return v.form(word, conj, name) + tail


def noun_phrase(v, rng):
    pick = rng.randrange(6)
    if pick == 0:
        return rng.choice(v.nouns) + "の" + rng.choice(v.nouns)
    if pick == 1:
        return rng.choice(v.numbers) + rng.choice(v.counters) + "の" + rng.choice(v.nouns)
    if pick == 2 and v.i_adj:
        return rng.choice(v.i_adj)[0] + rng.choice(v.nouns)
    if pick == 3:
        return rng.choice(v.places) + "の" + rng.choice(v.nouns)
    return rng.choice(v.nouns)


def clause(v, rng):
    parts = []
    if rng.random() < 0.3:
        parts.append(rng.choice(TIMES) + rng.choice(["", "は", "、"]))
    if rng.random() < 0.4:
        parts.append(rng.choice(v.places) + rng.choice(["で", "に", "から", "まで"]))
    shape = rng.randrange(4)
    if shape == 0:
        parts.append(noun_phrase(v, rng) + rng.choice(["は", "が"]) + adjective_predicate(v, rng))
    elif shape == 1:
        parts.append(noun_phrase(v, rng) + rng.choice(["は", "が", "も"]) + noun_phrase(v, rng) +
                     rng.choice(["です", "でした", "ではありません", "だそうです"]))
    else:
        if rng.random() < 0.8:
            parts.append(noun_phrase(v, rng) + rng.choice(PARTICLES_OBJECT))
        if v.adverbs and rng.random() < 0.3:
            parts.append(rng.choice(v.adverbs))
        parts.append(verb_predicate(v, rng))
    return "".join(parts)


def composed(v, rng):
    text = clause(v, rng)
    for _ in range(rng.choice([0, 0, 0, 0, 1, 1, 2, 3])):
        text += rng.choice(CONNECTORS) + clause(v, rng)
    return text + rng.choice(ENDS)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: make_varied_corpus.py OUTPUT [MIN_BYTES]")
    output = pathlib.Path(sys.argv[1])
    min_bytes = int(sys.argv[2]) if len(sys.argv) == 3 else MIN_BYTES
    seen = dict.fromkeys(s for s in real_sentences() if s.strip())
    size = sum(len(s.encode("utf-8")) + 1 for s in seen)
    v = Vocabulary()
    rng = random.Random(69)
    misses = 0
    while size < min_bytes and misses < 100_000:
        sentence = composed(v, rng)
        if sentence in seen:
            misses += 1
            continue
        seen[sentence] = None
        size += len(sentence.encode("utf-8")) + 1
    output.write_text("\n".join(seen) + "\n", encoding="utf-8")
    print(f"{output.name}: {len(seen)} distinct lines, {size} bytes")


if __name__ == "__main__":
    main()
