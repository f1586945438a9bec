#!/usr/bin/env bash
# Installs the Debian package into a throwaway root and checks it as a user gets it: its files and
# dependencies, its software centre description, kestrova-cli making the sample's page from the
# shipped templates, and the window starting.
# Usage: installedpackage.sh BUILD_FOLDER VERSION CPACK
set -euo pipefail
build=$1
version=$2
cpack=$3
deb=$build/kestrova_${version}_$(dpkg --print-architecture).deb

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Made again from what is built now, as `cpack -G DEB` in the build folder makes it.
(cd "$build" && "$cpack" -G DEB >/dev/null) || fail "cpack -G DEB failed in $build"

work=$(mktemp -d)
window=
cleanup() {
  if [ -n "$window" ]; then
    kill "$window" 2>/dev/null || true
    wait "$window" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
root=$work/root
dpkg -x "$deb" "$root"

for file in bin/kestrova bin/kestrova-cli share/kestrova/templates/Clarity.htm \
  share/kestrova/templates/words/en.ini share/kestrova/templates/words/de.ini \
  share/kestrova/sites/Thimbleclock.ini share/kestrova/help/kestrova-help.htm \
  share/applications/kestrova.desktop share/icons/hicolor/scalable/apps/kestrova.svg \
  share/kestrova/qtwebengine_dictionaries/en-US.bdic share/kestrova/qtwebengine_dictionaries/de-DE.bdic; do
  [ -f "$root/usr/$file" ] || fail "the package has no /usr/$file"
done

# Worked out from the programs' libraries, with the picture plugins that Qt loads named by hand.
# SSH comes with libcurl; SHA-256 from OpenSSL's libcrypto (libssl3); the keyring through
# QtKeychain, whose Secret Service library is loaded at run time (libsecret-1-0); git hosts
# through libgit2; pictures are made ready for the web with libvips and libwebpmux.
depends=$(dpkg-deb -f "$deb" Depends)
for package in libc6 libqt6core6 libqt6widgets6 libqt6webenginewidgets6 libcurl4 libssl3 \
  libsodium23 libxml2 libqt6webenginecore6-bin libqt6svg6 qt6-image-formats-plugins \
  libqt6keychain1 libsecret-1-0 libhunspell-1.7-0 libgit2-1.5 libvips42 libwebpmux3; do
  grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || fail "the package does not depend on $package: $depends"
done

metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
[ -f "${metainfo[0]}" ] || fail "the package has no /usr/share/metainfo/*.metainfo.xml"
appstreamcli validate --no-net "${metainfo[@]}" || fail "the AppStream description is not valid"

# A user of its own, whose data folder the installed programs fill from /usr/share/kestrova.
export HOME=$work/home XDG_DATA_HOME=$work/home/data XDG_CONFIG_HOME=$work/home/config
mkdir -p "$HOME" "$work/site"
"$root/usr/bin/kestrova-cli" generate --project Thimbleclock --template Clarity \
  --out "$work/site/index.htm" || fail "the installed kestrova-cli could not make the sample's page"
grep -q Thimbleclock "$work/site/index.htm" || fail "the page kestrova-cli made lacks the sample"
! grep -q VELLORAN_WORD "$work/site/index.htm" ||
  fail "the page kestrova-cli made lacks the templates' own words (templates/words)"
[ -f "$work/site/index.htm.files" ] || fail "kestrova-cli wrote no dependency list"
[ -f "$XDG_DATA_HOME/Kestrova/templates/Clarity.htm" ] ||
  fail "kestrova-cli did not fill the user's data folder with the shipped templates"

# The editor window claims its recovery copies as it is built; it must still run a while after.
QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 "$root/usr/bin/kestrova" \
  >"$work/window.log" 2>&1 &
window=$!
lock=$XDG_DATA_HOME/Kestrova/recovery/page.lock
for _ in $(seq 600); do
  [ -f "$lock" ] && break
  kill -0 "$window" 2>/dev/null || fail "the installed kestrova stopped at start: $(cat "$work/window.log")"
  sleep 0.1
done
[ -f "$lock" ] || fail "the installed kestrova showed no window within a minute: $(cat "$work/window.log")"
sleep 5
kill -0 "$window" 2>/dev/null || fail "the installed kestrova stopped after start: $(cat "$work/window.log")"
echo "the package installs and both programs run from it"
