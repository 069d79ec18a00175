// Encrypt and Decrypt, the page's exchange with the web service, as portable
// commands: the caller says how the page's text becomes the service's bytes.
#pragma once

#include <string>

#include "bridge/dispatcher.h"
#include "crypto/rsa.h"

namespace orvane {

// The page's UTF-8 text in the bytes the service uses for it (on Windows the
// thread's ANSI code page). Only text that is not ASCII is handed over:
// ASCII (Base64 is) is the same bytes in every code page.
using ServiceBytes = std::string (*)(std::string utf8);

// {"q", "skey", "sign"}: the plaintext under a fresh sealed key, and the
// signature over signdata, skey and q; all three empty for arguments that
// cannot be read.
CommandResult EncryptCommand(const PageCallArgs& args, const RsaPublicKey& serviceKey, ServiceBytes toService);

// {"Decrypt"}: what q holds under skey, as Base64; empty when either is
// missing or does not open.
CommandResult DecryptCommand(const PageCallArgs& args, const RsaPublicKey& serviceKey, ServiceBytes toService);

}  // namespace orvane
