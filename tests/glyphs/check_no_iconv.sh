#!/bin/sh
# The programs take the text cells' widths from the glyph table built into them: none of them asks
# iconv at run time (the page's C library has no code page 932), only the build's glyph tool does.
#
#   check_no_iconv.sh PROGRAM...
set -eu
status=0
for program in "$@"; do
  if nm -D --undefined-only "$program" | grep -q 'iconv'; then
    echo "FAIL: $program calls iconv: $(nm -D --undefined-only "$program" | grep iconv | tr -s ' ' | tr '\n' ' ')"
    status=1
  fi
done
[ $status -eq 0 ] && echo "no program calls iconv"
exit $status
