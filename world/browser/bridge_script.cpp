/*
 * Builds the maker's origin from a web host, and the document-start script that ties the page
 * bridge to that origin. MakerOrigin normalises the host so it can compare equal to
 * location.origin. BridgeScript places that origin as a quoted literal between the raw-string
 * pieces of the script.
 */
#include "bridge_script.h"

#include <cctype>

namespace orvane::velbrow {

std::string MakerOrigin(std::string_view webHost) {
  std::string host;
  for (char c : webHost) host += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  constexpr std::string_view kDefaultPort = ":443";
  if (host.size() > kDefaultPort.size() && host.ends_with(kDefaultPort)) {
    host.resize(host.size() - kDefaultPort.size());
  }
  return "https://" + host;
}

std::string BridgeScript(std::string_view makerOrigin) {
  // The origin is one of ours (host name and port), so it needs no escaping
  // beyond what a JSON string gives; it is written as one anyway.
  std::string origin = "\"";
  // Only the quote and the backslash get a backslash before them, so a"b becomes "a\"b".
  for (char c : makerOrigin) {
    if (c == '"' || c == '\\') origin += '\\';
    origin += c;
  }
  origin += '"';
  // The script takes both bindings off globalThis before any check, so a frame that fails the
  // check loses them too. The reader proxy caches one function per method name, sends "" for an
  // undefined or null argument, and refuses to set, define or delete properties.
  return std::string(R"JS((() => {
  const take = (name) => {
    const binding = globalThis[name];
    try { delete globalThis[name]; } catch (e) {}
    return typeof binding === "function" ? binding : null;
  };
  const send = take(")JS") + kBindingName + R"JS(");
  const closeBinding = take(")JS" + kCloseBindingName + R"JS(");
  if (!send || !closeBinding) return;
  if (window.top !== window || location.origin !== )JS" + origin + R"JS() return;
  Object.defineProperty(window, "close", {
    value: function close() { closeBinding(""); }, writable: true, configurable: true, enumerable: true,
  });
  const methods = new Map();
  const reader = new Proxy(Object.create(null), {
    get(target, method) {
      if (typeof method !== "string") return undefined;
      let call = methods.get(method);
      if (!call) {
        call = function (text) {
          send(JSON.stringify([method, text === undefined || text === null ? "" : String(text)]));
        };
        methods.set(method, call);
      }
      return call;
    },
    has(target, method) { return typeof method === "string"; },
    set() { return false; },
    defineProperty() { return false; },
    deleteProperty() { return false; },
  });
  Object.defineProperty(window, "reader", {value: reader, writable: false, configurable: false, enumerable: false});
})();
)JS";
}

}  // namespace orvane::velbrow
