// The bridge's rule for a callback name: 1 to 256 characters, identifiers
// joined by dots, each optionally followed by numeric indexes ("cb",
// "app.replies[3].done"). Any other name gets no reply.
const CALLABLE = /^[A-Za-z_$][A-Za-z0-9_$]*(\[[0-9]+\])*(\.[A-Za-z_$][A-Za-z0-9_$]*(\[[0-9]+\])*)*$/;

export function isCallableName(name) {
  return typeof name === "string" && name.length >= 1 && name.length <= 256 && CALLABLE.test(name);
}

// The function a callable name leads to from the page's global object, or
// null, as the program's reply script would find it.
export function resolveCallable(global, name) {
  let target = global;
  let owner = null;
  for (const step of name.match(/[A-Za-z_$][A-Za-z0-9_$]*|\[[0-9]+\]/g)) {
    if (target === null || target === undefined) return null;
    owner = target;
    target = target[step[0] === "[" ? Number(step.slice(1, -1)) : step];
  }
  return typeof target === "function" ? { owner, fn: target } : null;
}
