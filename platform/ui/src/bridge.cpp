#include "karavel/ui/bridge.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "karavel/platform/resources.h"
#include "karavel/ui/images.h"
#include "socket_loop.h"

namespace karavel::ui {

namespace {

constexpr std::size_t kMaxHeader = 16 * 1024;
constexpr std::size_t kMaxBody = 64 * 1024;
constexpr std::uintmax_t kMaxPicture = 8 * 1024 * 1024;
// A request must have sent its head within this time, and then its body within the next.
constexpr auto kHeaderTime = std::chrono::seconds(2);
constexpr auto kBodyTime = std::chrono::seconds(5);
// Connections that are sending or being answered; the event streams are counted apart.
constexpr int kMaxConnections = 256;
constexpr int kMaxStreams = 16;
// Actions waiting for the program at once; 503 refusals still being closed.
constexpr int kMaxActions = 8;
constexpr int kMaxRefusals = 32;
// How long a page waits for a screen from a program that is not busy with an action.
constexpr auto kScreenPatience = std::chrono::seconds(20);
// An event stream says it is there this often, so that a dead peer is noticed.
constexpr auto kStreamKeepAlive = std::chrono::seconds(15);

// The fonts the set-up installs for Japanese (IPA Gothic) and for Chinese (WenQuanYi Micro Hei),
// so that kanji take Japanese shapes and hanzi Chinese ones.
#define KARAVEL_JAPANESE_FONTS "\"IPAPGothic\",\"IPAGothic\",\"Noto Sans CJK JP\",sans-serif"
#define KARAVEL_CHINESE_FONTS "\"Karavel Latin\",\"WenQuanYi Micro Hei\",\"Noto Sans CJK SC\",sans-serif"
// Pinyin's letters from a Latin font: WenQuanYi Micro Hei draws the third tone's ǎ ǒ ǐ ǔ blank.
#define KARAVEL_LATIN_FACE \
  "@font-face{font-family:\"Karavel Latin\";src:local(\"DejaVu Sans\");unicode-range:U+0000-024F,U+0300-036F}"

// Pictures and frames come only from the bridge itself; no page but the screen page runs a
// script, and that one only the bridge's own.
constexpr const char* kContentSecurityPolicy =
    "default-src 'none'; img-src 'self'; style-src 'unsafe-inline'; frame-src 'self'; "
    "form-action 'self'; frame-ancestors 'self'; base-uri 'none'";
constexpr const char* kScriptPolicy =
    "default-src 'none'; script-src 'self'; connect-src 'self'; img-src 'self'; style-src 'unsafe-inline'; "
    "frame-src 'self'; form-action 'self'; frame-ancestors 'self'; base-uri 'none'";

// The screen page's script: it follows the event stream and, when the state it names is not the
// one the page shows, fetches the screen page again and puts its body in place, keeping what the
// user is typing into the field that has the focus.
constexpr const char* kPageScript = R"js((function () {
  'use strict';
  var token = new URLSearchParams(location.search).get('t') || '';
  var page = '/?t=' + encodeURIComponent(token);
  var state = document.documentElement.getAttribute('data-state');
  var fetching = false, again = false;
  function swap(doc) {
    var active = document.activeElement, typed = null;
    if (active && active.tagName === 'INPUT' && active.name && active.value !== active.defaultValue) {
      typed = {name: active.name, value: active.value};
    }
    var open = Array.prototype.map.call(document.querySelectorAll('details.drop[open]'),
                                        function (d) { return d.getAttribute('data-for'); });
    state = doc.documentElement.getAttribute('data-state');
    document.documentElement.setAttribute('data-state', state);
    document.title = doc.title;
    document.body.replaceWith(document.adoptNode(doc.body));
    open.forEach(function (id) {
      var drop = document.querySelector('details.drop[data-for="' + CSS.escape(id) + '"]');
      if (drop) drop.open = true;
    });
    fit();
    if (typed) {
      var field = document.querySelector('input[name="' + CSS.escape(typed.name) + '"]');
      if (field) { field.value = typed.value; field.focus(); }
    }
  }
  function refresh() {
    if (fetching) { again = true; return; }
    fetching = true;
    fetch(page, {cache: 'no-store', credentials: 'same-origin'})
      .then(function (r) { return r.text(); })
      .then(function (html) {
        var doc = new DOMParser().parseFromString(html, 'text/html');
        var next = doc.documentElement.getAttribute('data-state');
        if (next && next !== state) swap(doc);
      })
      .catch(function () {})
      .then(function () { fetching = false; if (again) { again = false; refresh(); } });
  }
  // A static whose text wraps onto more lines than its box holds is drawn smaller until it fits,
  // down to a readable size; what still does not fit scrolls. (One line may stand out of a box
  // lower than the font, as it does on the device.)
  function fitStatics() {
    document.querySelectorAll('.static').forEach(function (s) {
      if (!s.hasAttribute('data-size')) s.setAttribute('data-size', s.style.fontSize);  // the program's font
      s.style.fontSize = s.getAttribute('data-size');
      s.classList.remove('scroll');
      var size = parseFloat(getComputedStyle(s).fontSize) || 12;
      var over = function () { return s.scrollHeight > Math.max(s.clientHeight, size * 1.2) + 1; };
      for (var step = 0; step < 24 && size > 9 && over(); ++step) {
        size -= 1;
        s.style.fontSize = size + 'px';
      }
      if (over()) s.classList.add('scroll');
    });
  }
  // The frame's box is the holder's (scaled with the screen); its document is scaled inside it.
  function fitFrame(frame, scale) {
    frame.style.zoom = 1 / scale;
    var inside = function () {
      try { frame.contentDocument.documentElement.style.zoom = scale; } catch (e) {}
    };
    frame.onload = inside;
    inside();
  }
  // The screen fills the window keeping its aspect, soft keys and keys in sight: shrunk in a small
  // window, grown in a large one.
  function fit() {
    var form = document.querySelector('form');
    if (!form) return;
    form.style.zoom = 1;
    fitStatics();
    var scale = Math.min(innerWidth / form.offsetWidth, innerHeight / form.offsetHeight);
    scale = Math.max(0.25, Math.min(4, Math.floor(scale * 100) / 100));
    form.style.zoom = scale;
    document.querySelectorAll('iframe.view').forEach(function (f) { fitFrame(f, scale); });
  }
  // A combo box's list by the keyboard: Down from the field or the list's button opens it and
  // walks its entries, Up walks back, Escape closes it; Enter chooses the entry with the focus.
  document.addEventListener('keydown', function (e) {
    var combo = e.target.closest ? e.target.closest('.combo') : null;
    var drop = combo && combo.querySelector('details.drop');
    if (!drop) return;
    var entries = Array.prototype.slice.call(drop.querySelectorAll('.droplist button'));
    var at = entries.indexOf(e.target);
    if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
      e.preventDefault();
      if (!drop.open) { drop.open = true; at = -1; }
      var next = e.key === 'ArrowDown' ? Math.min(at + 1, entries.length - 1) : at - 1;
      if (next >= 0) entries[next].focus();
      else drop.querySelector('summary').focus();
    } else if (e.key === 'Escape' && drop.open) {
      e.preventDefault();
      drop.open = false;
      drop.querySelector('summary').focus();
    }
  });
  addEventListener('resize', fit);
  addEventListener('load', fit);  // the pictures are in: the screen's size is final
  fit();
  var events = new EventSource('/events?t=' + encodeURIComponent(token));
  events.onmessage = function (e) { if (e.data !== state) refresh(); };
})();
)js";

std::string RandomToken() {
  std::random_device random;
  static const char* hex = "0123456789abcdef";
  std::string token;
  for (int i = 0; i < 32; ++i) token += hex[random() & 15];
  return token;
}

bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

HttpResponse Status(int status, const std::string& text) {
  HttpResponse r;
  r.status = status;
  r.contentType = "text/plain; charset=utf-8";
  r.body = text + "\n";
  return r;
}

// Every place is taken: the client is told when to try again.
HttpResponse Busy() {
  HttpResponse r = Status(503, "Service Unavailable");
  r.retryAfter = 1;
  return r;
}

HttpResponse SeeOther(const std::string& location) {
  HttpResponse r;
  r.status = 303;
  r.location = location;
  return r;
}

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 303: return "See Other";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Error";
  }
}

