// The transfer as the network module's table sees it: a table of recording
// functions in place of libcurl notes every call, so the options' order and
// values, the header line, the form and the clean-up can be read back.
#include "campaign/curl_transfer.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

namespace orvane {
namespace {

// One call into the table, with what it was given.
struct Call {
  std::string function;
  // The option number passed to setopt; number keeps a long argument, and pointer keeps an object
  // or function argument.
  int option = 0;
  long number = 0;
  const void* pointer = nullptr;
  std::string text;  // a text argument, or the form's tag/value pairs
};

// What the recording functions share; they are plain C functions, as the
// table holds them.
struct Recorder {
  // Every call in order, so tests can check both the sequence and the arguments.
  std::vector<Call> calls;
  // Returned by setopt for every option but failSetoptAt; the tests treat 0 as success.
  int setoptResult = 0;
  // Lets one chosen option be refused, to see its code come back from the transfer.
  int failSetoptAt = -1;  // option number whose setting fails
  // When nonzero, formadd reports failure and leaves the form pointers untouched.
  int formAddResult = 0;
  // Returned by perform; PerformTransfer passes it back as its own result, as the case with 28
  // shows.
  int performResult = 0;
  bool easyInitFails = false;
  void* list = nullptr;
  std::vector<std::string> listLines;
};
// The running test's recorder: SetUp points it at the fixture's record and TearDown clears it,
// because the plain functions in the table take no context.
Recorder* recorder = nullptr;

// Only their addresses matter: they are the handle and the form head the recording library hands
// out, so later calls can be matched by pointer.
int easyHandle = 0;
int formHead = 0;
// slist_append always returns this tag's address as the new list, so the header option and the
// final free can be recognized by it.
const std::string kListTag = "header list";

// With easyInitFails set this returns a null handle, so a test can check that nothing follows.
void* RecordEasyInit() {
  recorder->calls.push_back({"easy_init", 0, 0, nullptr, {}});
  return recorder->easyInitFails ? nullptr : &easyHandle;
}

void RecordEasyCleanup(void* easy) {
  recorder->calls.push_back({"easy_cleanup", 0, 0, easy, {}});
}

int RecordEasyPerform(void* easy) {
  recorder->calls.push_back({"easy_perform", 0, 0, easy, {}});
  return recorder->performResult;
}

// Reads the variadic argument as the type curl::KindOf reports for the option, so the recorded
// number or pointer matches what the caller passed; the URL and cookie strings are also copied as
// text so their content can be compared.
int RecordEasySetopt(void*, int option, ...) {
  Call call{"easy_setopt", option, 0, nullptr, {}};
  va_list arguments;
  va_start(arguments, option);
  switch (curl::KindOf(option)) {
    case curl::OptionKind::kLong:
      call.number = va_arg(arguments, long);
      break;
    case curl::OptionKind::kObject:
      call.pointer = va_arg(arguments, const void*);
      if (option == curl::kUrl || option == curl::kCookie) call.text = static_cast<const char*>(call.pointer);
      break;
    case curl::OptionKind::kFunction:
      // The function pointer is kept as an object pointer only so it can be compared with the
      // expected callback's address.
      call.pointer = reinterpret_cast<const void*>(va_arg(arguments, void (*)()));
      break;
  }
  va_end(arguments);
  recorder->calls.push_back(call);
  // 48 is the code the refused option reports; every other option gets setoptResult.
  return option == recorder->failSetoptAt ? 48 : recorder->setoptResult;
}

// Walks tag/value pairs up to the end tag and records each pair as tag=value; every value is read
// as a C string.
int RecordFormAdd(void** first, void** last, ...) {
  Call call{"formadd", 0, 0, nullptr, {}};
  va_list arguments;
  va_start(arguments, last);
  for (int tag = va_arg(arguments, int); tag != curl::kFormEnd; tag = va_arg(arguments, int)) {
    call.text += std::to_string(tag) + "=" + va_arg(arguments, const char*) + ";";
  }
  va_end(arguments);
  recorder->calls.push_back(call);
  // On success both out pointers get formHead, so the form set on the handle and the one freed can
  // both be matched to it.
  if (recorder->formAddResult == 0) {
    *first = &formHead;
    *last = &formHead;
  }
  return recorder->formAddResult;
}

void RecordFormFree(void* first) { recorder->calls.push_back({"formfree", 0, 0, first, {}}); }

int RecordGlobalInit(long flags) {
  recorder->calls.push_back({"global_init", 0, flags, nullptr, {}});
  return 0;
}

void* RecordSlistAppend(void* list, const char* text) {
  // The incoming list is recorded, so a test can see that the first append starts from null.
  recorder->calls.push_back({"slist_append", 0, 0, list, text});
  return const_cast<std::string*>(&kListTag);
}

void RecordSlistFreeAll(void* list) { recorder->calls.push_back({"slist_free_all", 0, 0, list, {}}); }

// Fills only the nine positions the transfer calls and builds the function set through
// FunctionsFromTable, so the position lookup is exercised too; all other entries stay null.
curl::Functions RecordingFunctions() {
  curl::FunctionTable table{};
  table.count = curl::kTableSize;
  table.entries[curl::kPosEasyCleanup] = reinterpret_cast<void*>(&RecordEasyCleanup);
  table.entries[curl::kPosEasyInit] = reinterpret_cast<void*>(&RecordEasyInit);
  table.entries[curl::kPosEasyPerform] = reinterpret_cast<void*>(&RecordEasyPerform);
  table.entries[curl::kPosEasySetopt] = reinterpret_cast<void*>(&RecordEasySetopt);
  table.entries[curl::kPosFormAdd] = reinterpret_cast<void*>(&RecordFormAdd);
  table.entries[curl::kPosFormFree] = reinterpret_cast<void*>(&RecordFormFree);
  table.entries[curl::kPosGlobalInit] = reinterpret_cast<void*>(&RecordGlobalInit);
  table.entries[curl::kPosSlistAppend] = reinterpret_cast<void*>(&RecordSlistAppend);
  table.entries[curl::kPosSlistFreeAll] = reinterpret_cast<void*>(&RecordSlistFreeAll);
  return curl::FunctionsFromTable(table);
}

// Takes every byte by returning size times count; its address is what the write-function option
// must carry.
std::size_t WriteNothing(char*, std::size_t size, std::size_t count, void*) { return size * count; }
int NoProgress(void*, double, double, double, double) { return 0; }

// Its address is the request's task pointer, and two of the expected options carry it.
int task = 0;

TransferRequest Request() {
  TransferRequest request;
  request.url = "https://cdn.example.localhost/main/cdn_client/v1/relations/e?t=1&relation_id=7";
  // Empty on purpose: the cookie option is still set, as the first test checks.
  request.cookie = "";
  request.timeoutMs = 10000;
  request.task = &task;
  request.write = &WriteNothing;
  request.progress = &NoProgress;
  return request;
}

class CurlTransferTest : public ::testing::Test {
 protected:
  void SetUp() override { recorder = &record; }
  void TearDown() override { recorder = nullptr; }

