#!/bin/sh
# level_run.sh YARDWORKS ID [KEY=VALUE ...]: stores the keys in a fresh data
# folder, lets the autopilot play level ID there and passes when it completes
# with the level's own key raised by exactly one.
bin=$1 id=$2
shift 2
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
for kv in "$@"; do
  "$bin" --data-dir "$dir" prefs set "${kv%%=*}" "${kv#*=}" >/dev/null || exit 1
done
line=$("$bin" --headless --level "$id" --autopilot --data-dir "$dir")
status=$?
echo "$line"
[ $status -eq 0 ] || exit $status
keys=${line##*key=*:}
before=${keys%%->*} after=${keys##*->}
if [ "$after" -ne $((before + 1)) ]; then
  echo "level $id: the key went from $before to $after, not up by one" >&2
  exit 1
fi
