// The bridge key: the web service's 2048-bit RSA public key, a deployment
// value compiled into the program. The service alone holds the private half.
#pragma once

#include "crypto/rsa.h"

namespace orvane {

const RsaPublicKey& BridgeKey();

}  // namespace orvane
