#!/bin/sh
# Ends a plain Java host the way Android's System.exit does while its render thread draws frames,
# RUNS times, four processes at a time. Passes when every run exits with 0 and without a report
# from a sanitizer or the VM.
# Usage: exit_while_drawing.sh JAVA CLASSES LIBRARY HOST_NATIVES ASSETS RUNS [PRELOAD]
set -u
java=$1 classes=$2 library=$3 natives=$4 assets=$5 runs=$6 preload=${7:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {
  mkdir "$work/$1"
  LD_PRELOAD="$preload" "$java" -Xcheck:jni -XX:ErrorFile="$work/$1/vm-crash.log" -cp "$classes" \
    org.tidora.host.PlainHost exit-while-drawing "$library" "$natives" "$work/$1" "$assets" "$1" \
    >"$work/$1/output.log" 2>&1
  echo $? >"$work/$1/exit-code"
}

i=0
while [ "$i" -lt "$runs" ]; do
  for _ in 1 2 3 4; do
    [ "$i" -lt "$runs" ] || break
    run "$i" &
    i=$((i + 1))
  done
  wait
done

failed=0
i=0
while [ "$i" -lt "$runs" ]; do
  code=$(cat "$work/$i/exit-code")
  if [ "$code" != 0 ] || [ -e "$work/$i/vm-crash.log" ] ||
    grep -Eq 'Sanitizer|runtime error:|WARNING in native method|FATAL ERROR' "$work/$i/output.log"; then
    echo "run $i: exit code $code"
    grep -v '^\[tidora\]' "$work/$i/output.log"
    [ -e "$work/$i/vm-crash.log" ] && head -40 "$work/$i/vm-crash.log"
    failed=1
  fi
  i=$((i + 1))
done
[ "$failed" = 0 ] && echo "$runs runs ended cleanly"
exit "$failed"
