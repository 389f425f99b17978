#!/usr/bin/env bash
# Searches rule space on a Slurm cluster: an array of TASKS jobs, each judging its shard of the
# candidates (--shard I/TASKS) into DIR/shard-I.sqlite, then, once every one of them has ended
# well (afterok), a job that merges them into DIR/hunt.sqlite.
#
# Usage: scripts/hunt-slurm.sh TASKS DIR COUNT [HUNT OPTION...]
#   TASKS        how many jobs of the array (shards)
#   DIR          where the databases and the jobs' logs go: a folder every node sees
#   COUNT        how many candidates in all (tessivo2d --hunt COUNT)
#   HUNT OPTION  the search's other options (--symmetry, --around/--flips or --density,
#                --generations, --seed, --start), as tessivo2d --hunt takes them; not --db,
#                --shard or --threads, which this script gives
# Environment:
#   TESSIVO2D      the program, as the nodes see it (default: tessivo2d on the PATH). A build
#                  without the window (cmake -DTESSIVO_BUILD_GUI=OFF) needs no Qt on the nodes.
#   HUNT_CPUS      processors (and threads) for each job (default 1)
#   SBATCH_OPTIONS more options for both sbatch calls, as words (a partition, a time limit …)
# Prints the array's job id and the merge's, one a line. Submitted again with the same
# arguments, the jobs carry on where the last ones stopped (each shard skips what its database
# holds) and the merge is made anew.
# Example: scripts/hunt-slurm.sh 16 /shared/hunt 100000 --symmetry d4 --density 35
set -euo pipefail

if [ $# -lt 3 ]; then
  sed -n '2,/^set -euo/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//' >&2
  exit 2
fi
tasks=$1 dir=$2 count=$3
shift 3
case "$tasks" in '' | *[!0-9]* | 0) echo "TASKS must be a whole number from 1" >&2; exit 2 ;; esac
for option in "$@"; do
  case "$option" in
    --db | --shard | --threads) echo "$option is given by this script" >&2; exit 2 ;;
  esac
done
program=${TESSIVO2D:-$(command -v tessivo2d || true)}
[ -n "$program" ] || { echo "tessivo2d is not on the PATH: set TESSIVO2D" >&2; exit 2; }
program=$(realpath "$program")
cpus=${HUNT_CPUS:-1}
mkdir -p "$dir"
dir=$(realpath "$dir")
read -r -a extra <<<"${SBATCH_OPTIONS:-}"

# The search's words quoted for the shell that runs each job.
search=$(printf ' %q' --hunt "$count" "$@" --threads "$cpus")
quotedProgram=$(printf '%q' "$program")
quotedDir=$(printf '%q' "$dir")

array=$(sbatch --parsable "${extra[@]}" --job-name=tessivo-hunt --array="0-$((tasks - 1))" \
  --cpus-per-task="$cpus" --output="$dir/shard-%a.log" \
  --wrap "exec $quotedProgram$search --shard \$SLURM_ARRAY_TASK_ID/$tasks --db $quotedDir/shard-\$SLURM_ARRAY_TASK_ID.sqlite")
array=${array%%;*}

shards=""
for ((i = 0; i < tasks; i++)); do shards+=" $quotedDir/shard-$i.sqlite"; done
# A merge made before is merged too: the shards have grown since, never lost a row.
merge=$(sbatch --parsable "${extra[@]}" --job-name=tessivo-merge --dependency="afterok:$array" \
  --output="$dir/merge.log" --wrap "exec $quotedProgram --merge $quotedDir/hunt.sqlite$shards")
merge=${merge%%;*}

echo "$array"
echo "$merge"
