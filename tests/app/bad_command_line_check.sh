#!/usr/bin/env bash
# From outside: every rejected command line and input script is one line on standard error and exit code 2,
# promptly, whatever it names (a number out of range, an endless device, a pipe nobody writes to).
set -uo pipefail
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
mkfifo "$dir/pipe"
printf '1 axis Nope 1\n' > "$dir/axis.txt"
printf '\x7fELF\x02\x01\x1b[2J\n' > "$dir/binary.txt"
failed=0
# expected exit code | expected standard error (the whole of it) | arguments
while IFS='|' read -r code expected args; do
  [ -z "$code" ] && continue
  expected="${expected//DIR/$dir}"
  args="${args//DIR/$dir}"
  # shellcheck disable=SC2086
  got="$(timeout 20 "$bin" $args --data-dir "$dir/data" 2>&1 >/dev/null)"
  rc=$?
  if [ "$rc" != "$code" ] || [ "$got" != "$expected" ]; then
    echo "nightward $args: exit $rc, stderr:" >&2
    echo "$got" >&2
    echo "expected exit $code, stderr:" >&2
    echo "$expected" >&2
    failed=1
  fi
done <<'CASES'
2|nightward: --seconds: "nan" is not a number of seconds from 0 to 1000000 (see --help)|--headless --seconds nan
2|nightward: --seconds: "1.79e308" is not a number of seconds from 0 to 1000000 (see --help)|--headless --seconds 1.79e308
2|nightward: --seconds: "-1" is not a number of seconds from 0 to 1000000 (see --help)|--headless --seconds -1
2|nightward: --frames: "9223372036854775808" is not a number of frames from 0 to 60000000 (see --help)|--headless --frames 9223372036854775808
2|nightward: --frames: "1.5" is not a number of frames from 0 to 60000000 (see --help)|--headless --frames 1.5
2|nightward: The following argument was not expected: --bogus (see --help)|--headless --bogus
2|nightward: --input: File does not exist: DIR/none.txt (see --help)|--headless --input DIR/none.txt
2|nightward: /dev/zero: is not a regular file|--headless --input /dev/zero
2|nightward: DIR/pipe: is not a regular file|--headless --input DIR/pipe
2|nightward: DIR/axis.txt:1: "Nope" is not an axis (Horizontal or Vertical)|--headless --input DIR/axis.txt
2|nightward: DIR/binary.txt:1: "\x7fELF\x02\x01\x1b[2J" holds control characters or bytes that are not UTF-8|--headless --input DIR/binary.txt
0||--version
CASES
[ "$failed" = 0 ] && echo ok
exit "$failed"