// The content type of a file the bridge serves from the product folder; empty for anything else.
std::string ProductFileType(const std::filesystem::path& path, bool document) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (document) return ext == ".htm" || ext == ".html" ? "text/html; charset=utf-8" : "";
  if (ext == ".gif") return "image/gif";
  if (ext == ".png") return "image/png";
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  if (ext == ".bmp") return "image/bmp";
  return "";
}

// ---------------------------------------------------------------- screen rendering

std::string Position(const Json& control) {
  const auto& r = control["rect"].AsArray();
  if (r.size() != 4 || r[2].AsInt() <= r[0].AsInt() || r[3].AsInt() <= r[1].AsInt()) return "";
  std::ostringstream s;
  s << " style=\"position:absolute;left:" << r[0].AsInt() << "px;top:" << r[1].AsInt()
    << "px;width:" << r[2].AsInt() - r[0].AsInt() << "px;height:" << r[3].AsInt() - r[1].AsInt() << "px\"";
  return s.str();
}

std::string MultiLine(const std::string& text) {
  std::string escaped = HtmlEscape(text), out;
  for (char c : escaped) {
    if (c == '\n') out += "<br>";
    else out += c;
  }
  return out;
}

std::string Disabled(const Json& control) { return control["enabled"].AsBool(true) ? "" : " disabled"; }

std::string ItemsOptions(const Json& control) {
  std::string out;
  int index = 0;
  for (const auto& item : control["items"].AsArray()) {
    out += "<option value=\"" + std::to_string(index) + "\"" +
           (index == control["selected"].AsInt(-1) ? " selected" : "") + ">" + HtmlEscape(item.AsString()) +
           "</option>";
    ++index;
  }
  return out;
}

// The font the program set on a control: its cell height as the size of the control's text (an
// addition to its style), and its language (an attribute), so that the text takes that script's
// glyphs. Both empty for the dialog's own font.
std::string FontSize(const Json& control) {
  const std::int64_t height = control["font"]["height"].AsInt();
  return height > 0 ? ";font-size:" + std::to_string(std::min<std::int64_t>(height, 96)) + "px" : "";
}
std::string FontLanguage(const Json& control) {
  const std::string lang = control["font"]["lang"].AsString();
  return lang == "ja" || lang == "zh-Hans" || lang == "zh-Hant" ? " lang=\"" + lang + "\"" : "";
}

// A control's place on the screen and its font's size, as its style attribute.
std::string Placement(const Json& control) {
  std::string pos = Position(control);
  const std::string size = FontSize(control);
  if (size.empty()) return pos;
  if (pos.empty()) return " style=\"" + size.substr(1) + "\"";
  pos.pop_back();  // the style's closing quote: the size joins the style
  return pos + size + "\"";
}

// A report list as a table: one radio per row to choose it by, the whole selected row highlighted.
std::string RenderReportList(const Json& c, const std::string& pos) {
  const std::string id = std::to_string(c["id"].AsInt());
  std::string out = "<span class=\"ctl report\"" + pos + "><table><tr><th></th>";
  for (const auto& heading : c["columns"].AsArray()) out += "<th>" + HtmlEscape(heading.AsString()) + "</th>";
  out += "</tr>";
  int index = 0;
  for (const auto& row : c["rows"].AsArray()) {
    const bool selected = index == c["selected"].AsInt(-1);
    out += std::string("<tr") + (selected ? " class=\"sel\"" : "") + "><td><input type=\"radio\" name=\"c:" + id +
           "\" value=\"" + std::to_string(index) + "\"" + (selected ? " checked" : "") + "></td>";
    // The list's font is its entries' (the first column's); the other columns are the dialog's.
    bool entry = true;
    for (const auto& cell : row.AsArray()) {
      out += (entry ? "<td" + FontLanguage(c) + ">" : "<td>") + HtmlEscape(cell.AsString()) + "</td>";
      entry = false;
    }
    out += "</tr>";
    ++index;
  }
  return out + "</table><button name=\"do\" value=\"choose:" + id + "\">選択</button></span>";
}

// The form of a calendar's or picker's own fields ("k<id>", placed after the screen's form): Enter
// in one of them sends that control's button, not the first button of the screen.
std::string OwnFormId(const Json& c) { return "k" + std::to_string(c["id"].AsInt()); }

// A month calendar: the month on show with its previous and next buttons, a grid of day buttons
// (the selected one marked), and a field to type a date into. Everything it shows is the control's.
std::string RenderCalendar(const Json& c, const std::string& pos) {
  const std::string id = std::to_string(c["id"].AsInt());
  const int days = static_cast<int>(std::clamp<std::int64_t>(c["days"].AsInt(), 0, 31));
  const int first = static_cast<int>(std::clamp<std::int64_t>(c["firstWeekday"].AsInt(), 0, 6));
  const std::int64_t year = c["year"].AsInt(), month = c["month"].AsInt();
  const std::string selected = c["date"].AsString();
  char prefix[32];
  std::snprintf(prefix, sizeof prefix, "%04lld-%02lld-", static_cast<long long>(year), static_cast<long long>(month));
  std::string out = "<div class=\"ctl cal\"" + pos + "><div class=\"calhead\"><button name=\"do\" value=\"month:" +
                    id + ":-1\" aria-label=\"前の月\"" + Disabled(c) + ">◀</button><span class=\"calmonth\">" +
                    std::to_string(year) + "年" + std::to_string(month) + "月</span><button name=\"do\" value=\"month:" +
                    id + ":1\" aria-label=\"次の月\"" + Disabled(c) + ">▶</button></div><table><tr>";
  for (const char* weekday : {"日", "月", "火", "水", "木", "金", "土"}) out += std::string("<th>") + weekday + "</th>";
  out += "</tr><tr>";
  for (int blank = 0; blank < first; ++blank) out += "<td></td>";
  for (int day = 1; day <= days; ++day) {
    if (day > 1 && (first + day - 1) % 7 == 0) out += "</tr><tr>";
    char value[16];
    std::snprintf(value, sizeof value, "%02d", day);
    const std::string date = prefix + std::string(value);
    const bool isSelected = date == selected;
    out += std::string("<td><button name=\"do\" value=\"pick:") + id + ":" + date + "\"" +
           (isSelected ? " class=\"sel\" aria-pressed=\"true\"" : "") + Disabled(c) + ">" + std::to_string(day) +
           "</button></td>";
  }
  out += "</tr></table><input name=\"f:" + id + "\" form=\"" + OwnFormId(c) + "\" value=\"" + HtmlEscape(selected) +
         "\" size=\"10\" aria-label=\"日付\"" + Disabled(c) + "><button name=\"do\" value=\"type:" + id + "\" form=\"" +
         OwnFormId(c) + "\"" + Disabled(c) + ">入力</button></div>";
  return out;
}

// A time picker: an hour and a minute field and the button that sets them.
std::string RenderTimePicker(const Json& c, const std::string& pos) {
  const std::string id = std::to_string(c["id"].AsInt());
  char minute[8];
  std::snprintf(minute, sizeof minute, "%02d", static_cast<int>(std::clamp<std::int64_t>(c["minute"].AsInt(), 0, 59)));
  const std::string form = " form=\"" + OwnFormId(c) + "\"" + Disabled(c);
  return "<span class=\"ctl picker\"" + pos + "><input name=\"h:" + id + "\" inputmode=\"numeric\" size=\"2\" value=\"" +
         std::to_string(c["hour"].AsInt()) + "\" aria-label=\"時\"" + form + ">:<input name=\"m:" + id +
         "\" inputmode=\"numeric\" size=\"2\" value=\"" + minute + "\" aria-label=\"分\"" + form +
         "><button name=\"do\" value=\"time:" + id + "\"" + form + ">設定</button></span>";
}

