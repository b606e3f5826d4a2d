#!/usr/bin/env bash
# Lays out the browser program's folder from the built program: the page (index.html), its
# script and style, Qt's loader, the program's .js and .wasm, the icons, the web app manifest,
# the licences and the service worker. Every file the page loads but index.html and sw.js is
# named by its content's hash (page.<hash>.js), so that a page never gets another version's file
# under a name it knows; index.html and sw.js carry the release, a name for this folder's whole
# content, which the service worker keeps its copy under and the page compares with it. Beside
# each larger file, its gzip copy.
#
# Usage: web/lay-out.sh BUILT VERSION NOTICES DIST
#   BUILT    the folder with the built vantrel.js, vantrel.wasm and qtloader.js
#   VERSION  the version the page shows (tools/project-version.sh)
#   NOTICES  the third-party notices for the program (THIRD-PARTY.txt)
#   DIST     the folder to make; it is emptied first
set -euo pipefail
if [ $# -ne 4 ]; then
    echo "usage: $0 BUILT VERSION NOTICES DIST" >&2
    exit 2
fi
built=$1
version=$2
notices=$3
dist=$4
web=$(cd "$(dirname "$0")" && pwd)

rm -rf "$dist"
mkdir -p "$dist/icons"

# The page's own files say which version they belong to, so that two versions' files never have
# the same content, nor the same name.
stamp=$(printf '/* Vantrel %s */' "$version")
# The page's script and its service worker share one function, written into each where it says
# "// @UNGZIPPED_BODY@".
with_shared() { # FILE: FILE with the shared function in its place
    python3 - "$1" "$web/ungzipped-body.js" <<'EOF'
import sys
text, shared = (open(name, encoding="utf-8").read() for name in sys.argv[1:])
mark = "// @UNGZIPPED_BODY@"
assert mark in text, f"{sys.argv[1]}: no {mark}"
sys.stdout.write(text.replace(mark, shared.rstrip("\n")))
EOF
}
page_source=$(mktemp)
sw_source=$(mktemp)
trap 'rm -f "$page_source" "$sw_source"' EXIT
with_shared "$web/page.js" >"$page_source"
with_shared "$web/sw.js" >"$sw_source"
page_js=page.$( (echo "$stamp" && cat "$page_source") | sha256sum | cut -c1-12).js
page_css=page.$( (echo "$stamp" && cat "$web/page.css") | sha256sum | cut -c1-12).css
(echo "$stamp" && cat "$page_source") >"$dist/$page_js"
(echo "$stamp" && cat "$web/page.css") >"$dist/$page_css"
# Qt's loader and the program are named by their content and the version, which the program
# carries inside too.
loader=qtloader.$( (echo "$version" && cat "$built/qtloader.js") | sha256sum | cut -c1-12).js
cp "$built/qtloader.js" "$dist/$loader"
program=vantrel.$( (echo "$version" && cat "$built/vantrel.js" "$built/vantrel.wasm") |
    sha256sum | cut -c1-12)
cp "$built/vantrel.js" "$dist/$program.js"
cp "$built/vantrel.wasm" "$dist/$program.wasm"

cp "$web/manifest.webmanifest" "$dist/"
for size in 32 64 128 256; do
    cp "$web/../resources/icons/vantrel-$size.png" "$dist/icons/"
done
cp "$web/../LICENSE" "$dist/LICENSE.txt"
cp "$notices" "$dist/THIRD-PARTY.txt"

sed -e "s/@VERSION@/$version/" -e "s/@PAGE_JS@/$page_js/" -e "s/@PAGE_CSS@/$page_css/" \
    -e "s/@LOADER@/$loader/" -e "s/@PROGRAM@/$program/" \
    -e "s/@WASM_BYTES@/$(stat -c %s "$dist/$program.wasm")/" "$web/index.html" >"$dist/index.html"

# The release names everything: every file as laid out, the page before the release is written
# into it, and the service worker's code.
mapfile -t files < <(cd "$dist" && find . -type f ! -name index.html | sed 's|^\./||' | LC_ALL=C sort)
release=$version-$( (cd "$dist" && sha256sum "${files[@]}" index.html) | cat - "$sw_source" |
    sha256sum | cut -c1-12)
sed -i "s/@RELEASE@/$release/" "$dist/index.html"

# The service worker keeps the page ("./") and every other file; those named by their content
# need no asking whether they changed.
json_list() {
    python3 -c 'import json, sys; print(json.dumps(sys.stdin.read().split(), indent=4))'
}
named_json=$(printf '%s\n' "${files[@]}" | grep -E '\.[0-9a-f]{12}\.[a-z]+$' | json_list)
plain_json=$(printf '%s\n' ./ "${files[@]}" | grep -vE '\.[0-9a-f]{12}\.[a-z]+$' | json_list)
# A gzip copy beside each file larger than 1 KiB but the images (compressed already): what a
# server that compresses nothing sends instead, where the page and its service worker ask for it
# (page.js, sw.js), and what servers with precompressed files send as they are.
large() { # FILE
    [ "$(stat -c %s "$dist/$1")" -gt 1024 ] && [[ $1 != *.png ]]
}
gzipped=()
for file in "${files[@]}"; do
    if large "$file"; then
        gzipped+=("$file")
    fi
done
# The worker keeps the copies but of the page's own script and style and Qt's loader, which the
# page loads as they are (from the HTTP cache then).
gzip_json=$(printf '%s\n' "${gzipped[@]}" | grep -vx -e "$page_js" -e "$page_css" -e "$loader" |
    json_list)
python3 - "$release" "$named_json" "$plain_json" "$gzip_json" "$sw_source" "$dist/sw.js" <<'EOF'
import sys
release, named, plain, gzipped, template, output = sys.argv[1:]
text = open(template, encoding="utf-8").read()
for key, value in (("@RELEASE@", release), ("@NAMED_FILES@", named), ("@PLAIN_FILES@", plain),
                   ("@GZIP_FILES@", gzipped)):
    text = text.replace(key, value)
open(output, "w", encoding="utf-8").write(text)
EOF
for file in index.html sw.js "${gzipped[@]}"; do
    if [[ $file == *.wasm ]]; then
        # Zopfli: gzip's format, 4 % smaller than gzip -9 for the program, in seconds.
        zopfli --i5 -c "$dist/$file" >"$dist/$file.gz"
    elif large "$file"; then
        gzip -9 -n -k "$dist/$file"
    fi
done
echo "$release"
