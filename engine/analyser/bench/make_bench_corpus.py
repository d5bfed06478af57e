#!/usr/bin/env python3
"""Writes bench_corpus.txt, the analyser benchmark's corpus: distinct everyday travel sentences,
one a line, UTF-8. They come from travel_corpus.txt, the phrase data (every slot filled with its
default and with each alternative), the parser's travel corpus, and sentences composed here from
frames and fillers. Run it again after any of those sources changes:
    engine/analyser/bench/make_bench_corpus.py
"""
import pathlib
import re

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[2]

# What a phrase's placeholder slot stands for in a sentence of the corpus.
PLACEHOLDERS = {
    "（時間）": "三時", "（駅名）": "北京西駅", "（都市名）": "上海", "（ユーザー名）": "田中",
    "（ホテル名）": "北京飯店", "（部屋番号）": "五〇八号室", "（観光地）": "故宮", "（枚数）": "二枚",
    "（人数）": "三人",
}

PLACES = ["駅", "空港", "ホテル", "銀行", "郵便局", "病院", "薬局", "トイレ", "地下鉄の駅", "バス停",
          "博物館", "美術館", "デパート", "スーパー", "コンビニ", "レストラン", "喫茶店", "両替所",
          "警察署", "日本大使館", "公園", "市場", "本屋", "映画館", "切符売り場", "観光案内所",
          "動物園", "お寺", "港", "駐車場"]
PLACE_FRAMES = ["{}はどこですか。", "一番近い{}はどこにありますか。", "{}までどのくらいかかりますか。",
                "{}へ行きたいのですが、道を教えてください。", "{}まで歩いて行けますか。",
                "{}はここから遠いですか。", "{}の前で待っています。", "すみません、{}を探しています。",
                "{}までタクシーでいくらですか。", "{}は何時に開きますか。", "{}は何時に閉まりますか。",
                "この近くに{}はありますか。", "{}への行き方を地図に書いてもらえますか。",
                "明日の朝、{}に行く予定です。"]

FOODS = ["餃子", "小籠包", "北京ダック", "麻婆豆腐", "チャーハン", "ラーメン", "肉まん", "酢豚", "春巻き",
         "杏仁豆腐", "焼きそば", "お粥", "担々麺", "回鍋肉", "青椒肉絲", "エビチリ", "卵スープ", "白いご飯",
         "ジャスミン茶", "ビール", "紹興酒", "烏龍茶", "オレンジジュース", "コーヒー", "水", "果物", "饅頭",
         "豆乳", "油条", "火鍋"]
FOOD_FRAMES = ["{}をください。", "{}を一つお願いします。", "{}はありますか。", "{}をもう一つください。",
               "この店の{}はおいしいですか。", "{}は辛いですか。", "{}を食べてみたいです。",
               "{}はいくらですか。", "{}を持ち帰りにできますか。", "昨日の夜、{}を食べました。",
               "{}を二人分お願いします。"]

GOODS = ["お土産", "絹のスカーフ", "お茶の葉", "扇子", "切手", "地図", "電池", "傘", "帽子", "靴", "シャツ",
         "財布", "時計", "辞書", "絵はがき", "歯ブラシ", "薬", "雑誌", "新聞", "かばん", "眼鏡", "携帯電話",
         "カメラ", "フィルム", "手袋", "セーター", "茶碗", "箸", "印鑑", "石鹸"]
GOODS_FRAMES = ["{}を買いたいです。", "{}はどこで売っていますか。", "この{}はいくらですか。",
                "もう少し安い{}はありませんか。", "{}を見せてください。", "{}をなくしました。",
                "{}を部屋に忘れました。", "{}を包んでもらえますか。", "{}を二つください。",
                "ほかの色の{}はありますか。"]

CITIES = ["北京", "上海", "西安", "広州", "杭州", "蘇州", "南京", "成都", "重慶", "桂林", "香港", "大連",
          "青島", "天津", "昆明", "武漢", "厦門", "洛陽", "ラサ", "瀋陽"]