// A combo box: its field, and its list (a history) as a drop-down drawn over the controls after
// it, each entry a button that chooses it. The page's script lets the arrow keys walk the list.
std::string RenderComboBox(const Json& c, const std::string& pos) {
  const std::string id = std::to_string(c["id"].AsInt());
  std::string out = "<span class=\"ctl field combo\"" + pos + "><input name=\"f:" + id + "\" value=\"" +
                    HtmlEscape(c["text"].AsString()) + "\"" + Disabled(c) + "><button name=\"do\" value=\"type:" + id +
                    "\"" + Disabled(c) + ">入力</button>";
  const auto& items = c["items"].AsArray();
  if (!items.empty()) {
    out += "<details class=\"drop\" data-for=\"" + id + "\"><summary role=\"button\" aria-haspopup=\"listbox\" "
           "aria-label=\"履歴\" title=\"履歴\">▼</summary><div class=\"droplist\" role=\"listbox\">";
    for (std::size_t index = 0; index < items.size(); ++index) {
      const bool selected = static_cast<std::int64_t>(index) == c["selected"].AsInt(-1);
      out += "<button name=\"do\" value=\"item:" + id + ":" + std::to_string(index) + "\" role=\"option\"" +
             (selected ? " aria-selected=\"true\"" : "") + Disabled(c) + ">" + HtmlEscape(items[index].AsString()) +
             "</button>";
    }
    out += "</div></details>";
  }
  return out + "</span>";
}

std::string RenderControl(const Json& c, const std::string& token) {
  const std::string id = std::to_string(c["id"].AsInt());
  const std::string kind = c["kind"].AsString();
  // A report list marks its entries' column only.
  const std::string pos = Placement(c) + (c["columns"].IsArray() ? "" : FontLanguage(c));
  const std::string text = HtmlEscape(c["text"].AsString());
  if (kind == "button") {
    return "<button class=\"ctl\"" + pos + " name=\"do\" value=\"press:" + id + "\"" + Disabled(c) + ">" +
           MultiLine(c["text"].AsString()) + "</button>";
  }
  if (kind == "radio") {
    return "<button class=\"ctl\"" + pos + " name=\"do\" value=\"press:" + id + "\"" + Disabled(c) + ">" +
           (c["checked"].AsBool() ? "● " : "○ ") + text + "</button>";
  }
  if (kind == "static") return "<div class=\"ctl static\"" + pos + ">" + MultiLine(c["text"].AsString()) + "</div>";
  if (kind == "edit") {
    return "<span class=\"ctl field\"" + pos + "><input name=\"f:" + id + "\" value=\"" + text + "\"" + Disabled(c) +
           "><button name=\"do\" value=\"type:" + id + "\">入力</button></span>";
  }
  if (kind == "combobox") return RenderComboBox(c, pos);
  if (kind == "listview" && c["columns"].IsArray()) return RenderReportList(c, pos);
  if (kind == "listview") {
    return "<span class=\"ctl\"" + pos + "><select size=\"5\" name=\"c:" + id + "\">" + ItemsOptions(c) +
           "</select><button name=\"do\" value=\"choose:" + id + "\">選択</button></span>";
  }
  if (kind == "trackbar") {
    return "<span class=\"ctl\"" + pos + "><input type=\"range\" name=\"c:" + id + "\" min=\"" +
           std::to_string(c["min"].AsInt()) + "\" max=\"" + std::to_string(c["max"].AsInt()) + "\" value=\"" +
           std::to_string(c["position"].AsInt()) + "\"><button name=\"do\" value=\"slide:" + id +
           "\">設定</button></span>";
  }
  if (kind == "monthcalendar") return RenderCalendar(c, pos);
  if (kind == "timepicker") return RenderTimePicker(c, pos);
  // The frame fills a holder that takes the control's place: the page's script scales the holder
  // with the screen and the frame's document inside it, not the frame itself, so that a pointer
  // over the document meets what it is drawn over.
  if (kind == "htmlview") {
    return "<span class=\"ctl viewbox\"" + pos + "><iframe class=\"view\" title=\"page\" src=\"/view?t=" + token +
           "&amp;n=" + std::to_string(c["documents"].AsInt()) + "\"></iframe></span>";
  }
  return "";
}

std::string RenderMenuItem(const Json& item) {
  const std::string text = HtmlEscape(item["text"].AsString());
  if (text.empty() && !item["popup"].IsArray() && item["command"].AsInt() == 0) return "<span></span>";
  if (item["popup"].IsArray()) {
    std::string out = "<details class=\"menu\"><summary>" + text + "</summary><div class=\"popup\">";
    for (const auto& sub : item["popup"].AsArray()) out += RenderMenuItem(sub);
    return out + "</div></details>";
  }
  return "<button name=\"do\" value=\"menu:" + std::to_string(item["command"].AsInt()) + "\">" +
         (item["checked"].AsBool() ? "✓ " : "") + text + "</button>";
}

