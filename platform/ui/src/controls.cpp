#include "karavel/ui/controls.h"

#include "karavel/platform/codepage.h"
#include "karavel/ui/images.h"

namespace karavel::ui {

const char* KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::Button: return "button";
    case ControlKind::Static: return "static";
    case ControlKind::Edit: return "edit";
    case ControlKind::ComboBox: return "combobox";
    case ControlKind::ListView: return "listview";
    case ControlKind::Trackbar: return "trackbar";
    case ControlKind::Radio: return "radio";
    case ControlKind::HtmlView: return "htmlview";
  }
  return "control";
}

Json Control::Describe() const {
  Json j;
  j.Set("id", id_);
  j.Set("kind", KindName(kind_));
  j.Set("text", Utf16ToUtf8(text_));
  j.Set("visible", visible);
  j.Set("enabled", enabled);
  j.Set("rect", Json(Json::Array{rect_.left, rect_.top, rect_.right, rect_.bottom}));
  if (!bitmap.empty()) j.Set("bitmap", bitmap);
  if (image != 0) j.Set("image", ImageName(image));
  switch (kind_) {
    case ControlKind::ComboBox:
    case ControlKind::ListView: {
      Json list = Json(Json::Array{});
      for (const auto& item : items) list.Push(Utf16ToUtf8(item));
      j.Set("items", std::move(list));
      j.Set("selected", selected);
      break;
    }
    case ControlKind::Radio: j.Set("checked", checked); break;
    case ControlKind::Trackbar:
      j.Set("min", rangeMin);
      j.Set("max", rangeMax);
      j.Set("position", position);
      break;
    default: break;
  }
  return j;
}

MenuItem* MenuItem::Find(int wanted) {
  if (popup.empty() && command == wanted && wanted != 0) return this;
  for (auto& item : popup) {
    if (MenuItem* found = item.Find(wanted)) return found;
  }
  return nullptr;
}

Json MenuItem::Describe() const {
  Json j;
  j.Set("text", Utf16ToUtf8(text));
  if (popup.empty()) {
    j.Set("command", command);
    j.Set("checked", checked);
  } else {
    Json items = Json(Json::Array{});
    for (const auto& item : popup) items.Push(item.Describe());
    j.Set("popup", std::move(items));
  }
  return j;
}

MenuItem* SoftKeyBar::Find(int command) {
  if (MenuItem* found = left.Find(command)) return found;
  return right.Find(command);
}

bool SoftKeyBar::Check(int command, bool on) {
  MenuItem* item = Find(command);
  if (!item) return false;
  item->checked = on;
  return true;
}

Json SoftKeyBar::Describe() const {
  Json j;
  j.Set("resource", resource);
  j.Set("left", left.Describe());
  j.Set("right", right.Describe());
  return j;
}

}  // namespace karavel::ui
