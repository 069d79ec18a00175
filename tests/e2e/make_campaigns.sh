#!/usr/bin/env bash
# Lays out the campaign CDN of the end-to-end tests: one sealed document per
# case under ROOT/relations, and the icons the documents point at.
#   make_campaigns.sh <root> <bridge private key> <cdn host> <icon file>
set -euo pipefail
root="$1" key="$2" cdn="$3" icon="$4"
here="$(cd "$(dirname "$0")" && pwd)"
make="$here/../../world/site/make_campaign.py"
work="$root.work"
rm -rf "$root" "$work"
mkdir -p "$root/icons" "$work"
cp "$icon" "$root/icons/campaign.ico"
printf '<!DOCTYPE html><html><body>not an icon</body></html>\n' >"$root/icons/page.ico"

# campaign <relation> [make_campaign options] -- <JSON members that differ>
campaign() {
  local relation="$1"; shift
  local options=()
  while [[ "$1" != "--" ]]; do options+=("$1"); shift; done
  shift
  python3 - "$work/$relation.json" "$cdn" "$@" <<'PY'
import json, sys
out, cdn, extra = sys.argv[1], sys.argv[2], sys.argv[3:]
campaign = {"stime": "now-3600", "etime": "now+86400", "icon": f"https://{cdn}/icons/campaign.ico",
            "title": "积分商城 限时兑换", "to_url": "/ExtParam=&from=dsktlink&c=spring",
            "is_login": False, "active_time": 0, "new_link": False, "is_create": False}
for item in extra:
    name, value = item.split("=", 1)
    if value == "<absent>":
        campaign.pop(name, None)
    else:
        campaign[name] = json.loads(value)
json.dump(campaign, open(out, "w", encoding="utf-8"), ensure_ascii=False)
PY
  python3 "$make" --key "$key" --cdn "$root" --relation "$relation" "${options[@]}" "$work/$relation.json" >/dev/null
}

campaign plain --errno 0 --
campaign errno-text --
python3 - "$root/relations/errno-text.json" <<'PY'
import json, sys
document = json.load(open(sys.argv[1]))
json.dump({"errno": "5", **document}, open(sys.argv[1], "w"))
PY
campaign errno-five --errno 5 --
campaign equal-times -- 'stime="now+0"' 'etime="now+0"'
campaign number-time -- 'stime=1700000000'
campaign create --payload-as-string -- 'is_create=true'
campaign html-icon -- "icon=\"https://$cdn/icons/page.ico\""
campaign login-only -- 'is_login=true'
printf '{"stime":"1","etime":"4102444800","icon":"x","title":"t","to_url":"u","is_login":false,"new_link":false}' \
  >"$work/object.json"
python3 "$make" --key "$key" --cdn "$root" --relation object --raw-payload "$work/object.json" >/dev/null
# A document sealed by someone else: the program's key does not open it.
openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out "$work/other.pem" 2>/dev/null
campaign other-key -- 
python3 "$make" --key "$work/other.pem" --cdn "$root" --relation other-key "$work/other-key.json" >/dev/null
rm -rf "$work"
