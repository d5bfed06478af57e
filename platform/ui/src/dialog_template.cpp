/*
 * Turns binary dialog templates into DialogTemplate values and back, and fills a Dialog with
 * controls built from one. LoadDialogTemplate fetches the resource bytes and hands them to
 * ParseDialogTemplate, which pulls the fields through Reader; SerializeDialogTemplate writes the
 * same layout through Writer, so the two must change together. AddTemplateControls then picks a
 * control kind for each item and scales its dialog units to pixels by the font's base units.
 */
#include "karavel/ui/dialog_template.h"

#include "karavel/platform/resources.h"
#include "karavel/ui/images.h"

namespace karavel::ui {

namespace {

// A bounded little-endian reader: every read checks the end first and a failed read sticks.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool ok() const { return ok_; }
  std::size_t offset() const { return offset_; }

  // Yields 0 on a failed read, so a zero is only meaningful while ok() holds.
  std::uint16_t Word() {
    if (!Need(2)) return 0;
    const std::uint16_t v = static_cast<std::uint16_t>(bytes_[offset_] | (bytes_[offset_ + 1] << 8));
    offset_ += 2;
    return v;
  }
  // The low word is read in its own statement because the operands of | have no fixed evaluation
  // order.
  std::uint32_t Dword() {
    const std::uint32_t low = Word();
    return low | (static_cast<std::uint32_t>(Word()) << 16);
  }
  std::int16_t Short() { return static_cast<std::int16_t>(Word()); }
  void Skip(std::size_t n) {
    if (Need(n)) offset_ += n;
  }
  // Counts from the start of the span: offset 10 skips 2 bytes, offset 12 skips none.
  void AlignTo4() { Skip((4 - offset_ % 4) % 4); }
  // Ends at the zero word, which is consumed but not stored. Text without a terminator runs into
  // the end, where Word() returns 0 and ok() turns false.
  std::u16string String() {
    std::u16string text;
    for (char16_t c = static_cast<char16_t>(Word()); ok_ && c != 0; c = static_cast<char16_t>(Word())) text += c;
    return text;
  }
  // A leading 0xFFFF marks an ordinal in the next word; anything else is text, and a lone zero
  // word is the empty string. The marker is only peeked at, since otherwise it is the text's first
  // character.
  TemplateField Field() {
    TemplateField field;
    if (Peek() == 0xFFFF) {
      Word();
      field.isOrdinal = true;
      field.ordinal = Word();
    } else {
      field.text = String();
    }
    return field;
  }

