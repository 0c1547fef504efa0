#!/usr/bin/env bash
# play_front.sh BUILD -- the browser build as the public stack's nginx front and the embedded server serve it under
# /play/: a small stand-in build named by scripts/web-hash-names, then fetched as a browser would (gzip taken):
# compressed bodies, the types, the caching and the page's policy; then a second build with one file changed.
# Also the front's answers readable by pages of other origins.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../server/public/stack.sh"
work=$(mktemp -d)
trap 'stop_public_stack; cat "$work/nginx-error.log" >&2; rm -rf "$work"' EXIT
fail() { echo "play_front.sh: $*" >&2; exit 1; }

web=$work/web
mkdir "$web"
chmod a+rx "$work"  # nginx's workers run as another user when it is started as root
for i in $(seq 200); do echo "console.log('line $i of the module');"; done >"$web/quillbox.js"
head -c 20000 /dev/zero >"$web/quillbox.wasm"
seq 5000 >"$web/quillbox.data"
for i in $(seq 50); do echo "console.log('the sounds, $i');"; done >"$web/quillbox-sounds.js"  # fetched later
echo "not for clients" >"$web/CMakeCache.txt"
"$here/../../scripts/web-hash-names" "$web"

front_port=$(perl -MIO::Socket::INET -e 'print IO::Socket::INET->new(Listen => 1, LocalAddr => "127.0.0.1:0")->sockport')
front_play=$web start_public_stack "$build" "$work" 127.0.0.1 "$front_port" "$work/scores.sqlite3" 1 --play "$web"
embedded_base=http://127.0.0.1:$port/

# The names the page gives: its scripts and what quillbox.js fetches.
named_files() {
  sed -n 's/.*src="\([^"]*\)".*/\1/p' "$1"
  sed -n 's/.*name="quillbox-content-names" content="\([^"]*\)".*/\1/p' "$1" | tr ' ' '\n' | cut -d= -f2
}

# fetch URL [CURL ARGS]: the answer's head into $work/head (names in lower case), its raw body into $work/body.
fetch() {
  curl -s -H 'Accept-Encoding: gzip' -D "$work/head" -o "$work/body" "$@"
  tr -d '\r' <"$work/head" | sed 's/^\([^:]*\):/\L\1:/' >"$work/head.lower" && mv "$work/head.lower" "$work/head"
}
header() { sed -n "s/^$1: //p" "$work/head" | head -n 1; }
expect_header() {
  local got
  got=$(header "$1")
  [ "$got" = "$2" ] || fail "$3: $1 is '$got', not '$2'"
}

check_play() {
  local base=$1 what=$2 name type
  fetch "${base}play/"
  grep -q "^HTTP/1.1 200" "$work/head" || fail "$what: /play/ answered $(head -n 1 "$work/head")"
  expect_header content-encoding gzip "$what /play/"
  cmp -s <(gunzip -c "$work/body") "$web/index.html" || fail "$what: /play/ is not the page"
  expect_header cache-control no-cache "$what /play/"
  [ -n "$(header etag)" ] || fail "$what: /play/ has no ETag"
  header content-security-policy | grep -q "script-src 'self' 'wasm-unsafe-eval'" || fail "$what: /play/ has no page policy"
  expect_header x-content-type-options nosniff "$what /play/"
  local tag
  tag=$(header etag)
  fetch "${base}play/" -H "If-None-Match: $tag"
  grep -q "^HTTP/1.1 304" "$work/head" || fail "$what: the page with its own ETag answered $(head -n 1 "$work/head")"

  for name in $(named_files "$web/index.html"); do
    [ -f "$web/$name" ] || fail "the page names $name, which the build does not hold"
    case $name in
      *.js) type=text/javascript ;;
      *.wasm) type=application/wasm ;;
      *) type=application/octet-stream ;;
    esac
    fetch "${base}play/$name"
    grep -q "^HTTP/1.1 200" "$work/head" || fail "$what: $name answered $(head -n 1 "$work/head")"
    expect_header content-encoding gzip "$what $name"
    expect_header content-type "$type" "$what $name"
    expect_header cache-control "public, max-age=31536000, immutable" "$what $name"
    cmp -s <(gunzip -c "$work/body") "$web/$name" || fail "$what: $name is not that file"
    [ "$(stat -c %s "$work/body")" -lt "$(stat -c %s "$web/$name")" ] || fail "$what: $name came uncompressed"
  done
  echo "ok   $what: the page and the $(named_files "$web/index.html" | wc -l) files it names, compressed and cached"
}

check_play "$front_base" front
check_play "$embedded_base" embedded
for path in play/quillbox.wasm play/CMakeCache.txt play/index.html.gz; do
  fetch "${front_base}$path"
  grep -q "^HTTP/1.1 404" "$work/head" || fail "front: /$path answered $(head -n 1 "$work/head")"
done
echo "ok   front: no file but the page and the content-named ones"
# A page of another origin (one whose ?server= names this front) may read its answers: one such header each.
for path in motd/motd.txt getallum; do
  fetch "${front_base}$path"
  [ "$(grep -c '^access-control-allow-origin: \*$' "$work/head")" = 1 ] ||
    fail "front: /$path has not one Access-Control-Allow-Origin: *"
done

# A second build with only the data changed: only the data's name changes, and the front serves the new page.
named_files "$web/index.html" | sort >"$work/first"
echo "one more line" >>"$web/quillbox.data"
"$here/../../scripts/web-hash-names" "$web"
named_files "$web/index.html" | sort >"$work/second"
changed=$(comm -3 "$work/first" "$work/second" | tr -d '\t' | sed 's/\.[0-9a-f]\{16\}\././' | sort -u)
[ "$changed" = quillbox.data ] || fail "the second build changed the names of: $changed"
check_play "$front_base" "front, second build"
