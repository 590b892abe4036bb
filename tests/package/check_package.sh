#!/usr/bin/env bash
# Builds the Debian package from a build folder, unpacks it with dpkg-deb -x and checks what a
# user installs: the control fields and dependencies, the files, the desktop entry, the file
# type of ADIF logs (as a real MIME database built from it tells), the AppStream metainfo, the
# manual pages, and the unpacked programs themselves.
#   check_package.sh <build folder> <version> <sample log> <work folder>
# Exits 77 (skipped) when a tool that scripts/install-deps.sh installs is missing.
set -uo pipefail
build=$1 version=$2 sample=$3 work=$4
export LC_ALL=C

for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate xmllint; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
failed=0
fail() { echo "FAIL: $*"; failed=1; }
optional() {
  command -v "$1" >/dev/null || { echo "not checked ($1 is not installed): $2"; return 1; }
}

rm -rf "$work" && mkdir -p "$work"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
deb=$work/out/tallyscope_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || { ls "$work/out"; echo "FAIL: no $deb"; exit 1; }
echo "package: $deb"

# Control fields; the dependencies come from the shared-library scan.
[[ $(dpkg-deb -f "$deb" Package) == tallyscope ]] || fail "package name"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "package version"
[[ $(dpkg-deb -f "$deb" Section) == hamradio ]] || fail "section"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
names=" $(sed 's/ *([^)]*)//g; s/,/ /g' <<<"$depends") "
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6charts6 \
               libqt6svg6 libpng16-16 qt6-qpa-plugins; do
  [[ $names == *" $package "* ]] || fail "Depends lacks $package"
done

[[ $(dpkg-deb -f "$deb" Suggests) == trustedqsl ]] || fail "Suggests is not trustedqsl"

root=$work/root
dpkg-deb -x "$deb" "$root" || { echo "FAIL: dpkg-deb -x"; exit 1; }
share=$root/usr/share
files=(
  usr/bin/tallyscope usr/bin/tallyscope-cli
  usr/share/applications/tallyscope.desktop
  usr/share/mime/packages/tallyscope.xml
  usr/share/icons/hicolor/scalable/apps/tallyscope.svg
  usr/share/man/man1/tallyscope.1.gz usr/share/man/man1/tallyscope-cli.1.gz
  usr/share/doc/tallyscope/README.md usr/share/doc/tallyscope/copyright
)
for size in 16 24 32 48 64 128 256; do
  files+=("usr/share/icons/hicolor/${size}x${size}/apps/tallyscope.png")
done
for file in "${files[@]}"; do
  [[ -f $root/$file ]] || fail "the package lacks /$file"