 private:
  // offset_ never passes the size, so the subtraction cannot wrap, whereas offset_ + n could for a
  // huge n.
  bool Need(std::size_t n) {
    if (ok_ && bytes_.size() - offset_ >= n) return true;
    ok_ = false;
    return false;
  }
  std::uint16_t Peek() const {
    if (!ok_ || bytes_.size() - offset_ < 2) return 0;
    return static_cast<std::uint16_t>(bytes_[offset_] | (bytes_[offset_ + 1] << 8));
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t offset_ = 0;
  bool ok_ = true;
};

class Writer {
 public:
  void Word(std::uint16_t v) {
    bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  void Dword(std::uint32_t v) {
    Word(static_cast<std::uint16_t>(v & 0xFFFF));
    Word(static_cast<std::uint16_t>(v >> 16));
  }
  void String(const std::u16string& text) {
    for (char16_t c : text) Word(c);
    Word(0);
  }
  void Field(const TemplateField& field) {
    if (field.isOrdinal) {
      Word(0xFFFF);
      Word(field.ordinal);
    } else {
      String(field.text);
    }
  }
  void AlignTo4() {
    while (bytes.size() % 4 != 0) bytes.push_back(0);
  }
  std::vector<std::uint8_t> bytes;
};

// The 64-bit product keeps large values from overflowing. Adding half before dividing needs a
// positive denominator; callers here pass 72, 4 or 8. For example 50 / 4 gives 52 / 4 = 13, and
// -50 / 4 gives -13.
int MulDiv(int value, int numerator, int denominator) {
  const long long product = static_cast<long long>(value) * numerator;
  // Rounded half away from zero, as the device's MulDiv.
  const long long half = denominator / 2;
  return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

}  // namespace

// Returns nothing if any read ran past the end. Because failure sticks, one check after the loop
// covers the header and the items alike; bytes after the last item are ignored.
std::optional<DialogTemplate> ParseDialogTemplate(std::span<const std::uint8_t> bytes) {
  Reader in(bytes);
  DialogTemplate t;
  t.style = in.Dword();
  t.exStyle = in.Dword();
  const std::uint16_t count = in.Word();
  t.x = in.Short();
  t.y = in.Short();
  t.cx = in.Short();
  t.cy = in.Short();
  t.menu = in.Field();
  t.windowClass = in.Field();
  t.title = in.Field();
  // The font fields exist only under this style bit; reading them without it would shift every
  // item that follows.
  if ((t.style & kDsSetFont) != 0) {
    t.pointSize = in.Word();
    t.faceName = in.String();
  }
  // Each item takes at least 18 bytes, so the count is bounded by the template's size.
  for (std::uint16_t k = 0; k < count && in.ok(); ++k) {
    in.AlignTo4();
    TemplateItem item;
    item.style = in.Dword();
    item.exStyle = in.Dword();
    item.x = in.Short();
    item.y = in.Short();
    item.cx = in.Short();
    item.cy = in.Short();
    item.id = in.Word();
    item.windowClass = in.Field();
    item.title = in.Field();
    // The creation data's size counts its own word; 0 means the word alone.
    const std::size_t start = in.offset();
    const std::uint16_t size = in.Word();
    if (size > 2) {
      in.Skip(size - 2u);
      // A size of 6 means 4 data bytes, from start + 2 to start + 6. The check comes first because
      // a failed skip means this range would reach past the span.
      if (in.ok()) item.creationData.assign(bytes.begin() + static_cast<std::ptrdiff_t>(start + 2),
                                            bytes.begin() + static_cast<std::ptrdiff_t>(start + size));
    }
    if (in.ok()) t.items.push_back(std::move(item));
  }
  if (!in.ok()) return std::nullopt;
  return t;
}

// Creation data that was empty is written as size 0, so a template read with size 2 there comes
// back with different bytes but the same content.
std::vector<std::uint8_t> SerializeDialogTemplate(const DialogTemplate& t) {
  Writer out;
  out.Dword(t.style);
  out.Dword(t.exStyle);
  out.Word(static_cast<std::uint16_t>(t.items.size()));
  for (std::int16_t v : {t.x, t.y, t.cx, t.cy}) out.Word(static_cast<std::uint16_t>(v));
  out.Field(t.menu);
  out.Field(t.windowClass);
  out.Field(t.title);
  if ((t.style & kDsSetFont) != 0) {
    out.Word(t.pointSize);
    out.String(t.faceName);
  }
  for (const TemplateItem& item : t.items) {
    // Padding goes before each item, not after the last, matching where the parser skips it.
    out.AlignTo4();
    out.Dword(item.style);
    out.Dword(item.exStyle);
    for (std::int16_t v : {item.x, item.y, item.cx, item.cy}) out.Word(static_cast<std::uint16_t>(v));
    out.Word(item.id);
    out.Field(item.windowClass);
    out.Field(item.title);
    if (item.creationData.empty()) {
      out.Word(0);
    } else {
      out.Word(static_cast<std::uint16_t>(item.creationData.size() + 2));
      out.bytes.insert(out.bytes.end(), item.creationData.begin(), item.creationData.end());
    }
  }
  return out.bytes;
}

// The resource is named by module and id, as in "app_101" for module "app" and id 101. A missing
// resource and a malformed one both give nullopt.
std::optional<DialogTemplate> LoadDialogTemplate(std::string_view module, int id) {
  if (id < 0) return std::nullopt;
  const platform::ResourceResult resource = platform::LoadResource("DIALOG", std::string(module) + "_" + std::to_string(id));
  if (!resource.found) return std::nullopt;
  return ParseDialogTemplate(resource.bytes);
}

// The width unit is taken as half the height: 8 points at 96 dpi give 768 / 72, rounded to 11, and
// so 5 by 11.
BaseUnits FontBaseUnits(int pointSize, const ScreenMetrics& screen) {
  const int height = MulDiv(pointSize, screen.dpiY, 72);
  return BaseUnits{height / 2, height};
}

// Scales the right and bottom edges rather than the width and height, so that neighbours meet
// without a rounding gap. With units.x 5, an item at 10 of width 50 spans 13 to 75, and one
// starting at 60 also begins at 75.
Rect DialogUnitsToPixels(const TemplateItem& item, BaseUnits units) {
  return Rect{MulDiv(item.x, units.x, 4), MulDiv(item.y, units.y, 8), MulDiv(item.x + item.cx, units.x, 4),
              MulDiv(item.y + item.cy, units.y, 8)};
}

// Nothing is returned for an unknown class, and the caller then leaves the item out. The low four
// style bits tell an auto radio button from the other button types, which all map to Button.
std::optional<ControlKind> KindOfItem(const TemplateItem& item) {
  if (!item.windowClass.isOrdinal) {
    if (item.windowClass.text == kClassTrackbar) return ControlKind::Trackbar;
    if (item.windowClass.text == kClassListView) return ControlKind::ListView;
    if (item.windowClass.text == kClassMonthCalendar) return ControlKind::MonthCalendar;
    if (item.windowClass.text == kClassDateTimePicker) return ControlKind::TimePicker;
    return std::nullopt;
  }
  switch (item.windowClass.ordinal) {
    case kClassButton:
      return (item.style & 0xF) == kBsAutoRadioButton ? ControlKind::Radio : ControlKind::Button;
    case kClassEdit: return ControlKind::Edit;
    case kClassStatic: return ControlKind::Static;
    case kClassListBox: return ControlKind::ListView;
    case kClassComboBox: return ControlKind::ComboBox;
    default: return std::nullopt;
  }
}

// Uses only the template's point size and items; its own rectangle, title and style are not
// applied here.
void AddTemplateControls(Dialog& dialog, const DialogTemplate& source, const ScreenMetrics& screen,
                         std::string_view module) {
  const BaseUnits units = FontBaseUnits(source.pointSize, screen);
  int group = 1;
  for (const TemplateItem& item : source.items) {
    // Counted before the kind is known, so a skipped item still opens a group. Items ahead of the
    // first flag are in group 1; flags on the first and third of three items give 2, 2, 3.
    if ((item.style & kWsGroup) != 0) ++group;
    const auto kind = KindOfItem(item);
    if (!kind) continue;
    Control& control = dialog.AddControl(*kind, item.id, item.title.isOrdinal ? u"" : item.title.text);
    control.style = item.style;
    control.group = group;
    control.visible = (item.style & kWsVisible) != 0;
    control.enabled = (item.style & kWsDisabled) == 0;
    control.Move(DialogUnitsToPixels(item, units));
    const std::uint32_t type = item.style & kSsTypeMask;
    // For an icon or bitmap static, an ordinal title is the image's resource id, which is why the
    // control's text was left empty above.
    if (*kind == ControlKind::Static && item.title.isOrdinal && (type == kSsIcon || type == kSsBitmap)) {
      control.image = LoadImage(module, type == kSsIcon ? ImageKind::Icon : ImageKind::Bitmap, item.title.ordinal);
    }
    if (*kind == ControlKind::MonthCalendar) control.SelectDate(Today());
    if (*kind == ControlKind::TimePicker) control.SetTime(Now());
  }
}

}  // namespace karavel::ui