std::string RenderDialog(const Json& dialog, const Json& screen, const std::string& token) {
  const int width = static_cast<int>(screen["screen"]["width"].AsInt(240));
  const int height = static_cast<int>(screen["screen"]["height"].AsInt(320));
  std::string out = "<div class=\"caption\">" + HtmlEscape(dialog["caption"].AsString()) + "</div>";
  if (dialog["minimized"].AsBool()) {
    return out + "<div class=\"area\" style=\"width:" + std::to_string(width) +
           "px\"><p>(最小化されています)</p><button name=\"do\" value=\"restore\">元に戻す</button></div>";
  }
  std::string background = dialog["background"].AsString();
  if (background.size() != 7 || background[0] != '#' ||
      background.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
    background = "#ffffff";
  out += "<div class=\"area\" style=\"width:" + std::to_string(width) + "px;height:" + std::to_string(height - 52) +
         "px;background:" + background + "\">";
  std::string flow;
  for (const auto& c : dialog["controls"].AsArray()) {
    if (!c["visible"].AsBool(true)) continue;
    (Position(c).empty() ? flow : out) += RenderControl(c, token);
  }
  out += "<div class=\"flow\">" + flow + "</div></div>";
  if (dialog["softkeys"].IsObject()) {
    out += "<div class=\"softkeys\" style=\"width:" + std::to_string(width) + "px\">" +
           RenderMenuItem(dialog["softkeys"]["left"]) + RenderMenuItem(dialog["softkeys"]["right"]) + "</div>";
  }
  return out;
}

std::string RenderBox(const Json& box) {
  static const std::map<std::string, std::vector<std::pair<int, const char*>>> kButtons = {
      {"ok", {{1, "OK"}}},
      {"okcancel", {{1, "OK"}, {2, "キャンセル"}}},
      {"yesno", {{6, "はい"}, {7, "いいえ"}}},
      {"yesnocancel", {{6, "はい"}, {7, "いいえ"}, {2, "キャンセル"}}},
      {"abortretryignore", {{3, "中止"}, {4, "再試行"}, {5, "無視"}}},
      {"retrycancel", {{4, "再試行"}, {2, "キャンセル"}}}};
  std::string out = "<div class=\"overlay\"><div class=\"box " + HtmlEscape(box["icon"].AsString()) +
                    "\" role=\"alertdialog\"><div class=\"caption\">" + HtmlEscape(box["caption"].AsString()) +
                    "</div><p>" + MultiLine(box["text"].AsString()) + "</p>";
  auto it = kButtons.find(box["buttons"].AsString());
  if (it != kButtons.end()) {
    for (const auto& [value, label] : it->second) {
      out += "<button name=\"do\" value=\"answer:" + std::to_string(value) + "\">" + label + "</button>";
    }
  }
  return out + "</div></div>";
}

constexpr const char* kStyle =
    KARAVEL_LATIN_FACE "body{font-family:" KARAVEL_JAPANESE_FONTS ";background:#ddd;margin:0;min-height:100vh;display:flex;"
    "justify-content:center;align-items:center}"
    "form{display:inline-block}"
    ":lang(zh){font-family:" KARAVEL_CHINESE_FONTS "}"
    ".device{display:inline-block;background:#fff;border:2px solid #333;position:relative}"
    ".busy,.busy *{cursor:wait}"
    ".wait{position:absolute;left:50%;top:50%;width:28px;height:28px;margin:-14px;border-radius:50%;"
    "border:4px solid #9cf;border-top-color:#036;animation:spin 1s linear infinite;pointer-events:none;z-index:20}"
    "@keyframes spin{to{transform:rotate(360deg)}}"
    ".caption{background:#036;color:#fff;padding:3px 6px;font-weight:bold}"
    ".area{position:relative;overflow:hidden}"
    ".ctl{box-sizing:border-box;font-size:12px;padding:0;margin:0}"
    ".field input,.droplist button{font:inherit}.static{white-space:normal;overflow-wrap:anywhere;line-height:1.2}.static.scroll{overflow-y:auto}.field input{width:60%}"
    ".viewbox{display:block}.view{display:block;box-sizing:border-box;width:100%;height:100%;"
    "border:1px solid #666;background:#fff}"
    // A combo box's list drops over the controls below it.
    ".combo{display:flex;align-items:stretch;z-index:3}.combo>input{flex:1 1 0;min-width:0;width:auto}"
    ".drop summary{list-style:none;cursor:pointer;border:1px solid #767676;background:#efefef;padding:0 4px;"
    "height:100%;box-sizing:border-box;display:flex;align-items:center}.drop summary::-webkit-details-marker{display:none}"
    ".droplist{position:absolute;left:0;right:0;top:100%;max-height:12em;overflow-y:auto;background:#fff;"
    "border:1px solid #333;display:flex;flex-direction:column;box-shadow:0 2px 4px rgba(0,0,0,.4)}"
    ".droplist button{text-align:left;background:#fff;border:0;padding:3px 4px;font-size:inherit}"
    ".droplist button:hover,.droplist button:focus{background:#316ac5;color:#fff}"
    ".report{overflow:auto;background:#fff}.report table{width:100%;border-collapse:collapse}"
    ".report th{text-align:left}.report tr.sel{background:#316ac5;color:#fff}"
    ".flow{position:absolute;left:0;bottom:0}"
    ".softkeys{display:flex;justify-content:space-between;background:#333;padding:2px;position:relative}"
    ".softkeys>button,.softkeys summary{color:#fff;background:#555;border:0;padding:4px 10px;cursor:pointer}"
    ".menu{position:relative}.popup{position:absolute;bottom:100%;right:0;background:#eee;border:1px solid #333;"
    "display:flex;flex-direction:column;min-width:140px;z-index:5}"
    ".popup button,.popup summary{text-align:left;background:#eee;color:#000;border:0;padding:4px}"
    // A nested menu opens inside its parent, and the left key's menu opens rightwards: no menu
    // leaves the screen on either side.
    ".popup .popup{position:static;border:0;border-left:8px solid #ccc;min-width:0}"
    ".softkeys>.menu:first-child>.popup{right:auto;left:0}"
    ".keys,.docs{width:0;min-width:100%;box-sizing:border-box}.keys{padding:4px;display:flex;flex-wrap:wrap}.overlay{position:fixed;inset:0;background:rgba(0,0,0,.4);display:flex;"
    "align-items:center;justify-content:center;z-index:10}"
    ".box{background:#fff;border:2px solid #333;min-width:200px;max-width:320px}.box p{padding:6px}"
    ".box button{margin:6px}.docs{padding:4px;font-size:12px}"
    ".cal{background:#fff;border:1px solid #666;text-align:center}.cal table{width:100%;border-collapse:collapse}"
    ".cal td,.cal th{padding:0;font-weight:normal}.cal td button{width:100%;padding:1px 0;border:0;background:none}"
    ".cal td button.sel{background:#316ac5;color:#fff}.calhead{display:flex;justify-content:space-between}"
    ".cal input{width:6em}.picker{display:flex;align-items:center;gap:2px;background:#fff;border:1px solid #666}"
    ".picker input{width:1.8em;font-size:12px;text-align:right}.picker button{padding:0 4px;white-space:nowrap}"
    ".picture{background:rgba(0,0,0,.2)}";

// The HTML font sizes of the pages (3, 5 and 8) in pixels that fit the device's 240-pixel view; the
// browser's own sizes make 8 its largest, two or three characters a line.
// The pages' font faces, each the first choice of its script's stack.
constexpr const char* kJapaneseFace = "ＭＳ Ｐゴシック";
constexpr const char* kChineseFace = "QF-GB18030 Mincho";
constexpr const char* kViewStyle =
    "<style>" KARAVEL_LATIN_FACE "font[size=\"3\"]{font-size:12px}font[size=\"5\"]{font-size:14px}"
    "font[size=\"8\"]{font-size:17px}"
    "body{font-family:" KARAVEL_JAPANESE_FONTS "}"
    ":lang(ja){font-family:\"ＭＳ Ｐゴシック\"," KARAVEL_JAPANESE_FONTS "}"
    ":lang(zh){font-family:\"QF-GB18030 Mincho\"," KARAVEL_CHINESE_FONTS "}</style>";

bool CheckedItem(const Json& item, const std::string& text) {
  if (item["checked"].AsBool() && item["text"].AsString() == text) return true;
  for (const auto& sub : item["popup"].AsArray()) {
    if (CheckedItem(sub, text)) return true;
  }
  return false;
}

// The program's script choice as its menus show it: the item "繁体" checked.
bool ShowsTraditionalScript(const Json& screen) {
  for (const auto& frame : screen["stack"].AsArray()) {
    for (const char* side : {"left", "right"}) {
      if (CheckedItem(frame["softkeys"][side], "繁体")) return true;
    }
  }
  return false;
}

std::string RenderDocuments(const std::vector<std::string>& documents, const std::string& token) {
  if (documents.empty()) return "";
  std::string out = "<div class=\"docs\">開いたページ: ";
  for (const auto& path : documents) {
    const std::size_t cut = path.find_last_of('\\');
    out += "<a href=\"/doc?t=" + token + "&amp;p=" + UrlEncode(path) + "\" target=\"_blank\" rel=\"noopener\">" +
           HtmlEscape(cut == std::string::npos ? path : path.substr(cut + 1)) + "</a> ";
  }
  return out + "</div>";
}

// The forms of the calendars' and pickers' own fields.
std::string RenderOwnForms(const Json& dialog, const std::string& token) {
  std::string out;
  for (const auto& c : dialog["controls"].AsArray()) {
    const std::string kind = c["kind"].AsString();
    if ((kind == "monthcalendar" || kind == "timepicker") && c["visible"].AsBool(true)) {
      out += "<form id=\"" + OwnFormId(c) + "\" method=\"post\" action=\"/act?t=" + token + "\"></form>";
    }
  }
  return out;
}

// Windows that show a picture (a splash screen), over the dialogs while they live.
std::string RenderPictureWindows(const Json& screen, const std::string& token) {
  std::string out;
  for (const auto& window : screen["windows"].AsArray()) {
    const std::string& picture = window["picture"].AsString();
    if (picture.empty()) continue;
    out += "<div class=\"overlay picture\"><img class=\"picturewin\" src=\"/res?t=" + token + "&amp;n=" +
           UrlEncode(picture) + "\" alt=\"" + HtmlEscape(window["class"].AsString()) + "\"></div>";
  }
  return out;
}

std::string RenderScreen(const Json& screen, const std::string& token, const std::vector<std::string>& documents,
                         bool busy) {
  const Json& top = screen["top"];
  const Json* dialog = nullptr;
  for (const auto& frame : screen["stack"].AsArray()) {
    if (frame["kind"].AsString() == "dialog") dialog = &frame;
  }
  std::string title = dialog ? (*dialog)["caption"].AsString() : std::string("Karavel");
  std::string out = "<!DOCTYPE html><html lang=\"ja\"><head><meta charset=\"utf-8\">"
                    "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\"><title>" +
                    HtmlEscape(title) + "</title><style>" + kStyle + "</style><script src=\"/script?t=" + token +
                    "\" defer></script></head><body><form method=\"post\" action=\"/act?t=" + token +
                    "\"><div class=\"device" + (busy ? " busy" : "") + "\">";
  if (dialog) out += RenderDialog(*dialog, screen, token);
  // A busy program whose screen is not known yet has not ended.
  else if (top.IsNull() && !busy) out += "<p>プログラムは終了しました。</p>";
  // The program's wait cursor, in the middle of the screen as the device draws it.
  if (busy) out += "<div class=\"wait\" role=\"status\" aria-label=\"お待ちください\"></div>";
  out += "</div><div class=\"keys\"><button name=\"do\" value=\"key:13\">OK (Enter)</button>"
         "<button name=\"do\" value=\"key:27\">Esc</button><button name=\"do\" value=\"key:37\">←</button>"
         "<button name=\"do\" value=\"key:38\">↑</button><button name=\"do\" value=\"key:39\">→</button>"
         "<button name=\"do\" value=\"key:40\">↓</button><button name=\"do\" value=\"hold\">長押し</button>"
         "<button name=\"do\" value=\"rotate\">回転</button></div>";
  out += RenderDocuments(documents, token);
  out += RenderPictureWindows(screen, token);
  if (top["kind"].AsString() == "messagebox") out += RenderBox(top);
  if (top["kind"].AsString() == "popup") {
    out += "<div class=\"overlay\"><div class=\"box\" role=\"menu\">";
    for (const auto& item : top["popup"].AsArray()) out += RenderMenuItem(item);
    out += "<button name=\"do\" value=\"dismiss\">×</button></div></div>";
  }
  out += "</form>";
  if (dialog) out += RenderOwnForms(*dialog, token);
  return out + "</body></html>";
}

// A number of one to `most` digits, or -1 (which the control refuses) for anything else.
int FieldNumber(const std::string& text, std::size_t most) {
  if (text.empty() || text.size() > most || text.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::stoi(text);
}

// The request of a calendar's or picker's button: "pick:<id>:<yyyy-mm-dd>", "month:<id>:<±1>", or
// "time:<id>" with the hour and minute fields. What the fields hold goes to the control as it is:
// the control refuses what is not a time.
std::optional<Json> DateCommand(const std::string& verb, int id, const std::string& arg,
                                const std::function<std::string(const std::string&)>& field) {
  const std::size_t colon = arg.find(':');
  const std::string rest = colon == std::string::npos ? "" : arg.substr(colon + 1);
  if (verb == "time") {
    return Json(Json::Object{
        {"cmd", "time"}, {"id", id}, {"hour", FieldNumber(field("h"), 2)}, {"minute", FieldNumber(field("m"), 2)}});
  }
  if (verb == "month") {
    if (rest != "-1" && rest != "1") return std::nullopt;
    return Json(Json::Object{{"cmd", "month"}, {"id", id}, {"months", rest == "1" ? 1 : -1}});
  }
  // pick: the date of the button's day.
  if (rest.size() != 10 || rest[4] != '-' || rest[7] != '-') return std::nullopt;
  const int year = FieldNumber(rest.substr(0, 4), 4), month = FieldNumber(rest.substr(5, 2), 2),
            day = FieldNumber(rest.substr(8, 2), 2);
  if (year < 0 || month < 0 || day < 0) return std::nullopt;
  return Json(Json::Object{{"cmd", "pick"}, {"id", id}, {"year", year}, {"month", month}, {"day", day}});
}

// ---------------------------------------------------------------- document rewriting

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':'; }

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

struct Attribute {
  std::string name, value;
  bool hasValue = false;
};

// Parses the attributes of a tag body (after the name, up to the closing '>').
std::vector<Attribute> ParseAttributes(std::string_view body) {
  std::vector<Attribute> attrs;
  std::size_t i = 0;
  while (i < body.size()) {
    while (i < body.size() && !IsNameChar(body[i])) ++i;
    std::size_t start = i;
    while (i < body.size() && IsNameChar(body[i])) ++i;
    if (start == i) break;
    Attribute a{std::string(body.substr(start, i - start)), "", false};
    std::size_t j = i;
    while (j < body.size() && std::isspace(static_cast<unsigned char>(body[j]))) ++j;
    if (j < body.size() && body[j] == '=') {
      ++j;
      while (j < body.size() && std::isspace(static_cast<unsigned char>(body[j]))) ++j;
      a.hasValue = true;
      if (j < body.size() && (body[j] == '"' || body[j] == '\'')) {
        char q = body[j];
        std::size_t close = body.find(q, j + 1);
        if (close == std::string_view::npos) close = body.size();
        a.value = std::string(body.substr(j + 1, close - j - 1));
        i = std::min(close + 1, body.size());
      } else {
        std::size_t stop = j;
        while (stop < body.size() && !std::isspace(static_cast<unsigned char>(body[stop]))) ++stop;
        a.value = std::string(body.substr(j, stop - j));
        i = stop;
      }
    }
    attrs.push_back(std::move(a));
  }
  return attrs;
}

// End of a tag that starts at `open` ('<'), honouring quoted attribute values.
std::size_t TagEnd(const std::string& html, std::size_t open) {
  char quote = 0;
  for (std::size_t i = open + 1; i < html.size(); ++i) {
    char c = html[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i;
    }
  }
  return std::string::npos;
}

}  // namespace

