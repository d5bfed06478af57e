#pragma once
// The phrase book's own texts that its screens show besides those of the data files.
#include <string_view>

namespace karavel::phrasebook::texts {

// At start-up, when the phrase file and its backup are both damaged.
inline constexpr std::u16string_view kDamagedPhraseFile =
    u"文例ファイルが壊れています。読み込めた文例だけを表示します。\n"
    u"この状態では、お気に入りや選んだ語句の変更は保存されません。";

// At a load that found the phrase file damaged (cut short, or not what was last written) and took
// a sound copy in its place.
inline constexpr std::u16string_view kPhrasesFromBackup =
    u"文例ファイルが壊れていたため、バックアップから読み込みました。";
inline constexpr std::u16string_view kPhrasesFromResetCopy =
    u"文例ファイルとバックアップが壊れていたため、初期状態の文例を読み込みました。\n"
    u"お気に入りや選んだ語句は初期状態に戻っています。";
// The search history file was not what was last written: it starts empty.
inline constexpr std::u16string_view kHistoryDamaged = u"検索履歴が壊れていたため、空にしました。";

// A save of the phrase data or the search history that could not be written (a full or
// write-protected card); what changed is kept and saved at the next chance.
inline constexpr std::u16string_view kChangesNotSaved =
    u"お気に入りや選んだ語句、検索履歴を保存できませんでした。\n"
    u"メモリカードの空き容量と、書き込み禁止になっていないかを確認してください。";
inline constexpr std::u16string_view kFavouriteNotSaved =
    u"お気に入り文例を保存できませんでした。\n"
    u"メモリカードの空き容量と、書き込み禁止になっていないかを確認してください。";
// The same at a registration while the phrase file is damaged (never written over).
inline constexpr std::u16string_view kFavouriteNotSavedDamaged =
    u"文例ファイルが壊れているため、お気に入り文例を保存できません。";
// The exit, when what changed could not be written: OK ends without it, Cancel stays.
inline constexpr std::u16string_view kExitWithoutSaving =
    u"変更を保存できませんでした。\n"
    u"メモリカードの空き容量と、書き込み禁止になっていないかを確認してください。\n"
    u"保存しないで終了しますか？";

// Settings found damaged at start-up: kept aside, and the program goes on with its defaults.
inline constexpr std::u16string_view kSettingsSetAside =
    u"設定ファイルが壊れていたため、初期設定で起動します。\n"
    u"壊れたファイルは別の名前で残してあります。";

// Shipped data that does not match the manifest the build wrote beside it (%s: its device path):
// the program does not start on it.
inline constexpr std::u16string_view kDamagedShippedData =
    u"データファイル(%s)が壊れているため、起動できません。\n"
    u"Karavelフォルダをメモリカードに入れ直してください。";

// The direct input is longer than the translation engine reads: only its start is translated.
inline constexpr std::u16string_view kDirectInputCut =
    u"入力された文が長すぎるため（翻訳できるのは129文字まで）、文または語の区切りまでを翻訳します。"
    u"翻訳されなかった部分は〔未翻訳：…〕と示します。";
// How the page shows the part of a direct input that was left untranslated.
inline constexpr std::u16string_view kUntranslatedOpen = u"〔未翻訳：";
inline constexpr std::u16string_view kUntranslatedClose = u"〕";

}  // namespace karavel::phrasebook::texts
