#!/usr/bin/env bash
# Sets everything up, including what the tests use, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --tests

ctest --test-dir build --output-on-failure --parallel 2
