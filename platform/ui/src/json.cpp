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

  bool ParseDocument(Json& out) {
    if (!ParseValue(0, out)) return false;
    SkipSpace();
    return pos_ == text_.size();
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

  bool ParseValue(int depth, Json& out) {
    if (depth > kMaxDepth) return false;
    SkipSpace();
    if (pos_ >= text_.size()) return false;
    char c = text_[pos_];
    if (c == '{') return ParseObject(depth, out);
    if (c == '[') return ParseArray(depth, out);
    if (c == '"') {
      std::string s;
      if (!ParseString(s)) return false;
      out = Json(std::move(s));
      return true;
    }
    if (EatWord("true")) out = Json(true);
    else if (EatWord("false")) out = Json(false);
    else if (EatWord("null")) out = Json(nullptr);
    else return ParseNumber(out);
    return true;
  }

  bool ParseNumber(Json& out) {
    std::size_t start = pos_;
    if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
    std::int64_t n = 0;
    auto [end, ec] = std::from_chars(text_.data() + start, text_.data() + pos_, n);
    if (ec != std::errc() || end != text_.data() + pos_ || pos_ == start) return false;
    // Fractions and exponents are not part of this protocol; skip them so that a peer's float still parses.
    while (pos_ < text_.size() && (text_[pos_] == '.' || text_[pos_] == 'e' || text_[pos_] == 'E' ||
                                   text_[pos_] == '+' || text_[pos_] == '-' ||
                                   (text_[pos_] >= '0' && text_[pos_] <= '9')))
      ++pos_;
    out = Json(n);
    return true;
  }

  bool Hex4(unsigned& v) {
    if (pos_ + 4 > text_.size()) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) {
      char c = text_[pos_++];
      v <<= 4;
      if (c >= '0' && c <= '9') v |= c - '0';
      else if (c >= 'a' && c <= 'f') v |= c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') v |= c - 'A' + 10;
      else return false;
    }
    return true;
  }

  bool ParseString(std::string& out) {
    ++pos_;  // opening quote
    while (pos_ < text_.size()) {
      char c = text_[pos_++];
      if (c == '"') return true;
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= text_.size()) return false;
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
          unsigned unit = 0;
          if (!Hex4(unit)) return false;
          std::u16string units(1, static_cast<char16_t>(unit));
          if (unit >= 0xD800 && unit < 0xDC00 && text_.substr(pos_, 2) == "\\u") {
            pos_ += 2;
            unsigned low = 0;
            if (!Hex4(low)) return false;
            units += static_cast<char16_t>(low);
          }
          out += Utf16ToUtf8(units);
          break;
        }
        default: return false;
      }
    }
    return false;
  }

  bool ParseArray(int depth, Json& out) {
    ++pos_;
    out = Json(Json::Array{});
    if (Eat(']')) return true;
    for (;;) {
      Json item;
      if (!ParseValue(depth + 1, item)) return false;
      out.Push(std::move(item));
      if (Eat(']')) return true;
      if (!Eat(',')) return false;
    }
  }

  bool ParseObject(int depth, Json& out) {
    ++pos_;
    out = Json(Json::Object{});
    if (Eat('}')) return true;
    for (;;) {
      SkipSpace();
      if (pos_ >= text_.size() || text_[pos_] != '"') return false;
      std::string key;
      if (!ParseString(key) || !Eat(':')) return false;
      Json value;
      if (!ParseValue(depth + 1, value)) return false;
      out.Set(key, std::move(value));
      if (Eat('}')) return true;
      if (!Eat(',')) return false;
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
const std::string& Json::AsString() const& {
  return IsString() ? std::get<std::string>(value_) : kEmptyString;
}
const Json::Array& Json::AsArray() const& { return IsArray() ? std::get<Array>(value_) : kEmptyArray; }
const Json::Object& Json::AsObject() const& {
  return IsObject() ? std::get<Object>(value_) : kEmptyObject;
}

const Json& Json::operator[](const std::string& key) const& {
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

std::optional<Json> Json::Parse(std::string_view text) {
  std::optional<Json> out(std::in_place);
  if (!Parser(text).ParseDocument(*out)) out.reset();
  return out;
}

}  // namespace karavel::ui
