#pragma once
// The phrase book's own texts that its screens show besides those of the data files.
#include <string_view>

namespace karavel::phrasebook::texts {

// At start-up, when the phrase file and its backup are both damaged.
inline constexpr std::u16string_view kDamagedPhraseFile =
    u"文例ファイルが壊れています。読み込めた文例だけを表示します。\n"
    u"この状態では、お気に入りや選んだ語句の変更は保存されません。";

// The direct input is longer than the translation engine reads: only its start is translated.
inline constexpr std::u16string_view kDirectInputCut =
    u"入力された文が長すぎるため、先頭の129文字だけを翻訳します。";

}  // namespace karavel::phrasebook::texts