// ---------------------------------------------------------------- helpers

std::optional<std::string> UrlDecode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      if (i + 2 >= text.size()) return std::nullopt;
      auto hex = [](char h) -> int {
        if (h >= '0' && h <= '9') return h - '0';
        if (h >= 'a' && h <= 'f') return h - 'a' + 10;
        if (h >= 'A' && h <= 'F') return h - 'A' + 10;
        return -1;
      };
      int hi = hex(text[i + 1]), lo = hex(text[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

std::string UrlEncode(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::map<std::string, std::string> ParseUrlEncoded(std::string_view text) {
  std::map<std::string, std::string> out;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t amp = text.find('&', pos);
    if (amp == std::string_view::npos) amp = text.size();
    std::string_view pair = text.substr(pos, amp - pos);
    std::size_t eq = pair.find('=');
    auto key = UrlDecode(pair.substr(0, eq));
    auto value = eq == std::string_view::npos ? std::optional<std::string>("") : UrlDecode(pair.substr(eq + 1));
    if (key && value && !key->empty()) out[*key] = *value;
    pos = amp + 1;
  }
  return out;
}

std::set<std::string> RepeatedNames(std::string_view text) {
  std::set<std::string> seen, repeated;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t amp = text.find('&', pos);
    if (amp == std::string_view::npos) amp = text.size();
    std::string_view pair = text.substr(pos, amp - pos);
    // Named as ParseUrlEncoded names it, so that "t" and "%74" are one name.
    if (auto key = UrlDecode(pair.substr(0, pair.find('='))); key && !key->empty() && !seen.insert(*key).second)
      repeated.insert(*key);
    pos = amp + 1;
  }
  return repeated;
}

std::string HtmlEscape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string ScreenAsText(const Json& screen) {
  std::ostringstream out;
  for (const auto& frame : screen["stack"].AsArray()) {
    if (frame["kind"].AsString() == "messagebox") {
      out << "[message box] " << frame["caption"].AsString() << ": " << frame["text"].AsString() << " ("
          << frame["buttons"].AsString() << ")\n";
      continue;
    }
    out << "[dialog " << frame["template"].AsInt() << "] " << frame["caption"].AsString() << "\n";
    for (const auto& c : frame["controls"].AsArray()) {
      if (!c["visible"].AsBool(true)) continue;
      out << "  " << c["kind"].AsString() << " " << c["id"].AsInt() << ": " << c["text"].AsString() << "\n";
    }
    if (frame["softkeys"].IsObject()) {
      out << "  soft keys: " << frame["softkeys"]["left"]["text"].AsString() << " | "
          << frame["softkeys"]["right"]["text"].AsString() << "\n";
    }
  }
  return out.str();
}

// ---------------------------------------------------------------- bridge

struct BrowserBridge::Connection {
  enum class State { Idle, Busy, Stream };
  explicit Connection(int f) : fd(f) {}
  int fd;
  State state = State::Idle;
  bool dropped = false;
};

BrowserBridge::BrowserBridge(Automation automation, Options options)
    : automation_(std::move(automation)), options_(std::move(options)) {
  if (options_.token.empty()) options_.token = RandomToken();
}

BrowserBridge::~BrowserBridge() { Stop(); }

std::string BrowserBridge::Url() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/?t=" + options_.token;
}

Json BrowserBridge::Ask(const Json& request) { return automation_(request); }

HttpResponse BrowserBridge::Handle(const HttpRequest& request) {
  auto t = request.query.find("t");
  // Exactly one token: a second one is never looked at, so it is refused.
  if (t == request.query.end() || request.repeatedQuery.contains("t") || !SameText(t->second, options_.token))
    return Status(403, "Forbidden");
  if (request.path == "/" && request.method == "GET") return ScreenPage();
  if (request.path == "/act" && request.method == "POST") return Act(request);
  if (request.path == "/view" && request.method == "GET") return View();
  if (request.path == "/link" && request.method == "GET") return Link(request);
  if (request.path == "/img" && request.method == "GET") return ProductFile(request, false);
  if (request.path == "/doc" && request.method == "GET") return ProductFile(request, true);
  if (request.path == "/res" && request.method == "GET") return ProgramPicture(request);
  if (request.path == "/script" && request.method == "GET") {
    HttpResponse r;
    r.contentType = "text/javascript; charset=utf-8";
    r.body = kPageScript;
    return r;
  }
  if (request.path == "/events" && request.method == "GET") {
    HttpResponse r;
    r.stream = true;
    return r;
  }
  return Status(404, "Not Found");
}

