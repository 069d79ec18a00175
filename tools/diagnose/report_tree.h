// The diagnosis as one ordered tree of values, printed as text for people
// and as JSON for the support desk's tools: one model, two renderings.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orvane {

class ReportValue {
 public:
  enum class Kind { kNull, kText, kFlag, kNumber, kObject, kList };

  static ReportValue Null() { return ReportValue(Kind::kNull); }
  static ReportValue Text(std::string utf8);
  static ReportValue Flag(bool value);
  static ReportValue Number(std::int64_t value);
  static ReportValue Object() { return ReportValue(Kind::kObject); }
  static ReportValue List() { return ReportValue(Kind::kList); }

  // Members keep the order they were set in; setting a key again replaces it.
  ReportValue& Set(const std::string& key, ReportValue value);
  ReportValue& Add(ReportValue value);

  Kind kind() const { return kind_; }
  const std::string& text() const { return text_; }
  bool flag() const { return flag_; }
  std::int64_t number() const { return number_; }
  const std::vector<std::pair<std::string, ReportValue>>& members() const { return members_; }
  const std::vector<ReportValue>& items() const { return items_; }
  // The member's value, or null when there is none.
  const ReportValue* Find(const std::string& key) const;

 private:
  explicit ReportValue(Kind kind) : kind_(kind) {}

  Kind kind_;
  std::string text_;
  bool flag_ = false;
  std::int64_t number_ = 0;
  std::vector<std::pair<std::string, ReportValue>> members_;
  std::vector<ReportValue> items_;
};

// JSON, one line, UTF-8; text that is not UTF-8 is carried as U+FFFD.
std::string RenderJson(const ReportValue& value);

// "key: value" lines, nested members indented by two blanks, list items
// after "- "; control characters in texts as \xNN, so that no value can
// begin a line of its own.
std::string RenderText(const ReportValue& value);

}  // namespace orvane
