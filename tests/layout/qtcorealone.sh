#!/usr/bin/env bash
# kestrova-cli runs where there is no window system: of Qt it loads Qt Core alone, directly or
# through any library it loads, and Qt D-Bus, through which it reads the desktop's keyring (it
# needs a session bus only when there is one, never a display).
# Usage: qtcorealone.sh PROGRAM
set -euo pipefail
program=$1
libraries=$(ldd "$program")
if ! grep -q 'libQt6Core\.so' <<<"$libraries"; then
  echo "$program loads no Qt Core: is it the program built from this tree?"
  exit 1
fi
others=$(grep -o 'libQt6[A-Za-z]*\.so' <<<"$libraries" | grep -Ev '^libQt6(Core|DBus)\.so$' | sort -u || true)
if [ -n "$others" ]; then
  echo "$program loads $(echo $others) beside Qt Core:"
  echo "$libraries"
  exit 1
fi
echo "$program loads no Qt beyond Qt Core and Qt D-Bus"