int BrowserBridge::idleConnections() {
  std::lock_guard lock(connectionsMutex_);
  return static_cast<int>(std::count_if(connections_.begin(), connections_.end(), [](const auto& c) {
    return c->state == Connection::State::Idle && !c->dropped;
  }));
}

int BrowserBridge::streams() {
  std::lock_guard lock(connectionsMutex_);
  return static_cast<int>(std::count_if(connections_.begin(), connections_.end(),
                                        [](const auto& c) { return c->state == Connection::State::Stream; }));
}

Json BrowserBridge::CurrentScreen(std::chrono::milliseconds patience, bool* busy) {
  if (listenFd_ < 0) return Ask(Json(Json::Object{{"cmd", "screen"}}))["screen"];  // not serving: asked directly
  std::unique_lock lock(stateMutex_);
  const std::uint64_t wanted = ++screensWanted_;
  stateChanged_.notify_all();
  stateChanged_.wait_for(lock, patience, [&] { return screensFetched_ >= wanted || stopping_; });
  if (busy) *busy = actionsRunning_ > 0;
  return screen_;
}

std::string BrowserBridge::RenderPage(const Json& screen, bool busy) {
  std::string page = RenderScreen(screen, options_.token,
                                  options_.openedDocuments ? options_.openedDocuments() : std::vector<std::string>{},
                                  busy || screen["waitCursor"].AsBool());
  // The state mark covers the page and the document its frame shows.
  std::string document;
  for (const auto& frame : screen["stack"].AsArray()) {
    for (const auto& c : frame["controls"].AsArray()) {
      if (c["kind"].AsString() == "htmlview" && c["visible"].AsBool(true)) document += c["document"].AsString();
    }
  }
  std::ostringstream mark;
  mark << std::hex << std::hash<std::string>{}(page) << '-' << std::hash<std::string>{}(document);
  const std::string html = "<html";
  const std::size_t at = page.find(html);
  if (at != std::string::npos) page.insert(at + html.size(), " data-state=\"" + mark.str() + "\"");
  return page;
}

// Fetches the screen whenever a page asks for a fresh one, and every interval while a browser
// follows the event stream; each change of what the page shows is told to the streams.
void BrowserBridge::WatchLoop() {
  std::unique_lock lock(stateMutex_);
  while (!stopping_) {
    stateChanged_.wait_for(lock, kWatchInterval, [&] { return stopping_ || screensWanted_ > screensFetched_; });
    if (stopping_) break;
    const bool asked = screensWanted_ > screensFetched_;
    lock.unlock();
    const bool watched = asked || streams() > 0;
    lock.lock();
    if (!watched) continue;
    const std::uint64_t serving = screensWanted_;
    lock.unlock();
    Json screen = Ask(Json(Json::Object{{"cmd", "screen"}}))["screen"];
    lock.lock();
    const bool busy = actionsRunning_ > 0;
    lock.unlock();
    std::string page = RenderPage(screen, busy);
    const std::size_t open = page.find("data-state=\"") + 12;
    std::string state = page.substr(open, page.find('"', open) - open);
    lock.lock();
    screen_ = std::move(screen);
    screensFetched_ = std::max(screensFetched_, serving);
    shownState_ = std::move(state);
    stateChanged_.notify_all();
  }
}

// Runs an action on a thread of its own and waits a little for it: a quick one is answered with
// its outcome, a long one with the wait cursor, and the event stream tells when it is done.
// False when too many actions are waiting for the program already.
bool BrowserBridge::RunAction(std::function<void()> action) {
  if (listenFd_ < 0) {  // not serving: run here
    action();
    return true;
  }
  std::unique_lock lock(stateMutex_);
  if (actionsRunning_ >= kMaxActions || stopping_) return false;
  ++actionsRunning_;
  auto done = std::make_shared<bool>(false);
  std::thread([this, done, action = std::move(action)] {
    action();
    std::lock_guard lock(stateMutex_);
    --actionsRunning_;
    *done = true;
    ++screensWanted_;  // what the action changed is fetched and told
    stateChanged_.notify_all();
  }).detach();
  stateChanged_.wait_for(lock, kActionPatience, [&] { return *done; });
  return true;
}

HttpResponse BrowserBridge::ScreenPage() {
  bool busy = false;
  Json screen;
  {
    std::lock_guard lock(stateMutex_);
    busy = actionsRunning_ > 0;
  }
  screen = CurrentScreen(busy ? kActionPatience : std::chrono::milliseconds(kScreenPatience), &busy);
  HttpResponse r;
  r.script = true;
  r.body = RenderPage(screen, busy);
  return r;
}

HttpResponse BrowserBridge::Act(const HttpRequest& request) {
  auto it = request.form.find("do");
  if (it == request.form.end()) return Status(400, "Bad Request");
  const std::string& action = it->second;
  const std::size_t colon = action.find(':');
  const std::string verb = action.substr(0, colon);
  const std::string arg = colon == std::string::npos ? "" : action.substr(colon + 1);
  int n = 0;
  try {
    if (!arg.empty()) n = std::stoi(arg);
  } catch (...) {
    return Status(400, "Bad Request");
  }
  auto field = [&](const std::string& name) {
    auto f = request.form.find(name + ":" + arg);
    return f == request.form.end() ? std::string() : f->second;
  };
  std::vector<Json> commands;
  if (verb == "press") commands.push_back(Json(Json::Object{{"cmd", "press"}, {"id", n}}));
  else if (verb == "menu") commands.push_back(Json(Json::Object{{"cmd", "menu"}, {"command", n}}));
  else if (verb == "type") commands.push_back(Json(Json::Object{{"cmd", "type"}, {"id", n}, {"text", field("f")}}));
  else if (verb == "choose" || verb == "slide") {
    int index = 0;
    try {
      index = std::stoi(field("c"));
    } catch (...) {
      return Status(400, "Bad Request");
    }
    commands.push_back(Json(Json::Object{{"cmd", "choose"}, {"id", n}, {"index", index}}));
    // "設定" of a slider: the thumb is moved there and let go.
    if (verb == "slide") commands.push_back(Json(Json::Object{{"cmd", "release"}, {"id", n}}));
  } else if (verb == "item") {
    // "item:<id>:<index>": an entry of a combo box's list.
    const std::size_t at = arg.find(':');
    const int index = at == std::string::npos ? -1 : FieldNumber(arg.substr(at + 1), 4);
    if (index < 0) return Status(400, "Bad Request");
    commands.push_back(Json(Json::Object{{"cmd", "choose"}, {"id", n}, {"index", index}}));
  } else if (verb == "key") commands.push_back(Json(Json::Object{{"cmd", "key"}, {"vk", n}}));
  else if (verb == "pick" || verb == "month" || verb == "time") {
    auto made = DateCommand(verb, n, arg, field);
    if (!made) return Status(400, "Bad Request");
    commands.push_back(std::move(*made));
  }  else if (verb == "answer") commands.push_back(Json(Json::Object{{"cmd", "answer"}, {"button", n}}));
  else if (verb == "rotate" || verb == "restore" || verb == "dismiss") commands.push_back(Json(Json::Object{{"cmd", verb}}));
  else if (verb == "hold") commands.push_back(Json(Json::Object{{"cmd", "hold"}, {"x", 0}, {"y", 0}}));
  else return Status(400, "Bad Request");
  // The field the action itself fills is left to it.
  const int actionField = verb == "type" || verb == "item" ? n : -1;
  const bool started = RunAction([this, form = request.form, commands, actionField] {
    ApplyFields(form, actionField);
    for (const auto& command : commands) Ask(command);
  });
  if (!started) return Busy();
  return SeeOther("/?t=" + options_.token);
}

