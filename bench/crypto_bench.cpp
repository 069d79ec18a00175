// The crypto primitives side by side with OpenSSL on the same data. Each pair
// runs OpenSSL first, then ours; the table at the end gives ours/OpenSSL per
// pair (below 1 is faster than OpenSSL) beside the goal for it.
//
// OpenSSL's AES runs without AES-NI: the table-driven cipher's fair peer is
// OpenSSL's software AES. OpenSSL reads its CPU mask once, when libcrypto is
// loaded, so the program sets OPENSSL_ia32cap and starts itself again unless
// the variable is already set.
#include <benchmark/benchmark.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <json/json.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "crypto/aes.h"
#include "crypto/base64.h"
#include "crypto/md5.h"
#include "crypto/rsa.h"
#include "crypto/rsa_chunked.h"
#include "crypto/service_exchange.h"
#include "openssl_exchange.h"

namespace {

using orvane::bench::Bytes;
using orvane::bench::OpenSslBase64;
using orvane::bench::OpenSslUnbase64;
using orvane::bench::RandomBytes;

// Bit 57 of the first capability word is AES-NI; ":~0" keeps the second
// word (AVX2, BMI2, ADX for OpenSSL's big-number code) as the CPU has it.
constexpr std::uint64_t kAesNiBit = std::uint64_t{1} << 57;

// What OpenSSL says its capability vector is, from OpenSSL_version.
std::uint64_t OpenSslCapabilities() {
  const std::string info = OpenSSL_version(OPENSSL_CPU_INFO);
  const std::size_t at = info.find("OPENSSL_ia32cap=");
  if (at == std::string::npos) return 0;
  return std::strtoull(info.c_str() + at + 16, nullptr, 16);
}

// --- AES-128-CBC, 64 KiB -----------------------------------------------------

constexpr std::size_t kAesBytes = 64 * 1024;
const Bytes kAesKey = RandomBytes(16, 1);
const Bytes kAesIv = RandomBytes(16, 2);
const Bytes kAesData = RandomBytes(kAesBytes, 3);

void AesCbcOpenSsl(benchmark::State& state, bool encrypt) {
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  EVP_CipherInit_ex(context, EVP_aes_128_cbc(), nullptr, kAesKey.data(), kAesIv.data(),
                    encrypt ? 1 : 0);
  EVP_CIPHER_CTX_set_padding(context, 0);
  Bytes out(kAesBytes + 16);
  for (auto _ : state) {
    int written = 0;
    EVP_CipherInit_ex(context, nullptr, nullptr, nullptr, kAesIv.data(), -1);
    EVP_CipherUpdate(context, out.data(), &written, kAesData.data(), static_cast<int>(kAesBytes));
    benchmark::DoNotOptimize(out.data());
  }
  EVP_CIPHER_CTX_free(context);
}

void AesCbcOurs(benchmark::State& state, bool encrypt) {
  orvane::AesContext context;
  orvane::AesSetKey(context, kAesKey, 128);
  Bytes out(kAesBytes);
  for (auto _ : state) {
    std::array<std::uint8_t, 16> iv;
    std::copy(kAesIv.begin(), kAesIv.end(), iv.begin());
    if (encrypt) {
      orvane::AesCbcEncrypt(context, iv, kAesData, out);
    } else {
      orvane::AesCbcDecrypt(context, iv, kAesData, out);
    }
    benchmark::DoNotOptimize(out.data());
  }
}

// --- MD5, 1 MiB ----------------------------------------------------------------

constexpr std::size_t kLargeBytes = 1024 * 1024;
const Bytes kLargeData = RandomBytes(kLargeBytes, 4);

void Md5OpenSsl(benchmark::State& state) {
  unsigned char digest[16];
  for (auto _ : state) {
    EVP_Digest(kLargeData.data(), kLargeData.size(), digest, nullptr, EVP_md5(), nullptr);
    benchmark::DoNotOptimize(digest);
  }
}

void Md5Ours(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(orvane::Md5(kLargeData));
}

// --- Base64, 1 MiB -------------------------------------------------------------

const std::string kLargeText = orvane::Base64Encode(kLargeData);

void Base64EncodeOpenSsl(benchmark::State& state) {
  std::string text(kLargeText.size() + 1, '\0');
  for (auto _ : state) {
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), kLargeData.data(),
                    static_cast<int>(kLargeData.size()));
    benchmark::DoNotOptimize(text.data());
  }
}

