#!/usr/bin/env bash
# Lists the unmangled global symbols the given archives define that the C, math or C++ runtime
# also exports; fails when there is any.
set -euo pipefail
ours=$(nm -g --defined-only "$@" 2>/dev/null | awk 'NF == 3 && $3 !~ /^_Z/ {print $3}' | sort -u)
libc=$(for lib in libc.so.6 libm.so.6 libstdc++.so.6; do
         path=$(ldconfig -p | awk -v l="$lib" '$1 == l && /x86-64|64bit|lib64|x86_64/ {print $NF; exit}')
         [ -n "$path" ] || path=$(ldconfig -p | awk -v l="$lib" '$1 == l {print $NF; exit}')
         nm -D --defined-only "$path" | awk '{print $3}' | sed 's/@.*//'
       done | sort -u)
clash=$(comm -12 <(echo "$ours") <(echo "$libc"))
if [ -n "$clash" ]; then
  echo "globals that shadow C library symbols: $clash"
  exit 1
fi
echo "no global shadows a C library symbol ($(echo "$ours" | wc -l) globals checked)"