// What was typed into the form's fields goes to the program before the action that sent the form:
// a field that differs from its control is typed into it ("f:<id>" entries, in the order of their ids).
void BrowserBridge::ApplyFields(const std::map<std::string, std::string>& form, int actionField) {
  std::map<int, std::string> shown;
  const Json screen = Ask(Json(Json::Object{{"cmd", "screen"}}))["screen"];
  for (const auto& frame : screen["stack"].AsArray()) {
    if (frame["kind"].AsString() != "dialog") continue;
    shown.clear();
    for (const auto& c : frame["controls"].AsArray()) shown[static_cast<int>(c["id"].AsInt())] = c["text"].AsString();
  }
  std::map<int, std::string> typed;
  for (const auto& [name, value] : form) {
    if (!name.starts_with("f:")) continue;
    try {
      std::size_t used = 0;
      const int id = std::stoi(name.substr(2), &used);
      if (used == name.size() - 2) typed[id] = value;
    } catch (...) {
    }
  }
  for (const auto& [id, value] : typed) {
    auto it = shown.find(id);
    if (id == actionField || it == shown.end() || it->second == value) continue;
    Ask(Json(Json::Object{{"cmd", "type"}, {"id", id}, {"text", value}}));
  }
}

HttpResponse BrowserBridge::View() {
  bool busy = false;
  {
    std::lock_guard lock(stateMutex_);
    busy = actionsRunning_ > 0;
  }
  const Json screen = CurrentScreen(busy ? kActionPatience : std::chrono::milliseconds(kScreenPatience));
  std::string document;
  for (const auto& frame : screen["stack"].AsArray()) {
    if (frame["kind"].AsString() != "dialog") continue;
    for (const auto& c : frame["controls"].AsArray()) {
      if (c["kind"].AsString() == "htmlview" && c["visible"].AsBool(true)) document = c["document"].AsString();
    }
  }
  HttpResponse r;
  r.body = kViewStyle + RewriteDocument(document, ShowsTraditionalScript(screen));
  return r;
}

HttpResponse BrowserBridge::Link(const HttpRequest& request) {
  auto it = request.query.find("target");
  if (it == request.query.end()) return Status(400, "Bad Request");
  if (!RunAction([this, target = it->second] { Ask(Json(Json::Object{{"cmd", "link"}, {"target", target}})); }))
    return Busy();
  return SeeOther("/?t=" + options_.token);
}

HttpResponse BrowserBridge::ProgramPicture(const HttpRequest& request) {
  auto it = request.query.find("n");
  if (it == request.query.end()) return Status(400, "Bad Request");
  // Only the programs' bitmaps, by a plain name; the loader refuses any other character.
  const std::string prefix = "BITMAP/";
  if (!it->second.starts_with(prefix)) return Status(404, "Not Found");
  platform::ResourceResult picture = platform::LoadResource("BITMAP", it->second.substr(prefix.size()));
  if (!picture.found || picture.bytes.size() > kMaxPicture || BmpSize(picture.bytes).width == 0)
    return Status(404, "Not Found");
  HttpResponse r;
  r.contentType = "image/bmp";
  r.body.assign(picture.bytes.begin(), picture.bytes.end());
  return r;
}

HttpResponse BrowserBridge::ProductFile(const HttpRequest& request, bool document) {
  auto it = request.query.find("p");
  if (it == request.query.end()) return Status(400, "Bad Request");
  const std::string& devicePath = it->second;
  if (devicePath.find("..") != std::string::npos) return Status(403, "Forbidden");
  auto resolved = options_.resolve ? options_.resolve(devicePath) : std::nullopt;
  if (!resolved) return Status(404, "Not Found");
  std::error_code ec;
  auto real = std::filesystem::canonical(*resolved, ec);
  if (ec) return Status(404, "Not Found");
  auto root = std::filesystem::canonical(options_.productFolder, ec);
  if (ec) return Status(404, "Not Found");
  const std::string prefix = root.string() + "/";
  if (!real.string().starts_with(prefix)) return Status(403, "Forbidden");
  const std::string type = ProductFileType(real, document);
  if (type.empty() || !std::filesystem::is_regular_file(real, ec)) return Status(404, "Not Found");
  if (std::filesystem::file_size(real, ec) > kMaxPicture || ec) return Status(404, "Not Found");
  std::ifstream in(real, std::ios::binary);
  HttpResponse r;
  r.contentType = type;
  r.body.assign(std::istreambuf_iterator<char>(in), {});
  return r;
}

std::string BrowserBridge::RewriteDocument(const std::string& html, bool traditional) const {
  const std::string token = UrlEncode(options_.token);
  std::string out;
  std::size_t pos = 0;
  while (pos < html.size()) {
    std::size_t open = html.find('<', pos);
    if (open == std::string::npos || open + 1 >= html.size()) break;
    out.append(html, pos, open - pos);
    std::size_t nameEnd = open + 1;
    while (nameEnd < html.size() && IsNameChar(html[nameEnd])) ++nameEnd;
    const std::string name = Lower(html.substr(open + 1, nameEnd - open - 1));
    std::size_t close = TagEnd(html, open);
    if (close == std::string::npos) {
      pos = open;
      break;
    }
    if (name != "a" && name != "img" && name != "font" && name != "html") {
      out.append(html, open, close - open + 1);
      pos = close + 1;
      continue;
    }
    std::string tag = "<" + html.substr(open + 1, nameEnd - open - 1);
    // The language of the text, for its glyphs: the page is Japanese, a Chinese font face marks
    // Chinese (traditional when the phrase book shows that script).
    if (name == "html") tag += " lang=\"ja\"";
    for (const auto& a : ParseAttributes(std::string_view(html).substr(nameEnd, close - nameEnd))) {
      const std::string attr = Lower(a.name);
      if (attr == "target" || (attr.starts_with("on"))) continue;  // the bridge decides; no handlers
      if (name == "a" && attr == "href") {
        tag += " href=\"/link?t=" + token + "&amp;target=" + UrlEncode(a.value) + "\" target=\"_top\"";
      } else if (name == "font" && attr == "face" && (a.value == kChineseFace || a.value == kJapaneseFace)) {
        tag += " face=\"" + HtmlEscape(a.value) + "\" lang=\"" +
               (a.value == kJapaneseFace ? "ja" : traditional ? "zh-Hant" : "zh-Hans") + "\"";
      } else if (name == "img" && attr == "src") {
        if (Lower(a.value).starts_with("file:")) {
          tag += " src=\"/img?t=" + token + "&amp;p=" + UrlEncode(a.value.substr(5)) + "\"";
        }
      } else {
        tag += " " + a.name;
        if (a.hasValue) tag += "=\"" + HtmlEscape(a.value) + "\"";
      }
    }
    out += tag + ">";
    pos = close + 1;
  }
  out.append(html, std::min(pos, html.size()), std::string::npos);
  return out;
}

// ---------------------------------------------------------------- server

namespace {

std::optional<std::string> ReadSome(int fd, std::chrono::steady_clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  if (left.count() <= 0) return std::nullopt;
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
  char buf[4096];
  ssize_t n = ::recv(fd, buf, sizeof buf, 0);
  if (n <= 0) return std::nullopt;
  return std::string(buf, static_cast<std::size_t>(n));
}

std::string Head(const HttpResponse& r) {
  std::string head = "HTTP/1.1 " + std::to_string(r.status) + " " + Reason(r.status) + "\r\n";
  head += "Content-Type: " + r.contentType + "\r\n";
  if (!r.stream) head += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
  head += "Connection: close\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n";
  head += "Referrer-Policy: no-referrer\r\nContent-Security-Policy: " +
          std::string(r.script ? kScriptPolicy : kContentSecurityPolicy) + "\r\n";
  if (!r.location.empty()) head += "Location: " + r.location + "\r\n";
  if (r.retryAfter > 0) head += "Retry-After: " + std::to_string(r.retryAfter) + "\r\n";
  return head + "\r\n";
}

void Send(int fd, const HttpResponse& r) { internal::SendAll(fd, Head(r) + r.body); }

// Reads and drops what the peer sent, for up to `time`, until it closes: a connection closed with
// unread data is reset, and the peer would lose the answer sent just before.
void DrainUntilClosed(int fd, std::chrono::milliseconds time) {
  const auto deadline = std::chrono::steady_clock::now() + time;
  while (ReadSome(fd, deadline)) {
  }
}

}  // namespace