CITY_FRAMES = ["{}行きの切符を一枚ください。", "{}までの飛行機は一日何便ありますか。",
               "{}行きの列車は何時に出ますか。", "{}には何時に着きますか。",
               "{}で乗り換えなければなりませんか。", "{}に三日間滞在します。", "{}は今、寒いですか。",
               "{}の名物料理は何ですか。", "{}までの寝台券はまだありますか。", "来週、{}へ行きます。",
               "{}から来た友達に会います。", "{}の有名な観光地を教えてください。"]

TIMES = ["七時", "八時半", "九時", "十時十五分", "正午", "午後一時", "午後三時", "夕方六時", "夜八時",
         "夜十一時", "明日の朝", "明後日", "月曜日", "金曜日の夜", "週末"]
TIME_FRAMES = ["{}に起こしてください。", "{}に予約をお願いします。", "{}にロビーで会いましょう。",
               "{}までに戻ります。", "{}に出発したいです。", "{}のバスに乗ります。", "{}は空いていますか。"]

SYMPTOMS = ["頭が痛い", "熱がある", "お腹が痛い", "喉が痛い", "咳が出る", "気分が悪い", "歯が痛い",
            "足をくじいた", "めまいがする", "寒気がする", "下痢をしている", "吐き気がする"]
SYMPTOM_FRAMES = ["{}んです。", "昨日から{}んです。", "子供が{}んです。",
                  "友達が{}ので、医者を呼んでください。", "{}ので、薬をください。"]

ROOM_THINGS = ["エアコン", "テレビ", "シャワー", "電気", "冷蔵庫", "鍵", "電話", "トイレ", "ドライヤー", "金庫"]
ROOM_FRAMES = ["部屋の{}が壊れています。", "{}の使い方を教えてください。", "{}が動きません。",
               "すぐに{}を直してもらえますか。"]

PEOPLE = ["一人", "二人", "三人", "四人", "五人", "六人"]
PEOPLE_FRAMES = ["{}で予約したいのですが。", "{}ですが、席はありますか。", "{}で泊まれる部屋はありますか。"]


def lines_of(path):
    return [line.rstrip("\n") for line in open(path, encoding="utf-8")]


def with_placeholders_filled(sentence):
    for placeholder, text in PLACEHOLDERS.items():
        sentence = sentence.replace(placeholder, text)
    return sentence


def phrase_sentences():
    """Every phrase of the phrase data, its slot filled with the default and each alternative."""
    out = []
    current = None
    for line in lines_of(ROOT / "data/phrases/phrases.txt"):
        if not line.strip() or line.startswith(("#", "@")):
            continue
        japanese = line.split("|")[0].strip()
        if line.startswith("+"):
            if current is not None:
                out.append(re.sub(r"<[^>]*>", japanese[1:].strip(), current, count=1))
            continue
        current = japanese
        out.append(re.sub(r"<([^>]*)>", r"\1", japanese))
    return [with_placeholders_filled(s) for s in out]


def parser_sentences():
    path = ROOT / "engine/morvandel/corpus/travel.tsv"
    return [line.split("\t")[0] for line in lines_of(path) if line and not line.startswith("#")]


def composed():
    groups = [(PLACE_FRAMES, PLACES), (FOOD_FRAMES, FOODS), (GOODS_FRAMES, GOODS), (CITY_FRAMES, CITIES),
              (TIME_FRAMES, TIMES), (SYMPTOM_FRAMES, SYMPTOMS), (ROOM_FRAMES, ROOM_THINGS),
              (PEOPLE_FRAMES, PEOPLE)]
    out = [frame.format(word) for frames, words in groups for frame in frames for word in words]
    out += [f"{city}で{food}を食べました。" for city in CITIES for food in FOODS]
    out += [f"{city}で{goods}を買いました。" for city in CITIES for goods in GOODS]
    return out


def main():
    sentences = [line for line in lines_of(HERE / "travel_corpus.txt") if line]
    sentences += phrase_sentences() + parser_sentences() + composed()
    distinct = list(dict.fromkeys(s for s in sentences if s))
    (HERE / "bench_corpus.txt").write_text("\n".join(distinct) + "\n", encoding="utf-8")
    print(f"{len(distinct)} distinct sentences, {sum(len(s) for s in distinct)} characters")


if __name__ == "__main__":
    main()