void Base64EncodeOurs(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(orvane::Base64Encode(kLargeData));
}

void Base64DecodeOpenSsl(benchmark::State& state) {
  Bytes bytes(kLargeBytes + 3);
  for (auto _ : state) {
    EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(kLargeText.data()),
                    static_cast<int>(kLargeText.size()));
    benchmark::DoNotOptimize(bytes.data());
  }
}

void Base64DecodeOurs(benchmark::State& state, bool strict) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(strict ? orvane::Base64DecodeStrict(kLargeText)
                                    : orvane::Base64Decode(kLargeText));
  }
}

// --- RSA-2048 public key, e = 65537 ----------------------------------------------

struct RsaSetup {
  EVP_PKEY* pair = nullptr;
  orvane::RsaPublicKey key;
  Bytes signedBlock;  // what the service sends: 100 bytes as a type-1 block
};

const RsaSetup& Rsa() {
  static const RsaSetup setup = [] {
    RsaSetup s;
    const orvane::bench::ServiceKeyPair service = orvane::bench::MakeServiceKeyPair();
    s.pair = service.pair;
    s.key = service.key;

    const Bytes data = RandomBytes(100, 5);
    EVP_PKEY_CTX* signer = EVP_PKEY_CTX_new(s.pair, nullptr);
    EVP_PKEY_sign_init(signer);
    EVP_PKEY_CTX_set_rsa_padding(signer, RSA_PKCS1_PADDING);
    s.signedBlock.resize(256);
    std::size_t size = s.signedBlock.size();
    EVP_PKEY_sign(signer, s.signedBlock.data(), &size, data.data(), data.size());
    EVP_PKEY_CTX_free(signer);
    return s;
  }();
  return setup;
}

// The public operation with type-1 recovery: what opening a sealed key costs.
void RsaPublicOpenSsl(benchmark::State& state) {
  EVP_PKEY_CTX* context = EVP_PKEY_CTX_new(Rsa().pair, nullptr);
  EVP_PKEY_verify_recover_init(context);
  EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_PADDING);
  Bytes out(256);
  for (auto _ : state) {
    std::size_t size = out.size();
    EVP_PKEY_verify_recover(context, out.data(), &size, Rsa().signedBlock.data(),
                            Rsa().signedBlock.size());
    benchmark::DoNotOptimize(out.data());
  }
  EVP_PKEY_CTX_free(context);
}

void RsaPublicOurs(benchmark::State& state) {
  orvane::SecureBytes out;
  for (auto _ : state) {
    orvane::RsaPublicDecrypt(Rsa().key, Rsa().signedBlock, out);
    benchmark::DoNotOptimize(out.data());
  }
}

// Sealing one chunk the way the encryption service does: type-2 padding from
// fresh randomness, the public operation, Base64.
const Bytes kBundle = RandomBytes(72, 6);

void RsaSealOpenSsl(benchmark::State& state) {
  EVP_PKEY_CTX* context = EVP_PKEY_CTX_new(Rsa().pair, nullptr);
  EVP_PKEY_encrypt_init(context);
  EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_PADDING);
  Bytes block(256);
  std::string text(345, '\0');
  for (auto _ : state) {
    std::size_t size = block.size();
    EVP_PKEY_encrypt(context, block.data(), &size, kBundle.data(), kBundle.size());
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), block.data(),
                    static_cast<int>(size));
    benchmark::DoNotOptimize(text.data());
  }
  EVP_PKEY_CTX_free(context);
}

void RsaSealOurs(benchmark::State& state) {
  std::string text;
  for (auto _ : state) {
    orvane::RsaEncryptChunked(Rsa().key, kBundle, "|&|", text);
    benchmark::DoNotOptimize(text.data());
  }
}

// --- The exchange with the web service, 1 KiB and 1 MiB ------------------------------
//
// EncryptForService and DecryptFromService beside the same steps done with
// OpenSSL: Base64 in, a random key and IV, the key bundle sealed (or opened)
// with the RSA key, AES-128-CBC with padding, Base64 out.

