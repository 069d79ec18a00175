#!/usr/bin/env python3
"""Writes a desktop-link campaign document for the world's campaign CDN,
sealed with the bridge key's private half exactly as the program opens it.

  make_campaign.py --key PRIVATE.pem --cdn ROOT --relation ID CAMPAIGN.json
                   [--errno N] [--payload-as-string] [--raw-payload FILE]

CAMPAIGN.json is the plain campaign: the object the payload's array holds
(stime, etime as decimal texts; icon, title, to_url; is_login, new_link;
optional active_time, is_create). "now+3600" style times are allowed and
written as decimal seconds. --raw-payload seals that file's bytes instead,
for documents that are wrong on purpose. The document goes to
ROOT/relations/ID.json, which serve.py --cdn serves for
GET /main/cdn_client/v1/relations/e?relation_id=ID.
"""
import argparse
import base64
import json
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from service_exchange import Service  # noqa: E402

RELATION = re.compile(r"^[A-Za-z0-9_.-]{1,128}$")


def resolve_time(value):
    """"now", "now+N" and "now-N" (seconds) become decimal texts."""
    if isinstance(value, str):
        match = re.fullmatch(r"now([+-]\d+)?", value)
        if match:
            return str(int(time.time()) + int(match.group(1) or 0))
    return value


def seal(service, payload):
    key, iv = os.urandom(16), os.urandom(16)
    bundle = json.dumps({"key": base64.b64encode(key).decode(), "iv": base64.b64encode(iv).decode()},
                        separators=(", ", ":")).encode("ascii")
    return {
        "data": base64.b64encode(Service.aes(key, iv, payload, True)).decode("ascii"),
        "skey": service.seal_for_program(bundle),
    }


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--key", required=True)
    parser.add_argument("--cdn", required=True)
    parser.add_argument("--relation", required=True)
    parser.add_argument("--errno", type=int)
    parser.add_argument("--payload-as-string", action="store_true")
    parser.add_argument("--raw-payload")
    parser.add_argument("campaign", nargs="?")
    args = parser.parse_args()
    if not RELATION.match(args.relation):
        sys.exit("make_campaign: a relation id is 1 to 128 of A-Z a-z 0-9 _ . -")

    if args.raw_payload:
        with open(args.raw_payload, "rb") as raw:
            payload = raw.read()
    else:
        if not args.campaign:
            sys.exit("make_campaign: give CAMPAIGN.json or --raw-payload")
        with open(args.campaign, encoding="utf-8") as source:
            campaign = json.load(source)
        for name in ("stime", "etime"):
            if name in campaign:
                campaign[name] = resolve_time(campaign[name])
        text = json.dumps([campaign], ensure_ascii=False)
        if args.payload_as_string:
            text = json.dumps(text, ensure_ascii=False)
        payload = text.encode("utf-8")

    document = seal(Service(args.key, []), payload)
    if args.errno is not None:
        document = {"errno": args.errno, **document}
    folder = os.path.join(args.cdn, "relations")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, args.relation + ".json"), "w", encoding="utf-8") as out:
        json.dump(document, out)
    print(os.path.join(folder, args.relation + ".json"))


if __name__ == "__main__":
    main()
