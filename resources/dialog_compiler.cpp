// Compiles a readable list of dialog templates into the binary templates the programs load
// (res/DIALOG/<module>_<id>).
//
//   karavel_dialog_compiler <source> <module> <resource folder>
//
// Source lines (positions and sizes in dialog units; "#" starts a comment line):
//   dialog <id> "<caption>" <x> <y> <cx> <cy> font <points> "<face>"
//     <kind> <id> "<text>"|#<ordinal> <x> <y> <cx> <cy> [group] [hidden] [disabled]
//   end
// Kinds: button, bitmapbutton, radio, static, icon, bitmap, edit, combobox, listbox, trackbar,
// listview, monthcalendar, timepicker. An id of -1 is 0xFFFF.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "karavel/platform/codepage.h"
#include "karavel/ui/dialog_template.h"

namespace {

using namespace karavel;
using ui::TemplateField;

// Thrown by the parsing helpers with a bare message; Compile puts the line number in front and
// main prints it after the source's name.
struct Failure {
  std::string message;
};

// Splits a line into words and quoted strings (kept with their quotes).
std::vector<std::string> Tokens(const std::string& line) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
    } else if (line[i] == '"') {
      const std::size_t end = line.find('"', i + 1);
      if (end == std::string::npos) throw Failure{"a string without its closing quote"};
      // The quotes stay on so that Quoted and Title can tell a text from a bare word. There is no
      // escape, so a text cannot contain a quote.
      out.push_back(line.substr(i, end - i + 1));
      i = end + 1;
    } else {
      // A bare word runs to the next blank, and a quote inside it opens no string: a"b c" becomes
      // the two words a"b and c".
      std::size_t end = i;
      while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
      out.push_back(line.substr(i, end - i));
      i = end;
    }
  }
  return out;
}

// Reads a whole word as an integer from low to high, both included.
int Number(const std::string& word, int low, int high) {
  std::size_t used = 0;
  int value = 0;
  try {
    // Base 0 takes the base from the prefix: 0x10 is 16, 010 is 8 and 10 is ten.
    value = std::stoi(word, &used, 0);
  } catch (const std::exception&) {
    throw Failure{"not a number: " + word};
  }
  // For 12a, stoi stops after two of three characters, so comparing the used length rejects
  // trailing letters.
  if (used != word.size() || value < low || value > high) throw Failure{"number out of range: " + word};
  return value;
}

// Checking the front quote is enough, because Tokens never returns a word that starts with a quote
// and lacks the closing one. A pair of quotes with nothing between gives an empty text.
std::u16string Quoted(const std::string& word) {
  if (word.size() < 2 || word.front() != '"') throw Failure{"a quoted text was expected: " + word};
  return Utf8ToUtf16(word.substr(1, word.size() - 2));
}

// A bare #12 becomes ordinal 12, while a quoted "#12" starts with its quote and so stays text.
TemplateField Title(const std::string& word) {
  if (!word.empty() && word[0] == '#') return TemplateField{true, static_cast<std::uint16_t>(Number(word.substr(1), 0, 0xFFFE)), {}};
  return TemplateField{false, 0, Quoted(word)};
}

// Class and style of a kind of control.
struct KindTraits {
  // Either the ordinal of a predefined class or, for the kinds without one, the class name as
  // text.
  TemplateField windowClass;
  std::uint32_t style;
};

// Several kinds share a class and differ only in style: icon and bitmap are both statics, and
// radio is a button. The table is built once, and the caller gets a copy of the entry.
KindTraits TraitsOf(const std::string& kind) {
  auto ordinal = [](std::uint16_t n) { return TemplateField{true, n, {}}; };
  static const std::map<std::string, KindTraits> kinds = {
      {"button", {ordinal(ui::kClassButton), ui::kWsTabStop}},
      {"bitmapbutton", {ordinal(ui::kClassButton), ui::kWsTabStop | ui::kBsOwnerDraw}},
      {"radio", {ordinal(ui::kClassButton), ui::kWsTabStop | ui::kBsAutoRadioButton}},
      {"static", {ordinal(ui::kClassStatic), 0}},
      {"icon", {ordinal(ui::kClassStatic), ui::kSsIcon}},
      {"bitmap", {ordinal(ui::kClassStatic), ui::kSsBitmap}},
      {"edit", {ordinal(ui::kClassEdit), ui::kWsTabStop}},
      {"combobox", {ordinal(ui::kClassComboBox), ui::kWsTabStop}},
      {"listbox", {ordinal(ui::kClassListBox), ui::kWsTabStop}},
      {"trackbar", {TemplateField{false, 0, std::u16string(ui::kClassTrackbar)}, ui::kWsTabStop}},
      {"listview", {TemplateField{false, 0, std::u16string(ui::kClassListView)}, ui::kWsTabStop}},
      {"monthcalendar", {TemplateField{false, 0, std::u16string(ui::kClassMonthCalendar)}, ui::kWsTabStop}},
      {"timepicker",
       {TemplateField{false, 0, std::u16string(ui::kClassDateTimePicker)}, ui::kWsTabStop | ui::kDtsTimeFormat}},
  };
  const auto it = kinds.find(kind);
  if (it == kinds.end()) throw Failure{"unknown control kind: " + kind};
  return it->second;
}