const orvane::bench::ExchangeData& Exchange(std::size_t size) {
  static std::map<std::size_t, orvane::bench::ExchangeData> cache;
  orvane::bench::ExchangeData& data = cache[size];
  if (data.plaintext.empty()) data = orvane::bench::MakeExchangeData(Rsa().pair, size);
  return data;
}

void ExchangeEncryptOpenSsl(benchmark::State& state, std::size_t size) {
  const orvane::bench::ExchangeData& data = Exchange(size);
  EVP_PKEY_CTX* sealer = EVP_PKEY_CTX_new(Rsa().pair, nullptr);
  EVP_PKEY_encrypt_init(sealer);
  EVP_PKEY_CTX_set_rsa_padding(sealer, RSA_PKCS1_PADDING);
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  for (auto _ : state) {
    const Bytes plain = OpenSslUnbase64(data.plaintext);
    unsigned char secret[32];
    RAND_bytes(secret, sizeof secret);
    const std::string bundle = "{\"key\":\"" + OpenSslBase64(secret, 16) + "\", \"iv\":\"" +
                               OpenSslBase64(secret + 16, 16) + "\"}";
    Bytes block(256);
    std::size_t blockSize = block.size();
    EVP_PKEY_encrypt(sealer, block.data(), &blockSize,
                     reinterpret_cast<const unsigned char*>(bundle.data()), bundle.size());
    const std::string skey = OpenSslBase64(block.data(), blockSize);
    Bytes cipher(plain.size() + 16);
    int length = 0;
    int last = 0;
    EVP_EncryptInit_ex(context, EVP_aes_128_cbc(), nullptr, secret, secret + 16);
    EVP_EncryptUpdate(context, cipher.data(), &length, plain.data(), static_cast<int>(plain.size()));
    EVP_EncryptFinal_ex(context, cipher.data() + length, &last);
    const std::string q = OpenSslBase64(cipher.data(), static_cast<std::size_t>(length + last));
    benchmark::DoNotOptimize(skey.data());
    benchmark::DoNotOptimize(q.data());
  }
  EVP_CIPHER_CTX_free(context);
  EVP_PKEY_CTX_free(sealer);
}

void ExchangeEncryptOurs(benchmark::State& state, std::size_t size) {
  const orvane::bench::ExchangeData& data = Exchange(size);
  for (auto _ : state) {
    std::string skey;
    const std::string q = orvane::EncryptForService(Rsa().key, data.plaintext, skey);
    benchmark::DoNotOptimize(skey.data());
    benchmark::DoNotOptimize(q.data());
  }
}

void ExchangeDecryptOpenSsl(benchmark::State& state, std::size_t size) {
  const orvane::bench::ExchangeData& data = Exchange(size);
  EVP_PKEY_CTX* opener = EVP_PKEY_CTX_new(Rsa().pair, nullptr);
  EVP_PKEY_verify_recover_init(opener);
  EVP_PKEY_CTX_set_rsa_padding(opener, RSA_PKCS1_PADDING);
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  Json::CharReaderBuilder builder;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  for (auto _ : state) {
    const Bytes cipher = OpenSslUnbase64(data.q);
    const Bytes block = OpenSslUnbase64(data.skey);
    Bytes bundle(256);
    std::size_t bundleSize = bundle.size();
    EVP_PKEY_verify_recover(opener, bundle.data(), &bundleSize, block.data(), block.size());
    Json::Value fields;
    const char* text = reinterpret_cast<const char*>(bundle.data());
    reader->parse(text, text + bundleSize, &fields, nullptr);
    const Bytes key = OpenSslUnbase64(fields["key"].asString());
    const Bytes iv = OpenSslUnbase64(fields["iv"].asString());
    Bytes plain(cipher.size());
    int length = 0;
    EVP_DecryptInit_ex(context, EVP_aes_128_cbc(), nullptr, key.data(), iv.data());
    EVP_CIPHER_CTX_set_padding(context, 0);
    EVP_DecryptUpdate(context, plain.data(), &length, cipher.data(), static_cast<int>(cipher.size()));
    const std::size_t kept = plain.back() <= plain.size() ? plain.size() - plain.back() : plain.size();
    const std::string result = OpenSslBase64(plain.data(), kept);
    benchmark::DoNotOptimize(result.data());
  }
  EVP_CIPHER_CTX_free(context);
  EVP_PKEY_CTX_free(opener);
}