bool BrowserBridge::Start() {
  // A port the socket cannot name is refused, not cut to 16 bits into another port.
  if (options_.port < 0 || options_.port > 65535) return false;
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<std::uint16_t>(options_.port));
  socklen_t len = sizeof addr;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, SOMAXCONN) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0 || ::pipe2(wakeFd_, O_CLOEXEC) != 0) {
    ::close(fd);
    return false;
  }
  listenFd_ = fd;
  port_ = ntohs(addr.sin_port);
  thread_ = std::thread([this] { ServeLoop(); });
  watcher_ = std::thread([this] { WatchLoop(); });
  return true;
}

void BrowserBridge::Stop() {
  if (listenFd_ < 0) return;
  {
    std::lock_guard lock(stateMutex_);
    stopping_ = true;
    stateChanged_.notify_all();
  }
  char c = 0;
  [[maybe_unused]] auto n = ::write(wakeFd_[1], &c, 1);
  if (thread_.joinable()) thread_.join();
  if (watcher_.joinable()) watcher_.join();
  {
    std::unique_lock lock(connectionsMutex_);
    for (const auto& connection : connections_) ::shutdown(connection->fd, SHUT_RDWR);
    connectionsChanged_.wait(lock, [this] { return threads_ == 0; });
  }
  {
    // An action still waiting for the program uses the bridge until the program answers.
    std::unique_lock lock(stateMutex_);
    stateChanged_.wait(lock, [this] { return actionsRunning_ == 0; });
  }
  for (int fd : {listenFd_, wakeFd_[0], wakeFd_[1]}) ::close(fd);
  listenFd_ = -1;
}

void BrowserBridge::ServeLoop() {
  internal::AcceptConnections(listenFd_, wakeFd_[0], stopping_, [this](int fd) { Admit(fd); });
}

// Takes a new connection into the table. When the table is full the oldest connection that has
// not sent its whole request yet is dropped to make room (an event stream is not idle); when none
// is, the newcomer is told to come back later.
void BrowserBridge::Admit(int fd) {
  std::unique_lock lock(connectionsMutex_);
  int active = 0;
  std::shared_ptr<Connection> oldestIdle;
  for (const auto& c : connections_) {
    if (c->dropped || c->state == Connection::State::Stream) continue;
    ++active;
    // One whose request is waiting to be read is not idle, only not yet served.
    pollfd p{c->fd, POLLIN, 0};
    if (!oldestIdle && c->state == Connection::State::Idle && ::poll(&p, 1, 0) == 0) oldestIdle = c;
  }
  if (active >= kMaxConnections) {
    if (oldestIdle) {
      oldestIdle->dropped = true;
      ::shutdown(oldestIdle->fd, SHUT_RDWR);
    } else {
      // Every place is busy: 503, then the connection lingers a moment on a thread of its own so
      // that the answer is read rather than reset.
      if (threads_ >= kMaxConnections + kMaxStreams + kMaxRefusals) {
        ::close(fd);
        return;
      }
      ++threads_;
      lock.unlock();
      std::thread([this, fd] {
        char scratch[4096];
        while (::recv(fd, scratch, sizeof scratch, MSG_DONTWAIT) > 0) {
        }
        Send(fd, Busy());
        ::shutdown(fd, SHUT_WR);
        DrainUntilClosed(fd, std::chrono::seconds(1));
        ::close(fd);
        std::lock_guard lock(connectionsMutex_);
        --threads_;
        connectionsChanged_.notify_all();
      }).detach();
      return;
    }
  }
  auto connection = std::make_shared<Connection>(fd);
  connections_.push_back(connection);
  ++threads_;
  std::thread([this, connection] {
    ServeConnection(connection);
    std::lock_guard lock(connectionsMutex_);
    connections_.remove(connection);
    ::close(connection->fd);
    --threads_;
    connectionsChanged_.notify_all();
  }).detach();
}

void BrowserBridge::ServeConnection(const std::shared_ptr<Connection>& connection) {
  const int fd = connection->fd;
  const auto headDeadline = std::chrono::steady_clock::now() + kHeaderTime;
  std::string data;
  std::size_t headerEnd;
  while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
    // Past the limit even with the blank line that ends it still to come.
    if (data.size() > kMaxHeader + 3) return Send(fd, Status(431, Reason(431)));
    auto more = ReadSome(fd, headDeadline);
    if (!more) return;
    data += *more;
  }
  const HttpHead head = ParseHttpHead(std::string_view(data).substr(0, headerEnd));
  if (head.refusal != 0) return Send(fd, Status(head.refusal, Reason(head.refusal)));
  std::string body = data.substr(headerEnd + 4);
  const auto bodyDeadline = std::chrono::steady_clock::now() + kBodyTime;
  while (body.size() < head.contentLength) {
    auto more = ReadSome(fd, bodyDeadline);
    if (!more) return;
    body += *more;
  }
  {
    std::lock_guard lock(connectionsMutex_);
    if (connection->dropped) return;
    connection->state = Connection::State::Busy;
  }
  const auto request = MakeHttpRequest(head, body);
  const HttpResponse response = request ? Handle(*request) : Status(400, "Bad Request");
  if (response.stream) return Stream(connection);
  Send(fd, response);
}

// The event stream: one event with the state mark of the screen now, then one at each change.
void BrowserBridge::Stream(const std::shared_ptr<Connection>& connection) {
  {
    std::lock_guard lock(connectionsMutex_);
    const auto streaming = std::count_if(connections_.begin(), connections_.end(),
                                         [](const auto& c) { return c->state == Connection::State::Stream; });
    if (streaming >= kMaxStreams) return Send(connection->fd, Busy());
    connection->state = Connection::State::Stream;
  }
  HttpResponse r;
  r.contentType = "text/event-stream; charset=utf-8";
  r.stream = true;
  if (!internal::SendAll(connection->fd, Head(r) + "retry: 1000\n\n")) return;
  std::string told;
  auto keptAlive = std::chrono::steady_clock::now();
  std::unique_lock lock(stateMutex_);
  ++screensWanted_;  // the state now, freshly fetched
  stateChanged_.notify_all();
  while (!stopping_) {
    stateChanged_.wait_for(lock, std::chrono::milliseconds(250),
                           [&] { return stopping_ || (!shownState_.empty() && shownState_ != told); });
    if (stopping_) break;
    std::string event;
    if (!shownState_.empty() && shownState_ != told) {
      told = shownState_;
      event = "data: " + told + "\n\n";
    }
    lock.unlock();
    if (event.empty() && std::chrono::steady_clock::now() - keptAlive > kStreamKeepAlive) event = ": here\n\n";
    if (!event.empty()) {
      keptAlive = std::chrono::steady_clock::now();
      if (!internal::SendAll(connection->fd, event)) return;
    }
    // The browser sends nothing on a stream: anything readable is its end.
    pollfd p{connection->fd, POLLIN, 0};
    if (::poll(&p, 1, 0) != 0) return;
    lock.lock();
  }
}

HttpHead ParseHttpHead(std::string_view text) {
  HttpHead head;
  if (text.size() > kMaxHeader) {
    head.refusal = 431;
    return head;
  }
  std::istringstream lines{std::string(text)};
  std::string line, version;
  std::getline(lines, line);
  std::istringstream(line) >> head.method >> head.target >> version;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!Lower(line).starts_with("content-length:")) continue;
    try {
      head.contentLength = std::stoul(line.substr(15));
    } catch (...) {
      head.refusal = 400;
      return head;
    }
  }
  if (head.contentLength > kMaxBody) head.refusal = 413;
  return head;
}

std::optional<HttpRequest> MakeHttpRequest(const HttpHead& head, std::string_view body) {
  const std::string& target = head.target;
  if (target.empty() || target[0] != '/') return std::nullopt;
  const std::size_t q = target.find('?');
  auto path = UrlDecode(std::string_view(target).substr(0, q));
  if (!path) return std::nullopt;
  HttpRequest request;
  request.method = head.method;
  request.path = *path;
  if (q != std::string::npos) {
    request.query = ParseUrlEncoded(std::string_view(target).substr(q + 1));
    request.repeatedQuery = RepeatedNames(std::string_view(target).substr(q + 1));
  }
  request.form = ParseUrlEncoded(body.substr(0, std::min(body.size(), head.contentLength)));
  return request;
}

}  // namespace karavel::ui
