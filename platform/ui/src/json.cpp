#include "karavel/ui/json.h"

#include <charconv>

#include "karavel/platform/codepage.h"

namespace karavel::ui {

namespace {

const Json kNull;
const std::string kEmptyString;
const Json::Array kEmptyArray;
const Json::Object kEmptyObject;

void DumpString(const std::string& s, std::string& out) {
  out += '"';
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          static const char* hex = "0123456789abcdef";
          out += "\\u00";
          out += hex[c >> 4];
          out += hex[c & 15];
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  std::optional<Json> ParseDocument() {
    auto value = ParseValue(0);
    SkipSpace();
    if (!value || pos_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  static constexpr int kMaxDepth = 64;

  void SkipSpace() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' ||
                                   text_[pos_] == '\r'))
      ++pos_;
  }
  bool Eat(char c) {
    SkipSpace();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  bool EatWord(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  std::optional<Json> ParseValue(int depth) {
    if (depth > kMaxDepth) return std::nullopt;
    SkipSpace();
    if (pos_ >= text_.size()) return std::nullopt;
    char c = text_[pos_];
    if (c == '{') return ParseObject(depth);
    if (c == '[') return ParseArray(depth);
    if (c == '"') {
      auto s = ParseString();
      if (!s) return std::nullopt;
      return Json(std::move(*s));
    }
    if (EatWord("true")) return Json(true);
    if (EatWord("false")) return Json(false);
    if (EatWord("null")) return Json(nullptr);
    return ParseNumber();
  }

  std::optional<Json> ParseNumber() {
    std::size_t start = pos_;
    if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
    std::int64_t n = 0;
    auto [end, ec] = std::from_chars(text_.data() + start, text_.data() + pos_, n);
    if (ec != std::errc() || end != text_.data() + pos_ || pos_ == start) return std::nullopt;
    // Fractions and exponents are not part of this protocol; skip them so that a peer's float still parses.
    while (pos_ < text_.size() && (text_[pos_] == '.' || text_[pos_] == 'e' || text_[pos_] == 'E' ||
                                   text_[pos_] == '+' || text_[pos_] == '-' ||
                                   (text_[pos_] >= '0' && text_[pos_] <= '9')))
      ++pos_;
    return Json(n);
  }

  std::optional<unsigned> Hex4() {
    if (pos_ + 4 > text_.size()) return std::nullopt;
    unsigned v = 0;
    for (int i = 0; i < 4; ++i) {
      char c = text_[pos_++];
      v <<= 4;
      if (c >= '0' && c <= '9') v |= c - '0';
      else if (c >= 'a' && c <= 'f') v |= c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') v |= c - 'A' + 10;
      else return std::nullopt;
    }
    return v;
  }

  std::optional<std::string> ParseString() {
    ++pos_;  // opening quote
    std::string out;
    while (pos_ < text_.size()) {
      char c = text_[pos_++];
      if (c == '"') return out;
      if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= text_.size()) return std::nullopt;
      char e = text_[pos_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          auto unit = Hex4();
          if (!unit) return std::nullopt;
          std::u16string units(1, static_cast<char16_t>(*unit));
          if (*unit >= 0xD800 && *unit < 0xDC00 && text_.substr(pos_, 2) == "\\u") {
            pos_ += 2;
            auto low = Hex4();
            if (!low) return std::nullopt;
            units += static_cast<char16_t>(*low);
          }
          out += Utf16ToUtf8(units);
          break;
        }
        default: return std::nullopt;
      }
    }
    return std::nullopt;
  }

  std::optional<Json> ParseArray(int depth) {
    ++pos_;
    Json::Array items;
    if (Eat(']')) return Json(std::move(items));
    for (;;) {
      auto v = ParseValue(depth + 1);
      if (!v) return std::nullopt;
      items.push_back(std::move(*v));
      if (Eat(']')) return Json(std::move(items));
      if (!Eat(',')) return std::nullopt;
    }
  }

  std::optional<Json> ParseObject(int depth) {
    ++pos_;
    Json::Object members;
    if (Eat('}')) return Json(std::move(members));
    for (;;) {
      SkipSpace();
      if (pos_ >= text_.size() || text_[pos_] != '"') return std::nullopt;
      auto key = ParseString();
      if (!key || !Eat(':')) return std::nullopt;
      auto v = ParseValue(depth + 1);
      if (!v) return std::nullopt;
      members[*key] = std::move(*v);
      if (Eat('}')) return Json(std::move(members));
      if (!Eat(',')) return std::nullopt;
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

void DumpTo(const Json& j, std::string& out) {
  if (j.IsNull()) out += "null";
  else if (j.IsBool()) out += j.AsBool() ? "true" : "false";
  else if (j.IsNumber()) out += std::to_string(j.AsInt());
  else if (j.IsString()) DumpString(j.AsString(), out);
  else if (j.IsArray()) {
    out += '[';
    bool first = true;
    for (const auto& item : j.AsArray()) {
      if (!first) out += ',';
      first = false;
      DumpTo(item, out);
    }
    out += ']';
  } else {
    out += '{';
    bool first = true;
    for (const auto& [key, value] : j.AsObject()) {
      if (!first) out += ',';
      first = false;
      DumpString(key, out);
      out += ':';
      DumpTo(value, out);
    }
    out += '}';
  }
}

}  // namespace

bool Json::AsBool(bool fallback) const {
  return IsBool() ? std::get<bool>(value_) : fallback;
}
std::int64_t Json::AsInt(std::int64_t fallback) const {
  return IsNumber() ? std::get<std::int64_t>(value_) : fallback;
}
const std::string& Json::AsString() const {
  return IsString() ? std::get<std::string>(value_) : kEmptyString;
}
const Json::Array& Json::AsArray() const { return IsArray() ? std::get<Array>(value_) : kEmptyArray; }
const Json::Object& Json::AsObject() const {
  return IsObject() ? std::get<Object>(value_) : kEmptyObject;
}

const Json& Json::operator[](const std::string& key) const {
  if (!IsObject()) return kNull;
  const auto& members = std::get<Object>(value_);
  auto it = members.find(key);
  return it == members.end() ? kNull : it->second;
}

Json& Json::Set(const std::string& key, Json value) {
  if (!IsObject()) value_ = Object{};
  std::get<Object>(value_)[key] = std::move(value);
  return *this;
}

Json& Json::Push(Json value) {
  if (!IsArray()) value_ = Array{};
  std::get<Array>(value_).push_back(std::move(value));
  return *this;
}

std::string Json::Dump() const {
  std::string out;
  DumpTo(*this, out);
  return out;
}

std::optional<Json> Json::Parse(std::string_view text) { return Parser(text).ParseDocument(); }

}  // namespace karavel::ui