void ExchangeDecryptOurs(benchmark::State& state, std::size_t size) {
  const orvane::bench::ExchangeData& data = Exchange(size);
  for (auto _ : state) {
    const std::string result = orvane::DecryptFromService(Rsa().key, data.skey, data.q);
    benchmark::DoNotOptimize(result.data());
  }
}

// --- Pairs and the ratio table ---------------------------------------------------

struct Pair {
  const char* name;
  const char* peer;  // the OpenSSL benchmark it is measured against
  const char* goal;  // the ratio to stay at or below; "-" when only informative
};

const Pair kPairs[] = {
    {"aes128_cbc_encrypt_64KiB", "aes128_cbc_encrypt_64KiB", "1.00"},
    {"aes128_cbc_decrypt_64KiB", "aes128_cbc_decrypt_64KiB", "1.00"},
    {"md5_1MiB", "md5_1MiB", "1.00"},
    {"rsa2048_public_op", "rsa2048_public_op", "1.50"},
    {"base64_encode_1MiB", "base64_encode_1MiB", "1.00"},
    {"base64_decode_1MiB", "base64_decode_1MiB", "1.00"},
    // EVP_DecodeBlock also stands in for the strict decoder, having no twin.
    {"base64_decode_strict_1MiB", "base64_decode_1MiB", "1.00"},
    {"rsa2048_seal_chunk", "rsa2048_seal_chunk", "-"},
    {"exchange_encrypt_1KiB", "exchange_encrypt_1KiB", "1.20"},
    {"exchange_encrypt_1MiB", "exchange_encrypt_1MiB", "1.20"},
    {"exchange_decrypt_1KiB", "exchange_decrypt_1KiB", "1.20"},
    {"exchange_decrypt_1MiB", "exchange_decrypt_1MiB", "1.20"},
};

// Each benchmark runs several times, the runs of all benchmarks shuffled
// together so that both sides of a pair meet the same moments of the
// machine; the fastest run stands for each, as the one least disturbed.
constexpr int kRepetitions = 10;
constexpr double kSecondsPerRun = 0.1;

double Fastest(const std::vector<double>& times) {
  return *std::min_element(times.begin(), times.end());
}

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  using ConsoleReporter::ConsoleReporter;

  // Shows only the fastest run of each benchmark, and keeps its time.
  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> fastest;
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Aggregate || run.aggregate_name != "min") {
        continue;
      }
      fastest.push_back(run);
      // Processor time: a run that the machine put aside for a while is not
      // made slower by it.
      seconds_[run.run_name.function_name] =
          run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
    if (!fastest.empty()) ConsoleReporter::ReportRuns(fastest);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-28s %14s %14s %13s %6s\n", "pair", "ours", "OpenSSL", "ours/OpenSSL", "goal");
    for (const Pair& pair : kPairs) {
      const std::string name = pair.name;
      const auto ours = seconds_.find(name + "/ours");
      const auto theirs = seconds_.find(std::string(pair.peer) + "/openssl");
      if (ours == seconds_.end() || theirs == seconds_.end()) continue;
      std::printf("%-28s %11.1f us %11.1f us %13.3f %6s\n", pair.name, ours->second * 1e6,
                  theirs->second * 1e6, ours->second / theirs->second, pair.goal);
    }
  }

 private:
  std::map<std::string, double> seconds_;
};

void Register(const std::string& name, void (*run)(benchmark::State&)) {
  benchmark::RegisterBenchmark(name.c_str(), run)
      ->Repetitions(kRepetitions)
      ->MinTime(kSecondsPerRun)
      ->ReportAggregatesOnly(true)
      ->ComputeStatistics("min", Fastest);
}