  std::vector<std::string> FunctionNames() const {
    std::vector<std::string> names;
    for (const Call& call : record.calls) names.push_back(call.function);
    return names;
  }
  std::vector<Call> Setopts() const {
    std::vector<Call> setopts;
    for (const Call& call : record.calls) {
      if (call.function == "easy_setopt") setopts.push_back(call);
    }
    return setopts;
  }

  Recorder record;
};

TEST_F(CurlTransferTest, OptionsAreSetInTheirOrderWithTheirValues) {
  TransferRequest request = Request();
  // A timeout unlike the fixed 10000 set just before it, so the test shows which option carries
  // the request's value.
  request.timeoutMs = 7000;
  ASSERT_EQ(PerformTransfer(RecordingFunctions(), request), 0);
  const std::vector<Call> setopts = Setopts();
  struct Expected {
    int option;
    long number;
    const void* pointer;
  };
  // The whole setopt sequence, in order. The header list comes first and points at the tag
  // slist_append returned. The callbacks are expected at the test's own function addresses, and
  // the cookie and URL at the request's own string buffers.
  const Expected expected[] = {
      {10023, 0, &kListTag},
      {43, 0, nullptr},
      {20056, 0, reinterpret_cast<const void*>(&NoProgress)},
      {10057, 0, &task},
      {10001, 0, &task},
      {20011, 0, reinterpret_cast<const void*>(&WriteNothing)},
      {10022, 0, request.cookie.c_str()},
      {10002, 0, request.url.c_str()},
      {156, 10000, nullptr},
      {155, 7000, nullptr},
      {64, 0, nullptr},
      {81, 0, nullptr},
      {52, 1, nullptr},
  };
  // Checking the count first keeps the indexed loop and the reads of setopts[6] and [7] in range.
  ASSERT_EQ(setopts.size(), std::size(expected));
  for (std::size_t i = 0; i < setopts.size(); ++i) {
    EXPECT_EQ(setopts[i].option, expected[i].option) << "option " << i;
    EXPECT_EQ(setopts[i].number, expected[i].number) << "option " << setopts[i].option;
    EXPECT_EQ(setopts[i].pointer, expected[i].pointer) << "option " << setopts[i].option;
  }
  // The cookie is set even when empty, and the URL as given.
  EXPECT_EQ(setopts[6].text, "");
  EXPECT_EQ(setopts[7].text, request.url);
}

TEST_F(CurlTransferTest, OneHeaderLineAndEverythingCleanedUpAfterThePerform) {
  ASSERT_EQ(PerformTransfer(RecordingFunctions(), Request()), 0);
  const std::vector<std::string> names = FunctionNames();
  ASSERT_GE(names.size(), 4u);
  EXPECT_EQ(names.front(), "easy_init");
  EXPECT_EQ(record.calls[1].function, "slist_append");
  // The first append starts a new list from null.
  EXPECT_EQ(record.calls[1].pointer, nullptr);
  EXPECT_EQ(record.calls[1].text,
            "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; Trident/5.0; ZoriDovu)");
  // The last three calls are the perform, then the handle clean-up, then the header list free,
  // which gets the tag as its list.
  const std::vector<std::string> tail(names.end() - 3, names.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"easy_perform", "easy_cleanup", "slist_free_all"}));
  EXPECT_EQ(record.calls.back().pointer, &kListTag);
  // global_init is in the table, but the transfer does not call it.
  EXPECT_EQ(std::count(names.begin(), names.end(), "global_init"), 0);
}

