#!/usr/bin/env bash
# Prints the Debian archive this machine's apt installs from, as "URI COMPONENT...", so that a
# script making a chroot fetches from where the host's packages came (a local mirror or a proxy
# in many offices) and no archive address is written into the project.
#
# The archive is the first entry, in apt's own order (sources.list, then sources.list.d/ by
# name; one-line ".list" and deb822 ".sources" files alike), that is of type "deb", enabled,
# for a Debian release named by its codename or by stable, testing, unstable, oldstable (no
# -security, -updates or -backports suite), and has the "main" component. A suite alias such as
# "stable" also serves third-party archives, so there the address must name Debian.
# VANTREL_DEBIAN_MIRROR, when set, wins, with the component "main".
#
# Usage: tools/debian-archive.sh [--root DIR]   (DIR: read DIR/etc/apt instead of /etc/apt)
# Exits 1 with a message when no Debian archive is configured.
set -euo pipefail

root=
if [ "${1:-}" = --root ]; then
    root=${2:?usage: $0 [--root DIR]}
elif [ $# -gt 0 ]; then
    echo "usage: $0 [--root DIR]" >&2
    exit 2
fi

if [ -n "${VANTREL_DEBIAN_MIRROR:-}" ]; then
    echo "$VANTREL_DEBIAN_MIRROR main"
    exit 0
fi

apt_dir=$root/etc/apt
files=()
[ -f "$apt_dir/sources.list" ] && files+=("$apt_dir/sources.list")
for file in "$apt_dir"/sources.list.d/*; do
    case $file in
    *.list | *.sources) [ -f "$file" ] && files+=("$file") ;;
    esac
done

# Each file becomes lines "TYPES<TAB>URI<TAB>SUITE<TAB>COMPONENTS" (types and components
# space-separated), one per URI and suite, in the file's order.
entries_of() {
    case $1 in
    *.list)
        # deb [option=value ...] uri suite component...
        awk '{ sub(/#.*/, "") }
            NF >= 3 {
                type = $1; i = 2
                if ($i ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ }
                uri = $i; suite = $(i + 1); components = ""
                for (j = i + 2; j <= NF; j++) components = components (components ? " " : "") $j
                print type "\t" uri "\t" suite "\t" components
            }' "$1"
        ;;
    *.sources)
        # Paragraphs of "Field: value", continued on lines that start with white space.
        awk 'function flush(   n, m, uris, suites, a, b) {
                if (types != "" && tolower(enabled) != "no") {
                    n = split(uri_list, uris, " "); m = split(suite_list, suites, " ")
                    for (a = 1; a <= n; a++) for (b = 1; b <= m; b++)
                        print types "\t" uris[a] "\t" suites[b] "\t" components
                }
                types = uri_list = suite_list = components = enabled = ""; field = ""
            }
            /^[ \t]*#/ { next }
            /^[ \t]*$/ { flush(); next }
            /^[ \t]/ { value = $0; sub(/^[ \t]+/, "", value); append(value); next }
            {
                field = tolower(substr($0, 1, index($0, ":") - 1))
                value = substr($0, index($0, ":") + 1); sub(/^[ \t]+/, "", value)
                append(value)
            }
            function append(value) {
                sub(/[ \t]+$/, "", value)
                if (field == "types") types = types " " value
                else if (field == "uris") uri_list = uri_list " " value
                else if (field == "suites") suite_list = suite_list " " value
                else if (field == "components") components = components (components ? " " : "") value
                else if (field == "enabled") enabled = value
            }
            END { flush() }' "$1"
        ;;
    esac
}

release_suite='^(buzz|rex|bo|hamm|slink|potato|woody|sarge|etch|lenny|squeeze|wheezy|jessie|stretch|buster|bullseye|bookworm|trixie|forky|duke|sid)$'
alias_suite='^(stable|testing|unstable|oldstable|oldoldstable)$'
for file in ${files[@]+"${files[@]}"}; do
    while IFS=$'\t' read -r types uri suite components; do
        [[ " $types " == *" deb "* ]] || continue
        [[ " $components " == *" main "* ]] || continue
        [[ $uri == cdrom:* ]] && continue
        if [[ $suite =~ $release_suite ]] || { [[ $suite =~ $alias_suite ]] && [[ $uri == *debian* ]]; }; then
            echo "${uri%/} $components"
            exit 0
        fi
    done < <(entries_of "$file")
done

echo "no Debian archive is configured in ${apt_dir}/sources.list or ${apt_dir}/sources.list.d/;" >&2
echo "add one, or name one in VANTREL_DEBIAN_MIRROR" >&2
exit 1
