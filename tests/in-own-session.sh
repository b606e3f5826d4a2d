#!/usr/bin/env bash
# Runs a test in a session and a runtime folder of its own (tests/own-session.sh): whatever it
# starts ends with it, whether or not it ends them itself.
# Usage: tests/in-own-session.sh TEST [ARGS...]
set -euo pipefail
# shellcheck source=tests/own-session.sh
source "$(dirname "$0")/own-session.sh" "$@"
trap end_own_session EXIT
status=0
"$@" || status=$?
exit "$status"