TEST_F(CurlTransferTest, FormIsAddedAfterTheOptionsAndFreedAtTheEnd) {
  TransferRequest request = Request();
  request.useForm = true;
  // A text entry and a file entry: the name tag is the same in both recorded pairs, while the
  // value tag differs by kind.
  request.form = {{FormEntryKind::kText, "caller", "\xE5\x95\x86"},
                  {FormEntryKind::kFile, "icon", "C:\\t\\a.ico"}};
  ASSERT_EQ(PerformTransfer(RecordingFunctions(), request), 0);
  std::vector<Call> forms;
  for (const Call& call : record.calls) {
    if (call.function == "formadd") forms.push_back(call);
  }
  ASSERT_EQ(forms.size(), 2u);
  EXPECT_EQ(forms[0].text, "1=caller;4=\xE5\x95\x86;");
  EXPECT_EQ(forms[1].text, "1=icon;10=C:\\t\\a.ico;");
  const std::vector<Call> setopts = Setopts();
  // One more option than the 13 of a plain request, set last and carrying the head that formadd
  // returned.
  ASSERT_EQ(setopts.size(), 14u);
  EXPECT_EQ(setopts.back().option, 10024);
  EXPECT_EQ(setopts.back().pointer, &formHead);
  // The form is freed after everything else, even after the header list.
  EXPECT_EQ(record.calls.back().function, "formfree");
  EXPECT_EQ(record.calls.back().pointer, &formHead);
}

TEST_F(CurlTransferTest, FormEntriesWaitForTheUseFormFlag) {
  TransferRequest request = Request();
  request.form = {{FormEntryKind::kText, "a", "b"}};
  ASSERT_EQ(PerformTransfer(RecordingFunctions(), request), 0);
  const std::vector<std::string> names = FunctionNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "formadd"), 0);
  // Entries alone do nothing without useForm: there is no formadd, and the plain 13 options are
  // set.
  EXPECT_EQ(Setopts().size(), 13u);
}

TEST_F(CurlTransferTest, FailuresEndTheTransferAndStillCleanUp) {
  struct Case {
    const char* what;
    void (*arrange)(Recorder&, curl::Functions&, TransferRequest&);
    int result;
    bool performed;
  };
  // Each case breaks one step. A failing perform passes its code through; a missing function or a
  // refused form part gives 2; a refused option gives the recorder's 48 and stops before the
  // perform. In every case the handle and the header list are still released once.
  const Case cases[] = {
      {"perform fails", [](Recorder& r, curl::Functions&, TransferRequest&) { r.performResult = 28; }, 28, true},
      {"no perform", [](Recorder&, curl::Functions& f, TransferRequest&) { f.easyPerform = nullptr; }, 2, false},
      {"no setopt", [](Recorder&, curl::Functions& f, TransferRequest&) { f.easySetopt = nullptr; }, 2, false},
      {"an option refused", [](Recorder& r, curl::Functions&, TransferRequest&) { r.failSetoptAt = 10002; }, 48, false},
      {"form part refused",
       [](Recorder& r, curl::Functions&, TransferRequest& q) {
         q.useForm = true;
         q.form = {{FormEntryKind::kFile, "f", "missing"}};
         r.formAddResult = 3;
       },
       2, false},
      {"no formadd",
       [](Recorder&, curl::Functions& f, TransferRequest& q) {
         q.useForm = true;
         f.formAdd = nullptr;
       },
       2, false},
  };
  for (const Case& c : cases) {
    // A fresh recorder for each case; the global already points at this member, so assigning to it
    // is enough.
    record = Recorder();
    curl::Functions functions = RecordingFunctions();
    TransferRequest request = Request();
    c.arrange(record, functions, request);
    EXPECT_EQ(PerformTransfer(functions, request), c.result) << c.what;
    const std::vector<std::string> names = FunctionNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "easy_perform"), c.performed ? 1 : 0) << c.what;
    EXPECT_EQ(std::count(names.begin(), names.end(), "easy_cleanup"), 1) << c.what;
    EXPECT_EQ(std::count(names.begin(), names.end(), "slist_free_all"), 1) << c.what;
  }
}

