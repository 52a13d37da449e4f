#!/usr/bin/env bash
# The files that the programs write match their schemas, and a file that breaks one does not:
# check.sh HEADLESS SOURCE_DIR
set -euo pipefail
headless=$1
schemas=$2/schemas
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

/usr/bin/python3 -c 'import jsonschema' 2>/dev/null || { echo "SKIPPED: python3-jsonschema is not installed"; exit 77; }
check() { /usr/bin/python3 "$(dirname "$0")/validate.py" "$schemas" "$@"; }

"$headless" --seed 1 --generations 2 --set iNumTicks=50 --checkpoint "$work/run.json" --save-best "$work/best.json" > /dev/null
"$headless" --seed 1 --generations 2 --set iNumTicks=50 --same-fields --checkpoint "$work/same.json" > /dev/null
"$headless" --seeds 1 --generations 1 --set iNumTicks=50 --same-fields --out "$work/same" > /dev/null
grep -q '"same_fields": true' "$work/same.json"
batch=(--seeds 1-2 --grid dMutationRate=0.1,0.2 --generations 2 --set iNumTicks=50 --out "$work/batch")
"$headless" "${batch[@]}" > /dev/null
# Extended, so that the manifest holds the earlier command line too.
"$headless" "${batch[@]/1-2/1-3}" > /dev/null

check checkpoint.schema.json "$work/run.json" "$work/same.json" "$work"/batch/checkpoints/*.json
check network.schema.json "$work/best.json"
check manifest.schema.json "$work/batch/manifest.json" "$work/same/manifest.json"
grep -q earlier_command_lines "$work/batch/manifest.json"

# Each schema refuses a file that breaks it.
sed 's/"ticks": [0-9]*/"ticks": -1/' "$work/run.json" > "$work/bad-run.json"
sed 's/"format": "minebots-network"/"format": "minebots-checkpoint"/' "$work/best.json" > "$work/bad-best.json"
sed 's/"file": "runs\//"file": "..\//' "$work/batch/manifest.json" > "$work/bad-manifest.json"
grep -v '"mine_moves"' "$work/same.json" > "$work/bad-same.json"
for bad in checkpoint:bad-run checkpoint:bad-same network:bad-best manifest:bad-manifest; do
  if check "${bad%%:*}.schema.json" "$work/${bad#*:}.json" > /dev/null; then
    echo "${bad#*:}.json passed the ${bad%%:*} schema"
    exit 1
  fi
done
echo "Checkpoints, networks and manifests match their schemas."
