#!/usr/bin/env bash
# A batch's run list made by a batch system, then summarized: the summary must equal, byte for
# byte, the same batch made in one process.
#   batch_through.sh parallel|slurm MINEBOTS-HEADLESS
# Exits 77 (skipped, with a line that says why) where the batch system cannot run.
set -euo pipefail
way=$1
headless=$2
skip() {
  echo "SKIPPED: $*"
  exit 77
}

case $way in
parallel) tools=(parallel) ;;
slurm)
  [ "$(id -u)" -eq 0 ] || skip "a one-node Slurm cluster needs root (for munged, slurmctld and slurmd)"
  tools=(munged slurmctld slurmd sbatch sinfo)
  ;;
*)
  echo "unknown way: $way"
  exit 2
  ;;
esac
for tool in "${tools[@]}"; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/test installs it)"
done

work=$(mktemp -d)
daemons=()
stop_daemons() {
  for pid in "${daemons[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${daemons[@]}"; do
    # Each daemon gets ten seconds to go, then is killed.
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap stop_daemons EXIT
trap "exit 1" INT TERM

# Small runs: the point is the path of the files, not the evolution.
batch=(--seeds 1-3 --grid dMutationRate=0.05,0.2 --generations 3 --set iNumTicks=100 --set iNumSweepers=8)
"$headless" "${batch[@]}" --jobs 2 --out "$work/in-process"
"$headless" "${batch[@]}" --out "$work/listed" --list-runs > "$work/runs.txt"
runs=$(wc -l < "$work/runs.txt")

# A port that nothing listens on: one that refuses a connection.
free_port() {
  local port
  while :; do
    port=$((20000 + RANDOM % 40000))
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || break
  done
  echo "$port"
}

wait_for() {
  local what=$1
  shift
  for _ in $(seq 300); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "timed out waiting for $what"
  return 1
}

case $way in
parallel)
  timeout 120 parallel --will-cite --jobs 4 --halt now,fail=1 < "$work/runs.txt"
  ;;
slurm)
  cluster=$work/cluster
  mkdir -p "$cluster/state" "$cluster/spool"
  chmod 711 "$cluster"
  dd if=/dev/urandom of="$cluster/munge.key" bs=1024 count=1 status=none
  chmod 400 "$cluster/munge.key"
  munged --foreground --force --socket="$cluster/munge.socket" --key-file="$cluster/munge.key" \
    --pid-file="$cluster/munged.pid" --log-file="$cluster/munged.log" --seed-file="$cluster/munged.seed" \
    > "$cluster/munged.out" 2>&1 &
  daemons+=($!)
  wait_for munged test -S "$cluster/munge.socket"

  node=$(hostname -s)
  controller_port=$(free_port)
  node_port=$(free_port)
  while [ "$node_port" = "$controller_port" ]; do node_port=$(free_port); done
  cat > "$cluster/slurm.conf" <<CONF
ClusterName=minebots-test
SlurmctldHost=$node
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$cluster/munge.socket
CredType=cred/munge
SlurmctldPort=$controller_port
SlurmdPort=$node_port
StateSaveLocation=$cluster/state
SlurmdSpoolDir=$cluster/spool
SlurmctldPidFile=$cluster/slurmctld.pid
SlurmdPidFile=$cluster/slurmd.pid
SlurmctldLogFile=$cluster/slurmctld.log
SlurmdLogFile=$cluster/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
MpiDefault=none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
ReturnToService=2
NodeName=$node CPUs=$(nproc) State=UNKNOWN
PartitionName=test Nodes=$node Default=YES MaxTime=INFINITE State=UP
CONF
  export SLURM_CONF=$cluster/slurm.conf
  slurmctld -D -f "$SLURM_CONF" > "$cluster/slurmctld.out" 2>&1 &
  daemons+=($!)
  slurmd -D -f "$SLURM_CONF" > "$cluster/slurmd.out" 2>&1 &
  daemons+=($!)
  node_idle() { [ "$(sinfo -h -n "$node" -o %t)" = idle ]; }
  wait_for "the node to be idle" node_idle || { tail -20 "$cluster"/*.log; exit 1; }

  # The job array of docs/experiments.md: task i runs line i of the list.
  cat > "$work/runs.sbatch" <<'SCRIPT'
#!/bin/sh
#SBATCH --cpus-per-task=1
exec sh -c "$(sed -n "${SLURM_ARRAY_TASK_ID}p" "$RUN_LIST")"
SCRIPT
  RUN_LIST=$work/runs.txt timeout 120 sbatch --wait --array=1-"$runs" --output="$cluster/task-%a.out" "$work/runs.sbatch" ||
    { tail -20 "$cluster"/*.log "$cluster"/task-*.out; exit 1; }
  ;;
esac

"$headless" summarize "$work/listed"
for file in summary.csv summary.png ranking.csv; do
  cmp "$work/in-process/$file" "$work/listed/$file"
done
echo "$runs runs through $way summarize as in one process"
