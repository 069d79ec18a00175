#!/usr/bin/env python3
"""Checks orvane-diagnose's JSON reports against the report's schema.

    check_report_schema.py SCHEMA FOLDER NAME...

Each NAME is FOLDER/NAME.json and must be there; a missing report fails as
much as one that breaks the schema. Uses Debian's python3-jsonschema.
"""
import json
import sys

import jsonschema


def main(argv):
    if len(argv) < 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        schema = json.load(f)
    jsonschema.Draft7Validator.check_schema(schema)
    validator = jsonschema.Draft7Validator(schema)
    failures = 0
    for name in argv[3:]:
        path = f"{argv[2]}/{name}.json"
        try:
            with open(path, encoding="utf-8") as f:
                report = json.load(f)
        except (OSError, ValueError) as error:
            print(f"FAIL {name}: {error}")
            failures += 1
            continue
        errors = sorted(validator.iter_errors(report), key=lambda e: list(e.absolute_path))
        for error in errors:
            where = "/".join(str(p) for p in error.absolute_path) or "(top)"
            print(f"FAIL {name}: {where}: {error.message}")
        failures += bool(errors)
        if not errors:
            print(f"ok   {name}: {report['summary']}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
