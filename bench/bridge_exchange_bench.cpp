// The program's share of one large Encrypt and Decrypt page call, from the
// argument text as the runtime hands it over to the reply script handed
// back (argument reading, the command, reply forming and escaping), beside
// OpenSSL doing the cipher, Base64 and digest work of the same call on the
// same data. The goal is at most 1.5 times OpenSSL at 512 KiB and 4 MiB.
//
// Both sides of every pair run in turn, round after round, so that they
// meet the same moments of a busy machine; the table quotes each side's
// fastest round in processor time, and its median.
//   bench_bridge_exchange [rounds]          the table
//   bench_bridge_exchange --stages [rounds] the program's share step by step
//   bench_bridge_exchange --once NAME       one call of one case, for callgrind
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bridge/dispatcher.h"
#include "bridge/exchange_commands.h"
#include "crypto/request_signature.h"
#include "crypto/service_exchange.h"
#include "openssl_exchange.h"
#include "percentile.h"

namespace {

using orvane::bench::Bytes;
using orvane::bench::OpenSslBase64;
using orvane::bench::OpenSslUnbase64;

const orvane::bench::ServiceKeyPair& Service() {
  static const orvane::bench::ServiceKeyPair pair = orvane::bench::MakeServiceKeyPair();
  return pair;
}

// The page's Base64 and Chinese-free signdata pass to the service as they
// are, as they do through the ANSI code page.
std::string AsItIs(std::string utf8) { return utf8; }

const orvane::BridgeDispatcher& Dispatcher() {
  static const orvane::BridgeDispatcher dispatcher = [] {
    orvane::BridgeDispatcher table;
    table.Add("Decrypt", [](const orvane::PageCallArgs& args) {
      return orvane::DecryptCommand(args, Service().key, AsItIs);
    });
    table.Add("Encrypt", [](const orvane::PageCallArgs& args) {
      return orvane::EncryptCommand(args, Service().key, AsItIs);
    });
    return table;
  }();
  return dispatcher;
}

constexpr char kSignData[] = "orvane-points-mall-order-20261213";

// The runtime hands over what the page wrote: JSON.stringify([0,
// JSON.stringify(arguments)]). Base64 needs no escaping in either.
std::string ArgumentText(const std::string& members) {
  std::string inner = "{\"callbackName\":\"onExchangeReply\"," + members + "}";
  std::string text = "[0,\"";
  for (char c : inner) {
    if (c == '"' || c == '\\') text += '\\';
    text += c;
  }
  return text + "\"]";
}

struct Case {
  std::string name;
  std::size_t bytes = 0;
  std::string method;
  std::string argumentText;
  orvane::bench::ExchangeData data;
};

// --- OpenSSL: the call's cipher, Base64 and digest work alone ---------------

struct OpenSslContexts {
  OpenSslContexts() {
    sealer = EVP_PKEY_CTX_new(Service().pair, nullptr);
    EVP_PKEY_encrypt_init(sealer);
    EVP_PKEY_CTX_set_rsa_padding(sealer, RSA_PKCS1_PADDING);
    opener = EVP_PKEY_CTX_new(Service().pair, nullptr);
    EVP_PKEY_verify_recover_init(opener);
    EVP_PKEY_CTX_set_rsa_padding(opener, RSA_PKCS1_PADDING);
    cipher = EVP_CIPHER_CTX_new();
    digest = EVP_MD_CTX_new();
  }
  ~OpenSslContexts() {
    EVP_PKEY_CTX_free(sealer);
    EVP_PKEY_CTX_free(opener);
    EVP_CIPHER_CTX_free(cipher);
    EVP_MD_CTX_free(digest);
  }
  EVP_PKEY_CTX* sealer;
  EVP_PKEY_CTX* opener;
  EVP_CIPHER_CTX* cipher;
  EVP_MD_CTX* digest;
};

// Base64 in, a fresh key and IV sealed, AES-128-CBC with padding, Base64
// out, and the MD5 of signdata, skey, q and the salt.
std::size_t EncryptWithOpenSsl(OpenSslContexts& c, const Case& call) {
  const Bytes plain = OpenSslUnbase64(call.data.plaintext);
  unsigned char secret[32];
  RAND_bytes(secret, sizeof secret);
  const std::string bundle = "{\"key\":\"" + OpenSslBase64(secret, 16) + "\", \"iv\":\"" +
                             OpenSslBase64(secret + 16, 16) + "\"}";
  Bytes block(256);
  std::size_t blockSize = block.size();
  EVP_PKEY_encrypt(c.sealer, block.data(), &blockSize, reinterpret_cast<const unsigned char*>(bundle.data()),
                   bundle.size());
  const std::string skey = OpenSslBase64(block.data(), blockSize);
  Bytes cipher(plain.size() + 16);
  int length = 0;
  int last = 0;
  EVP_EncryptInit_ex(c.cipher, EVP_aes_128_cbc(), nullptr, secret, secret + 16);
  EVP_EncryptUpdate(c.cipher, cipher.data(), &length, plain.data(), static_cast<int>(plain.size()));
  EVP_EncryptFinal_ex(c.cipher, cipher.data() + length, &last);
  const std::string q = OpenSslBase64(cipher.data(), static_cast<std::size_t>(length + last));
  unsigned char md5[16];
  EVP_DigestInit_ex(c.digest, EVP_md5(), nullptr);
  EVP_DigestUpdate(c.digest, kSignData, std::strlen(kSignData));
  EVP_DigestUpdate(c.digest, skey.data(), skey.size());
  EVP_DigestUpdate(c.digest, q.data(), q.size());
  EVP_DigestUpdate(c.digest, orvane::kSigningSalt, std::strlen(orvane::kSigningSalt));
  EVP_DigestFinal_ex(c.digest, md5, nullptr);
  return q.size() + skey.size() + md5[0];
}

// Base64 in, the sealed bundle opened and read, AES-128-CBC back, Base64 out.
std::size_t DecryptWithOpenSsl(OpenSslContexts& c, const Case& call) {
  static const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
  const Bytes cipher = OpenSslUnbase64(call.data.q);
  const Bytes block = OpenSslUnbase64(call.data.skey);
  Bytes bundle(256);
  std::size_t bundleSize = bundle.size();
  EVP_PKEY_verify_recover(c.opener, bundle.data(), &bundleSize, block.data(), block.size());
  Json::Value fields;
  const char* text = reinterpret_cast<const char*>(bundle.data());
  reader->parse(text, text + bundleSize, &fields, nullptr);
  const Bytes key = OpenSslUnbase64(fields["key"].asString());
  const Bytes iv = OpenSslUnbase64(fields["iv"].asString());
  Bytes plain(cipher.size());
  int length = 0;
  EVP_DecryptInit_ex(c.cipher, EVP_aes_128_cbc(), nullptr, key.data(), iv.data());
  EVP_CIPHER_CTX_set_padding(c.cipher, 0);
  EVP_DecryptUpdate(c.cipher, plain.data(), &length, cipher.data(), static_cast<int>(cipher.size()));
  const std::size_t kept = plain.back() <= plain.size() ? plain.size() - plain.back() : plain.size();
  return OpenSslBase64(plain.data(), kept).size();
}

// --- Ours: the whole page call, and its steps --------------------------------

std::size_t CallThroughBridge(const Case& call) {
  const orvane::PageCallOutcome outcome = Dispatcher().Dispatch("reader", call.method.c_str(), call.argumentText);
  return outcome.reply ? outcome.reply->size() : 0;
}

std::vector<Case> MakeCases() {
  std::vector<Case> cases;
  const struct {
    const char* label;
    std::size_t bytes;
  } sizes[] = {{"1KiB", 1u << 10}, {"64KiB", 64u << 10}, {"512KiB", 512u << 10}, {"4MiB", 4u << 20}};
  for (const auto& size : sizes) {
    const orvane::bench::ExchangeData data = orvane::bench::MakeExchangeData(Service().pair, size.bytes);
    Case encrypt{std::string("encrypt_") + size.label, size.bytes, "Encrypt",
                 ArgumentText("\"plaintext\":\"" + data.plaintext + "\",\"signdata\":\"" + kSignData + "\""), data};
    Case decrypt{std::string("decrypt_") + size.label, size.bytes, "Decrypt",
                 ArgumentText("\"skey\":\"" + data.skey + "\",\"q\":\"" + data.q + "\""), data};
    cases.push_back(std::move(encrypt));
    cases.push_back(std::move(decrypt));
  }
  return cases;
}

double ProcessorSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Calls per timed round: about 20 ms of work each, whatever the size.
int CallsPerRound(std::size_t bytes) { return static_cast<int>(std::max<std::size_t>(1, (256u << 10) / bytes * 8)); }

volatile std::size_t sink;

// The processor time of one call, as the mean over one round of calls.
double TimeRound(const std::function<std::size_t()>& work, int calls) {
  const double start = ProcessorSeconds();
  for (int i = 0; i < calls; ++i) sink = work();
  return (ProcessorSeconds() - start) / calls;
}

struct Timings {
  std::vector<double> seconds;
  double Fastest() const { return *std::min_element(seconds.begin(), seconds.end()); }
  double Median() const {
    std::vector<double> sorted = seconds;
    std::sort(sorted.begin(), sorted.end());
    return orvane::bench::Percentile(sorted, 0.5);
  }
};

bool GoalApplies(std::size_t bytes) { return bytes >= (512u << 10); }

int RunPairs(const std::vector<Case>& cases, int rounds) {
  OpenSslContexts contexts;
  std::vector<Timings> ours(cases.size());
  std::vector<Timings> theirs(cases.size());
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const Case& call = cases[i];
      const int calls = CallsPerRound(call.bytes);
      const bool encrypt = call.method == "Encrypt";
      const auto openssl = [&] {
        return encrypt ? EncryptWithOpenSsl(contexts, call) : DecryptWithOpenSsl(contexts, call);
      };
      const auto bridge = [&] { return CallThroughBridge(call); };
      // Which side goes first alternates from round to round.
      if (round % 2 == 0) {
        theirs[i].seconds.push_back(TimeRound(openssl, calls));
        ours[i].seconds.push_back(TimeRound(bridge, calls));
      } else {
        ours[i].seconds.push_back(TimeRound(bridge, calls));
        theirs[i].seconds.push_back(TimeRound(openssl, calls));
      }
    }
  }
  std::printf("%d rounds, processor time per call; the ratio is of the fastest rounds\n\n", rounds);
  std::printf("%-16s %12s %12s %12s %12s %7s %6s\n", "call", "ours min", "ours median", "OpenSSL min",
              "OpenSSL med.", "ratio", "goal");
  bool met = true;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const double ratio = ours[i].Fastest() / theirs[i].Fastest();
    const bool goal = GoalApplies(cases[i].bytes);
    if (goal && ratio > 1.5) met = false;
    std::printf("%-16s %9.3f ms %9.3f ms %9.3f ms %9.3f ms %7.2f %6s\n", cases[i].name.c_str(),
                ours[i].Fastest() * 1e3, ours[i].Median() * 1e3, theirs[i].Fastest() * 1e3,
                theirs[i].Median() * 1e3, ratio, goal ? "1.50" : "-");
  }
  std::printf("\n%s\n", met ? "every goal met" : "a goal is missed");
  return 0;
}

