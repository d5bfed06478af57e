#pragma once
// The texts of the setup hooks' boxes and the names they write, as the product has them.
#include <string_view>

namespace karavel::setup {

inline constexpr std::u16string_view kCaption = u"ウェンドリック 中国セットアップ";
inline constexpr std::u16string_view kInstallSucceeded = u"インストールが正常に終了しました。\nOKを押すと再起動します。";
inline constexpr std::u16string_view kInstallFailed = u"インストールに失敗しました。\nOKを押すと再起動します。";
inline constexpr std::u16string_view kUninstallNeedsReboot =
    u"アンインストールを完全にするために、お手数ですが再起動後、もう一度ﾌﾟﾛｸﾞﾗﾑの削除を行ってください。\n"
    u"OKを押すと再起動します。";
inline constexpr std::u16string_view kErrorCaption = u"Error";

// The start of the product's Start-menu shortcut name.
inline constexpr std::u16string_view kProductShortcut = u"ウェンドリック 中国";

// The default user names: the product name in Japanese and Chinese, and its pinyin.
inline constexpr std::u16string_view kDefaultNameJ = u"Fennoru";
inline constexpr std::u16string_view kDefaultNameC = u"Fennoru";
inline constexpr std::u16string_view kDefaultNameP = u"fēn nò rú";

}  // namespace karavel::setup
