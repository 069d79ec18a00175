#include "signing/signed_file.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "base/kernel_handle_win.h"
#include "signing/signer_names.h"
#include "native/signing/pe_image_builder.h"
#include "support/scratch_folder_win.h"

namespace orvane {
namespace {

using namespace orvane::test;

constexpr char kMaker[] = "Vantor Corvu Technology Co., Ltd.";

// A PE image whose certificate table names subject as its signer (built in
// memory: names and structure, no real signature, which the check never reads).
Bytes ImageSignedBy(const std::string& subject) {
  const Bytes rootName = Name({Cn("Test Root")});
  return PeImage(WinCertificate(SignedData({Certificate({{0x01}, rootName, rootName}),
                                            Certificate({{0x02}, rootName, CnName(subject)})},
                                           {SignerInfo(rootName, {0x02})})),
                 false);
}

void WriteFile(const std::wstring& path, const Bytes& bytes) {
  KernelHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(file);
  DWORD written = 0;
  ASSERT_TRUE(
      ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
  ASSERT_EQ(written, bytes.size());
}

TEST(SignedFileTest, ReadsAWidePathByOffset) {
  ScratchFolder folder(L"orvane-signed-file");
  // A name beyond the ANSI code page: the path must stay wide all the way.
  const std::wstring path = folder / L"\x7B7E\x540D \x0394.dll";
  Bytes content(5000);
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<std::uint8_t>(i * 7);
  WriteFile(path, content);

  bool called = false;
  EXPECT_TRUE(ReadFileShared(path, [&](std::uint64_t size, const FileReadAt& readAt) {
    called = true;
    EXPECT_EQ(size, content.size());
    std::vector<std::uint8_t> part(100);
    EXPECT_TRUE(readAt(4900, part));
    EXPECT_EQ(part, Bytes(content.begin() + 4900, content.end()));
    EXPECT_TRUE(readAt(3, std::span(part.data(), 10)));
    EXPECT_EQ(Bytes(part.begin(), part.begin() + 10),
              Bytes(content.begin() + 3, content.begin() + 13));
    // Past the end is a failed read, not a short one.
    EXPECT_FALSE(readAt(4901, part));
    EXPECT_FALSE(readAt(6000, part));
  }));
  EXPECT_TRUE(called);

  EXPECT_FALSE(ReadFileShared(folder / L"missing.dll", [](std::uint64_t, const FileReadAt&) {
    ADD_FAILURE() << "called for a missing file";
  }));
  EXPECT_FALSE(ReadFileShared(folder.path(), [](std::uint64_t, const FileReadAt&) {
    ADD_FAILURE() << "called for a folder";
  }));
}

TEST(SignedFileTest, ChecksTheSubjectOfAFileAtAWidePath) {
  ScratchFolder folder(L"orvane-signed-subject");
  const std::wstring maker = folder / L"\x7B7E\x540D.dll";
  const std::wstring stranger = folder / L"stranger.dll";
  WriteFile(maker, ImageSignedBy(kMaker));
  WriteFile(stranger, ImageSignedBy("Foreign Publisher"));

  std::string subject, thumbprint, issuer;
  EXPECT_EQ(ReadSignerNames(maker, subject, thumbprint, issuer), kSignatureOk);
  EXPECT_EQ(subject, kMaker);
  EXPECT_EQ(issuer, "Test Root");
  EXPECT_EQ(thumbprint.size(), 40u);
  EXPECT_TRUE(IsSignedByMaker(maker));
  EXPECT_TRUE(IsSignedByMaker(maker.c_str()));
  EXPECT_FALSE(IsSignedByMaker(stranger));
  EXPECT_FALSE(IsSignedByMaker(folder / L"missing.dll"));
}

struct HolderCase {
  const char* name;
  DWORD access;
  DWORD share;
  int result;
};

class HeldFileTest : public testing::TestWithParam<HolderCase> {};

// Another handle holds the file open. Readers who let others read (a loaded
// module, a virus scanner) do not keep the check out; a holder who shares
// nothing does, and so does one who may write, as the file could change
// under the check.
TEST_P(HeldFileTest, OpensBesideOtherReadersOnly) {
  const HolderCase& c = GetParam();
  ScratchFolder folder(L"orvane-signed-held");
  const std::wstring path = folder / L"held.dll";
  WriteFile(path, ImageSignedBy(kMaker));

  KernelHandle holder(CreateFileW(path.c_str(), c.access, c.share, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(holder);
  std::string subject, thumbprint, issuer;
  EXPECT_EQ(ReadSignerNames(path, subject, thumbprint, issuer), c.result);
  EXPECT_EQ(IsSignedByMaker(path), c.result == kSignatureOk);
}

INSTANTIATE_TEST_SUITE_P(
    Holders, HeldFileTest,
    testing::Values(HolderCase{"ReaderSharingRead", GENERIC_READ, FILE_SHARE_READ, kSignatureOk},
                    HolderCase{"ReaderSharingAll", GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               kSignatureOk},
                    HolderCase{"ExclusiveReader", GENERIC_READ, 0, kSignatureUnreadable},
                    HolderCase{"WriterSharingAll", GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, kSignatureUnreadable}),
    [](const testing::TestParamInfo<HolderCase>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace orvane
