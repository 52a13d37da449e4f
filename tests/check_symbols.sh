#!/bin/sh
# Checks what the built code links to: check_symbols.sh CORE_LIBRARY PROGRAM...
set -eu
status=0

# The C library picks its transcendental routines by CPU, and their last bits differ:
# nothing of ours may call them, nor SLEEF, which has no WebAssembly build.
for file in "$@"; do
  calls=$(nm --undefined-only "$file" | grep -E ' U (exp|exp2|expm1|log|log2|log10|log1p|pow|sin|cos|sincos|tan|asin|acos|atan|atan2|sinh|cosh|tanh)[fl]?(@|$)' || true)
  if [ -n "$calls" ]; then
    echo "$file calls the C library's transcendental functions:"
    echo "$calls"
    status=1
  fi
  # Our own functions replaced SLEEF's: only the benchmarks compare with it.
  sleef=$(nm "$file" | grep -E ' Sleef_' || true)
  if [ -n "$sleef" ]; then
    echo "$file uses SLEEF:"
    echo "$sleef"
    status=1
  fi
done

# A kernel's code runs only on CPUs that have its target. A weak symbol in a kernel's object
# could stand in for the baseline copy of the same inline function everywhere.
weak=$(nm -A "$1" | grep -E '(sse2|sse4|avx|avx2|avx512)_kernel\.cpp\.o:' | grep -E ' [WVu] ' || true)
if [ -n "$weak" ]; then
  echo "A kernel defines weak symbols:"
  echo "$weak"
  status=1
fi

[ $status -eq 0 ] && echo "No C library transcendental calls, no SLEEF; no weak symbols in the kernels."
exit $status
