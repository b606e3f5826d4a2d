#!/usr/bin/env bash
# Installs what building and running need, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh program
cmake --preset program
cmake --build --preset program --target vantrel
exec ./build/program/ui/vantrel
