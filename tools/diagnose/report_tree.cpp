/*
 * Builds and prints the report tree. Factory functions make one value of each kind, and Set and
 * Add grow objects and lists in insertion order. Two recursive walks then render the same tree,
 * either as one-line JSON or as indented text. JSON strings make a round trip through UTF-16 so
 * that the shared escaper can handle them. The text form writes control bytes as \xNN so that
 * every value stays on its own line.
 */
#include "report_tree.h"

#include <cstdio>

#include "base/utf_convert.h"
#include "bridge/json_escape.h"

namespace orvane {

ReportValue ReportValue::Text(std::string utf8) {
  ReportValue value(Kind::kText);
  value.text_ = std::move(utf8);
  return value;
}

ReportValue ReportValue::Flag(bool flag) {
  ReportValue value(Kind::kFlag);
  value.flag_ = flag;
  return value;
}

ReportValue ReportValue::Number(std::int64_t number) {
  ReportValue value(Kind::kNumber);
  value.number_ = number;
  return value;
}

// A linear search keeps keys unique, and a replaced key keeps its first position. The returned
// reference points into members_, so a later Set that adds a key may move it.
ReportValue& ReportValue::Set(const std::string& key, ReportValue value) {
  for (auto& member : members_) {
    if (member.first == key) return member.second = std::move(value);
  }
  members_.emplace_back(key, std::move(value));
  return members_.back().second;
}

// As with Set, the returned reference lives in items_ and may move when another item is added.
ReportValue& ReportValue::Add(ReportValue value) {
  items_.push_back(std::move(value));
  return items_.back();
}

// Set keeps keys unique, so at most one member can match.
const ReportValue* ReportValue::Find(const std::string& key) const {
  for (const auto& member : members_) {
    if (member.first == key) return &member.second;
  }
  return nullptr;
}

namespace {

// Only the body is escaped by AppendJsonStringBody; the surrounding quotes are added here.
void AppendJsonString(std::string& out, const std::string& utf8) {
  std::u16string body;
  AppendJsonStringBody(body, Utf8ToUtf16(utf8));
  out += '"';
  out += Utf16ToUtf8(body);
  out += '"';
}

void AppendJson(std::string& out, const ReportValue& value) {
  switch (value.kind()) {
    case ReportValue::Kind::kNull: out += "null"; return;
    case ReportValue::Kind::kText: AppendJsonString(out, value.text()); return;
    case ReportValue::Kind::kFlag: out += value.flag() ? "true" : "false"; return;
    case ReportValue::Kind::kNumber: out += std::to_string(value.number()); return;
    case ReportValue::Kind::kObject: {
      out += '{';
      // first is true only until the first member is written; each later member gets a comma
      // before it, so there is none before the first or after the last.
      bool first = true;
      for (const auto& [key, member] : value.members()) {
        if (!first) out += ',';
        first = false;
        AppendJsonString(out, key);
        out += ':';
        AppendJson(out, member);
      }
      out += '}';
      return;
    }
    case ReportValue::Kind::kList: {
      out += '[';
      bool first = true;
      for (const ReportValue& item : value.items()) {
        if (!first) out += ',';
        first = false;
        AppendJson(out, item);
      }
      out += ']';
      return;
    }
  }
}

// Only bytes below 0x20 and 0x7F are replaced, so a newline becomes "\x0A". Bytes from 0x80 up
// pass through unchanged, which keeps UTF-8 multibyte characters whole.
std::string OneLineText(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof(escaped), "\\x%02X", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

std::string Scalar(const ReportValue& value) {
  switch (value.kind()) {
    case ReportValue::Kind::kNull: return "-";
    // An empty text prints as "" so it is not a blank after the colon and differs from null's "-".
    case ReportValue::Kind::kText: return value.text().empty() ? "\"\"" : OneLineText(value.text());
    case ReportValue::Kind::kFlag: return value.flag() ? "yes" : "no";
    case ReportValue::Kind::kNumber: return std::to_string(value.number());
    // Containers never reach here through AppendEntry, which handles them itself.
    default: return {};
  }
}

bool IsNested(const ReportValue& value) {
  return value.kind() == ReportValue::Kind::kObject || value.kind() == ReportValue::Kind::kList;
}

void AppendText(std::string& out, const ReportValue& value, const std::string& indent);

// One member or item: scalars on the line, containers below it.
void AppendEntry(std::string& out, const std::string& lead, const ReportValue& value,
                 const std::string& indent) {
  // An empty object or list prints "(none)" on the lead's line instead of leaving nothing below
  // it.
  if (!IsNested(value)) {
    out += lead + " " + Scalar(value) + "\n";
  } else if (value.members().empty() && value.items().empty()) {
    out += lead + " (none)\n";
  } else {
    out += lead + "\n";
    AppendText(out, value, indent + "  ");
  }
}

void AppendText(std::string& out, const ReportValue& value, const std::string& indent) {
  if (value.kind() == ReportValue::Kind::kObject) {
    for (const auto& [key, member] : value.members()) {
      // Keys are escaped like values, so a key cannot start a line of its own either.
      AppendEntry(out, indent + OneLineText(key) + ":", member, indent);
    }
  } else if (value.kind() == ReportValue::Kind::kList) {
    for (const ReportValue& item : value.items()) {
      // At indent "", the item {name: "a", size: 3} prints "- name: a" and then "  size: 3".
      // Nested members go one level further in.
      if (item.kind() == ReportValue::Kind::kObject && !item.members().empty()) {
        // The item's first member on the dash's line, the rest beneath it.
        bool first = true;
        for (const auto& [key, member] : item.members()) {
          const std::string lead = (first ? indent + "- " : indent + "  ") + OneLineText(key) + ":";
          AppendEntry(out, lead, member, indent + "  ");
          first = false;
        }
      } else {
        // A scalar item prints as "- value"; an empty object item prints as "- (none)".
        AppendEntry(out, indent + "-", item, indent);
      }
    }
  } else {
    // Only reached for a scalar at the top level, which prints as a single line.
    out += indent + Scalar(value) + "\n";
  }
}

}  // namespace

std::string RenderJson(const ReportValue& value) {
  std::string out;
  AppendJson(out, value);
  return out;
}

std::string RenderText(const ReportValue& value) {
  std::string out;
  AppendText(out, value, "");
  return out;
}

}  // namespace orvane
