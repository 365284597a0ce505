#!/usr/bin/env bash
# Redraws the launcher's pictures into resources/launcher from the portello_art program.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target portello_art
QT_QPA_PLATFORM=offscreen "$build/tools/art/portello_art" resources/launcher