TEST_F(CurlTransferTest, WithoutAHandleNothingElseIsCalled) {
  record.easyInitFails = true;
  // Without a handle the transfer stops at once with kNoEasyHandle: no list, option, perform or
  // clean-up call follows.
  EXPECT_EQ(PerformTransfer(RecordingFunctions(), Request()), kNoEasyHandle);
  EXPECT_EQ(FunctionNames(), std::vector<std::string>{"easy_init"});

  record = Recorder();
  // An empty function set, with no init at all, gives the same code and records nothing.
  EXPECT_EQ(PerformTransfer(curl::Functions{}, Request()), kNoEasyHandle);
  EXPECT_TRUE(record.calls.empty());
}

TEST_F(CurlTransferTest, MissingListAndCleanupFunctionsAreSkipped) {
  curl::Functions functions = RecordingFunctions();
  functions.slistAppend = nullptr;
  functions.easyCleanup = nullptr;
  functions.slistFreeAll = nullptr;
  EXPECT_EQ(PerformTransfer(functions, Request()), 0);
  // With slist_append missing, the header option is still set, carrying a null list.
  EXPECT_EQ(Setopts().front().pointer, nullptr);  // no header list to give
}

TEST(CurlFunctionsTest, TableEntriesAreReadAtTheirPositionsAndWithinTheCount) {
  curl::FunctionTable table{};
  // Each entry points at its own slot, so each resolved function shows which position it was read
  // from.
  for (std::uint32_t i = 0; i < curl::kTableSize; ++i) table.entries[i] = &table.entries[i];
  table.count = curl::kTableSize;
  const curl::Functions all = curl::FunctionsFromTable(table);
  // These expectations pin the table positions of the nine functions.
  EXPECT_EQ(reinterpret_cast<void*>(all.easyCleanup), &table.entries[2]);
  EXPECT_EQ(reinterpret_cast<void*>(all.easyInit), &table.entries[6]);
  EXPECT_EQ(reinterpret_cast<void*>(all.easyPerform), &table.entries[8]);
  EXPECT_EQ(reinterpret_cast<void*>(all.easySetopt), &table.entries[13]);
  EXPECT_EQ(reinterpret_cast<void*>(all.formAdd), &table.entries[18]);
  EXPECT_EQ(reinterpret_cast<void*>(all.formFree), &table.entries[19]);
  EXPECT_EQ(reinterpret_cast<void*>(all.globalInit), &table.entries[25]);
  EXPECT_EQ(reinterpret_cast<void*>(all.slistAppend), &table.entries[45]);
  EXPECT_EQ(reinterpret_cast<void*>(all.slistFreeAll), &table.entries[46]);

  // A module that filled fewer entries than the table holds gives no more.
  table.count = 20;
  // With count 20, positions 18 and 19 are inside it and read, while 25, 45 and 46 lie past it and
  // come back null.
  const curl::Functions some = curl::FunctionsFromTable(table);
  EXPECT_NE(some.formFree, nullptr);
  EXPECT_EQ(some.globalInit, nullptr);
  EXPECT_EQ(some.slistAppend, nullptr);
  EXPECT_EQ(some.slistFreeAll, nullptr);
  table.count = 0xFFFFFFFFu;  // never read past the table
  // A count beyond kTableSize is held to the table, so the last entry is still read from its slot.
  EXPECT_EQ(reinterpret_cast<void*>(curl::FunctionsFromTable(table).slistFreeAll), &table.entries[46]);
}

}  // namespace
}  // namespace orvane
