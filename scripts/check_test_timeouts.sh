#!/usr/bin/env bash
# Lists the tests of a configured build that have no time-out and fails when there is one: a
# test without one could hold CI when it hangs. Usage: scripts/check_test_timeouts.sh [build dir]
set -euo pipefail
build_dir=${1:-build}
(cd "$build_dir" && ctest --show-only=json-v1) | python3 -c '
import json, sys
tests = json.load(sys.stdin)["tests"]
missing = [t["name"] for t in tests
           if not any(p["name"] == "TIMEOUT" for p in t.get("properties", []))]
for name in missing:
    print("no time-out:", name)
sys.exit(1 if missing else 0)
'
