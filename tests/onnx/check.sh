#!/usr/bin/env bash
# The ONNX models that both programs' champions export are valid and compute the network:
# check.sh VENV HEADLESS NETWORK_OUTPUTS PYTHON_MODULE_DIR. VENV holds onnx and onnxruntime, which the
# test command installs from the index, pinned by constraints.txt.
set -euo pipefail
[[ -x $1/bin/python ]] || { echo "SKIPPED: no $1 with onnx and onnxruntime (scripts/test makes it)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$1/bin/python" "$(dirname "$0")/check_models.py" "$2" "$3" "$4" "$work"
