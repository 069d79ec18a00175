/*
 * Turns the network module's filled table into typed libcurl function pointers, each read from its
 * fixed position. A position past the table's stated count or its array leaves that member null.
 */
#include "campaign/curl_functions.h"

namespace orvane::curl {
namespace {

template <typename Function>
Function EntryAt(const FunctionTable& table, std::uint32_t position) {
  // A count above 256 is not followed past the array. With count 10, kPosEasySetopt (13) and every
  // later position come back null.
  if (position >= table.count || position >= kTableSize) return nullptr;
  // The table holds code addresses; only a cast to their real type calls them.
  return reinterpret_cast<Function>(table.entries[position]);
}

}  // namespace

Functions FunctionsFromTable(const FunctionTable& table) {
  Functions functions;
  functions.easyCleanup = EntryAt<EasyCleanup>(table, kPosEasyCleanup);
  functions.easyInit = EntryAt<EasyInit>(table, kPosEasyInit);
  functions.easyPerform = EntryAt<EasyPerform>(table, kPosEasyPerform);
  functions.easySetopt = EntryAt<EasySetopt>(table, kPosEasySetopt);
  functions.formAdd = EntryAt<FormAdd>(table, kPosFormAdd);
  functions.formFree = EntryAt<FormFree>(table, kPosFormFree);
  functions.globalInit = EntryAt<GlobalInit>(table, kPosGlobalInit);
  functions.slistAppend = EntryAt<SlistAppend>(table, kPosSlistAppend);
  functions.slistFreeAll = EntryAt<SlistFreeAll>(table, kPosSlistFreeAll);
  return functions;
}

}  // namespace orvane::curl
