// Makes the module it is linked into import the dependency kit: the kit is
// called while the module loads, so the module needs its kit to load at all.
extern "C" __declspec(dllimport) int KitMark(void);

namespace {
[[maybe_unused]] const int kKitMark = KitMark();
}  // namespace