done
metainfo=$(ls "$share"/metainfo/*.metainfo.xml 2>/dev/null)
[[ $(wc -w <<<"$metainfo") -eq 1 ]] || fail "the package holds not one metainfo file: $metainfo"
for file in "$root"/usr/share/icons/hicolor/*x*/apps/tallyscope.png; do
  size=$(basename "$(dirname "$(dirname "$file")")")
  if optional file "the icons' sizes"; then
    file -b "$file" | grep -q "PNG image data, ${size/x/ x }," || fail "$file is not a $size PNG"
  fi
done

# The desktop entry: valid, opening one file, for the type the MIME file defines.
desktop=$share/applications/tallyscope.desktop
desktop-file-validate "$desktop" >"$work/desktop.txt" 2>&1 || fail "desktop-file-validate"
cat "$work/desktop.txt"
grep -Eq ': (error|warning):' "$work/desktop.txt" && fail "the desktop entry has errors or warnings"
grep -qx 'Exec=tallyscope %f' "$desktop" || fail "Exec is not 'tallyscope %f'"
grep -Eq '^Categories=(.*;)?HamRadio;' "$desktop" || fail "Categories lacks HamRadio"
mime_type=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$share/mime/packages/tallyscope.xml")
[[ $mime_type == text/x-adif ]] || fail "the MIME file defines '$mime_type'"
grep -Eq "^MimeType=(.*;)?$mime_type;" "$desktop" ||
  fail "the desktop entry does not open $mime_type"

# The MIME file and the metainfo are well-formed XML.
xmllint --noout "$share/mime/packages/tallyscope.xml" "$metainfo" || fail "xmllint"

# The file type as a MIME database built from the package and the system's types tells it.
if optional update-mime-database "the file type in a MIME database" &&
   optional gio "the file type in a MIME database" &&
   [[ -f /usr/share/mime/packages/freedesktop.org.xml ]]; then
  mkdir -p "$work/data/mime/packages" "$work/home" "$work/logs"
  cp /usr/share/mime/packages/freedesktop.org.xml "$share/mime/packages/tallyscope.xml" \
     "$work/data/mime/packages/"
  XDG_DATA_DIRS=$work/data update-mime-database "$work/data/mime" 2>&1 | tee "$work/mime.txt"
  [[ -s $work/mime.txt ]] && fail "update-mime-database complained"
  cp "$sample" "$work/logs/sample.adi"
  cp "$sample" "$work/logs/LOG.ADIF"
  printf '<CALL:4>W1AW<EOR>\n' >"$work/logs/no-header.adif"
  printf 'Exported\n<adif_ver:5>3.1.4<Eoh>\n<CALL:4>W1AW<EOR>\n' >"$work/logs/contacts"
  printf 'Exported\n<CALL:4>W1AW<EOR>\n' >"$work/logs/notes"
  types=(
    "sample.adi|text/x-adif"
    "LOG.ADIF|text/x-adif"
    "no-header.adif|text/x-adif"
    "contacts|text/x-adif"  # no extension: the header's end tells
    "notes|text/plain"
  )
  for entry in "${types[@]}"; do
    name=${entry%%|*} expected=${entry#*|}
    actual=$(HOME=$work/home XDG_DATA_HOME=$work/home/none XDG_DATA_DIRS=$work/data \
             gio info -a standard::content-type "$work/logs/$name" 2>/dev/null |
             sed -n 's/^ *standard::content-type: //p')
    [[ $actual == "$expected" ]] || fail "$name is '$actual', expected $expected"
  done
fi

# The metainfo: valid, with the release of this version and a screenshot.
if optional appstreamcli "the metainfo's validation"; then
  appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"
fi
grep -q "<release version=\"$version\" date=\"20[0-9][0-9]-[01][0-9]-[0-3][0-9]\"" "$metainfo" ||
  fail "the metainfo has no release $version"
grep -q '<screenshot type="default">' "$metainfo" || fail "the metainfo has no screenshot"
# Its screenshot is the README's (scripts/screenshot.sh), at the size the file has.
shot=$(dirname "$0")/../../docs/screenshots/main-window.png
if optional identify "the screenshot's size"; then
  size=$(identify -format 'width="%w" height="%h"' "$shot") || fail "no screenshot $shot"
  grep -q "<image type=\"source\" $size>[^<]*/screenshots/main-window.png</image>" "$metainfo" ||
    fail "the metainfo's screenshot is not main-window.png, $size"
fi
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
  fail "the metainfo does not name the licence"
grep -q '^License: GPL-3.0-or-later$' "$root/usr/share/doc/tallyscope/copyright" ||
  fail "the copyright file does not name the licence"
grep -q '<launchable type="desktop-id">tallyscope.desktop</launchable>' "$metainfo" ||
  fail "the metainfo does not launch tallyscope.desktop"

# The manual pages: no roff warnings; every command of tallyscope-cli and every exit code of
# both programs is in its page.
if optional groff "the manual pages' roff"; then
  for page in tallyscope tallyscope-cli; do
    gzip -dc "$share/man/man1/$page.1.gz" >"$work/$page.1"
    warnings=$(groff -man -ww -z "$work/$page.1" 2>&1)
    [[ -z $warnings ]] || fail "$page.1: $warnings"
    text=$(groff -man -Tutf8 -P -cbou "$work/$page.1" 2>/dev/null)
    "$root/usr/bin/$page" --help | sed -n 's/^  \([0-9]\)  .*/\1/p' >"$work/codes"
    while read -r code; do
      grep -Eq "^ +$code +[A-Z]" <<<"$text" || fail "$page.1 does not explain exit code $code"
    done <"$work/codes"
    [[ -s $work/codes ]] || fail "$page --help lists no exit code"
  done
  text=$(groff -man -Tutf8 -P -cbou "$work/tallyscope-cli.1" 2>/dev/null)
  "$root/usr/bin/tallyscope-cli" --help | sed -n '/^Commands:/,/^$/s/^  \([a-z-]*\) .*/\1/p' |
    while read -r command; do
      grep -Eq "^ +$command( |$)" <<<"$text" ||
        { echo "FAIL: tallyscope-cli.1 lacks $command"; exit 1; }
    done || failed=1
fi

# The unpacked programs: their version, and the sample log's table as the build's own
# tallyscope-cli prints it.
[[ $("$root/usr/bin/tallyscope-cli" --version) == "tallyscope-cli $version" ]] ||
  fail "tallyscope-cli --version"
[[ $(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/tallyscope" --version) == \
   "tallyscope $version" ]] || fail "tallyscope --version"
"$root/usr/bin/tallyscope-cli" dump "$sample" >"$work/dump.tsv" ||
  fail "tallyscope-cli dump: exit $?"
"$build/src/cli/tallyscope-cli" dump "$sample" | cmp -s - "$work/dump.tsv" ||
  fail "the unpacked tallyscope-cli prints another table than the build's"
rows=$(wc -l <"$work/dump.tsv")
(( rows > 1 )) || fail "the dump of the sample log has $rows rows"
head -1 "$work/dump.tsv" | grep -q '^Line	CALL	' || fail "the dump does not begin with Line, CALL"

[[ $failed -eq 0 ]] &&
  echo "package checked: $(dpkg-deb -f "$deb" Installed-Size) KiB installed, $rows rows dumped"
exit $failed