// Builds one control from its words: kind, id, text and four numbers at fixed places, then flags
// in free order from the eighth word on.
ui::TemplateItem ItemOf(const std::vector<std::string>& t) {
  if (t.size() < 7) throw Failure{"a control needs a kind, an id, a text and four numbers"};
  const KindTraits traits = TraitsOf(t[0]);
  ui::TemplateItem item;
  item.windowClass = traits.windowClass;
  // Controls start out visible; the hidden flag below clears that bit again.
  item.style = ui::kWsChild | ui::kWsVisible | traits.style;
  // The upper limit is 0xFFFE, so 0xFFFF can only be written as -1.
  const int id = Number(t[1], -1, 0xFFFE);
  item.id = static_cast<std::uint16_t>(id < 0 ? 0xFFFF : id);
  item.title = Title(t[2]);
  // The limit of 2000 keeps the narrowing to 16 bits from changing a value.
  item.x = static_cast<std::int16_t>(Number(t[3], 0, 2000));
  item.y = static_cast<std::int16_t>(Number(t[4], 0, 2000));
  item.cx = static_cast<std::int16_t>(Number(t[5], 0, 2000));
  item.cy = static_cast<std::int16_t>(Number(t[6], 0, 2000));
  for (std::size_t k = 7; k < t.size(); ++k) {
    if (t[k] == "group") item.style |= ui::kWsGroup;
    else if (t[k] == "hidden") item.style &= ~ui::kWsVisible;
    else if (t[k] == "disabled") item.style |= ui::kWsDisabled;
    else throw Failure{"unknown flag: " + t[k]};
  }
  return item;
}

// Reads the source line by line, holding the dialog being described in open until its end line
// moves it into the result. Controls are added to the open dialog in source order.
std::map<int, ui::DialogTemplate> Compile(std::istream& in) {
  std::map<int, ui::DialogTemplate> dialogs;
  std::optional<std::pair<int, ui::DialogTemplate>> open;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    try {
      const std::vector<std::string> t = Tokens(line);
      // Tokens returns no empty words, so the first character can be read once the list is known
      // not to be empty.
      if (t.empty() || t[0][0] == '#') continue;
      if (t[0] == "dialog") {
        if (open) throw Failure{"a dialog inside a dialog"};
        // Ten words: the keyword, id, caption, four numbers, font, point size and face.
        if (t.size() != 10 || t[7] != "font") throw Failure{"dialog <id> \"caption\" x y cx cy font <points> \"face\""};
        ui::DialogTemplate d;
        d.style = ui::kDsSetFont;
        d.title = TemplateField{false, 0, Quoted(t[2])};
        d.x = static_cast<std::int16_t>(Number(t[3], 0, 2000));
        d.y = static_cast<std::int16_t>(Number(t[4], 0, 2000));
        d.cx = static_cast<std::int16_t>(Number(t[5], 0, 2000));
        d.cy = static_cast<std::int16_t>(Number(t[6], 0, 2000));
        d.pointSize = static_cast<std::uint16_t>(Number(t[8], 1, 72));
        d.faceName = Quoted(t[9]);
        open.emplace(Number(t[1], 1, 0xFFFE), std::move(d));
      } else if (t[0] == "end") {
        if (!open) throw Failure{"end without a dialog"};
        // emplace leaves an existing entry alone and reports false, which turns a repeated id into
        // an error instead of a silent replacement.
        if (!dialogs.emplace(open->first, std::move(open->second)).second) throw Failure{"a dialog id used twice"};
        open.reset();
      } else {
        if (!open) throw Failure{"a control outside a dialog"};
        open->second.items.push_back(ItemOf(t));
      }
    } catch (const Failure& failure) {
      throw Failure{"line " + std::to_string(number) + ": " + failure.message};
    }
  }
  // Noticed only after the last line, so this message carries no line number.
  if (open) throw Failure{"the last dialog has no end"};
  return dialogs;
}

}  // namespace

// Returns 2 for a wrong argument count, 1 for a failure reported here and 0 on success.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: karavel_dialog_compiler <source> <module> <resource folder>\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "karavel_dialog_compiler: cannot read %s\n", argv[1]);
    return 1;
  }
  try {
    // The whole source is compiled before anything is written, so a mistake in it leaves the
    // resource folder untouched.
    const auto dialogs = Compile(in);
    const std::filesystem::path folder = std::filesystem::path(argv[3]) / "DIALOG";
    std::filesystem::create_directories(folder);
    for (const auto& [id, dialog] : dialogs) {
      const std::vector<std::uint8_t> bytes = ui::SerializeDialogTemplate(dialog);
      // Module app and dialog 102 give DIALOG/app_102. Binary mode keeps the bytes from being
      // translated as text.
      std::ofstream out(folder / (std::string(argv[2]) + "_" + std::to_string(id)), std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      // A file that could not be opened is caught here too, since its stream is already in a
      // failed state. Templates written before the failure stay in place.
      if (!out) throw Failure{"cannot write the template of dialog " + std::to_string(id)};
    }
  } catch (const Failure& failure) {
    std::fprintf(stderr, "%s: %s\n", argv[1], failure.message.c_str());
    return 1;
  }
  return 0;
}