// The program's share in its steps: reading the arguments, the exchange
// alone (EncryptForService or DecryptFromService), the command (the
// exchange, its arguments and its reply's data), forming the reply script;
// beside the whole call and OpenSSL's; fastest of the rounds.
int RunStages(const std::vector<Case>& cases, int rounds) {
  std::printf("%-16s %12s %12s %12s %12s %12s %12s\n", "call", "read args", "exchange", "command", "form reply",
              "whole call", "OpenSSL");
  OpenSslContexts contexts;
  for (const Case& call : cases) {
    const int calls = CallsPerRound(call.bytes);
    const bool encrypt = call.method == "Encrypt";
    const auto command = [&](const orvane::PageCallArgs& args) {
      return encrypt ? orvane::EncryptCommand(args, Service().key, AsItIs)
                     : orvane::DecryptCommand(args, Service().key, AsItIs);
    };
    const orvane::PageCallArgs args = orvane::PageCallArgs::Read(call.argumentText);
    const orvane::CommandResult result = command(args);
    const std::u16string callback = args.CallbackName().value_or(u"");
    const auto exchange = [&] {
      std::string skey;
      return encrypt ? orvane::EncryptForService(Service().key, call.data.plaintext, skey).size()
                     : orvane::DecryptFromService(Service().key, call.data.skey, call.data.q).size();
    };
    const auto openssl = [&] {
      return encrypt ? EncryptWithOpenSsl(contexts, call) : DecryptWithOpenSsl(contexts, call);
    };
    Timings read;
    Timings alone;
    Timings reference;
    Timings run;
    Timings form;
    Timings whole;
    for (int round = 0; round < rounds; ++round) {
      read.seconds.push_back(TimeRound([&] { return orvane::PageCallArgs::Read(call.argumentText).valid() ? 1u : 0u; }, calls));
      alone.seconds.push_back(TimeRound(exchange, calls));
      run.seconds.push_back(TimeRound([&] { return command(args).data() ? 1u : 0u; }, calls));
      form.seconds.push_back(TimeRound(
          [&] { return orvane::FormatReply(callback, orvane::kReplyOk, result.data()).size(); }, calls));
      whole.seconds.push_back(TimeRound([&] { return CallThroughBridge(call); }, calls));
      reference.seconds.push_back(TimeRound(openssl, calls));
    }
    std::printf("%-16s %9.3f ms %9.3f ms %9.3f ms %9.3f ms %9.3f ms %9.3f ms\n", call.name.c_str(),
                read.Fastest() * 1e3, alone.Fastest() * 1e3, run.Fastest() * 1e3, form.Fastest() * 1e3,
                whole.Fastest() * 1e3, reference.Fastest() * 1e3);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (!orvane::bench::EnsureOpenSslMask(argv)) return 1;
  std::vector<std::string> arguments(argv + 1, argv + argc);
  const std::vector<Case> cases = MakeCases();
  if (arguments.size() == 2 && arguments[0] == "--once") {
    // One call of one case, both sides, for an instruction count.
    for (const Case& call : cases) {
      if (call.name != arguments[1]) continue;
      OpenSslContexts contexts;
      sink = call.method == "Encrypt" ? EncryptWithOpenSsl(contexts, call) : DecryptWithOpenSsl(contexts, call);
      sink = CallThroughBridge(call);
      return 0;
    }
    std::fprintf(stderr, "no case %s\n", arguments[1].c_str());
    return 2;
  }
  const bool stages = !arguments.empty() && arguments[0] == "--stages";
  if (stages) arguments.erase(arguments.begin());
  const int rounds = arguments.empty() ? 15 : std::max(1, std::atoi(arguments[0].c_str()));
  std::printf("OPENSSL_ia32cap=%s (OpenSSL's AES in software, as ours)\n", std::getenv("OPENSSL_ia32cap"));
  return stages ? RunStages(cases, rounds) : RunPairs(cases, rounds);
}