void RegisterPairs() {
  Register("aes128_cbc_encrypt_64KiB/openssl", [](benchmark::State& s) { AesCbcOpenSsl(s, true); });
  Register("aes128_cbc_encrypt_64KiB/ours", [](benchmark::State& s) { AesCbcOurs(s, true); });
  Register("aes128_cbc_decrypt_64KiB/openssl",
           [](benchmark::State& s) { AesCbcOpenSsl(s, false); });
  Register("aes128_cbc_decrypt_64KiB/ours", [](benchmark::State& s) { AesCbcOurs(s, false); });
  Register("md5_1MiB/openssl", Md5OpenSsl);
  Register("md5_1MiB/ours", Md5Ours);
  Register("rsa2048_public_op/openssl", RsaPublicOpenSsl);
  Register("rsa2048_public_op/ours", RsaPublicOurs);
  Register("base64_encode_1MiB/openssl", Base64EncodeOpenSsl);
  Register("base64_encode_1MiB/ours", Base64EncodeOurs);
  Register("base64_decode_1MiB/openssl", Base64DecodeOpenSsl);
  Register("base64_decode_1MiB/ours", [](benchmark::State& s) { Base64DecodeOurs(s, false); });
  Register("base64_decode_strict_1MiB/ours",
           [](benchmark::State& s) { Base64DecodeOurs(s, true); });
  Register("rsa2048_seal_chunk/openssl", RsaSealOpenSsl);
  Register("rsa2048_seal_chunk/ours", RsaSealOurs);
  constexpr std::size_t kKiB = 1024;
  constexpr std::size_t kMiB = 1024 * 1024;
  Register("exchange_encrypt_1KiB/openssl", [](benchmark::State& s) { ExchangeEncryptOpenSsl(s, kKiB); });
  Register("exchange_encrypt_1KiB/ours", [](benchmark::State& s) { ExchangeEncryptOurs(s, kKiB); });
  Register("exchange_encrypt_1MiB/openssl", [](benchmark::State& s) { ExchangeEncryptOpenSsl(s, kMiB); });
  Register("exchange_encrypt_1MiB/ours", [](benchmark::State& s) { ExchangeEncryptOurs(s, kMiB); });
  Register("exchange_decrypt_1KiB/openssl", [](benchmark::State& s) { ExchangeDecryptOpenSsl(s, kKiB); });
  Register("exchange_decrypt_1KiB/ours", [](benchmark::State& s) { ExchangeDecryptOurs(s, kKiB); });
  Register("exchange_decrypt_1MiB/openssl", [](benchmark::State& s) { ExchangeDecryptOpenSsl(s, kMiB); });
  Register("exchange_decrypt_1MiB/ours", [](benchmark::State& s) { ExchangeDecryptOurs(s, kMiB); });
}

}  // namespace

int main(int argc, char** argv) {
  if (!orvane::bench::EnsureOpenSslMask(argv)) return 1;
  const bool aesNi = (OpenSslCapabilities() & kAesNiBit) != 0;
  const std::string mask = std::getenv("OPENSSL_ia32cap");
  // An unquoted ":~0" is expanded by the shell to a home folder, and OpenSSL
  // then reads another mask than the one meant: say so before any figure.
  if (!std::regex_match(mask, std::regex("~?(0x)?[0-9a-fA-F]+(:~?(0x)?[0-9a-fA-F]+)?"))) {
    std::fprintf(stderr, "OPENSSL_ia32cap=%s is not a mask (quote it: the shell expands \":~0\")\n",
                 mask.c_str());
    return 2;
  }
  benchmark::AddCustomContext("OPENSSL_ia32cap", mask);
  benchmark::AddCustomContext("OpenSSL AES-NI", aesNi ? "on" : "off");
  benchmark::AddCustomContext("OpenSSL CPU info", OpenSSL_version(OPENSSL_CPU_INFO));

  Rsa();  // the key pair is made here, not inside a timed run
  for (const std::size_t size : {std::size_t{1024}, std::size_t{1024 * 1024}}) Exchange(size);
  RegisterPairs();
  // Shuffled runs unless the command line says otherwise (a later flag wins).
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  std::vector<char*> arguments = {argv[0], interleave};
  for (int i = 1; i < argc; ++i) arguments.push_back(argv[i]);
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
  RatioReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                               : benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
