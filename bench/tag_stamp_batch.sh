#!/usr/bin/env bash
# Whole-process figure for operators: kavro-tag stamp-batch writing 200
# stamped copies of an 8 MB executable, against copying the same file 200
# times with cp, measured in the same run (best of three rounds each, rounds
# interleaved). Usage: bench/tag_stamp_batch.sh [path/to/kavro-tag]
set -euo pipefail
cd "$(dirname "$0")/.."

tool=${1:-build/src/tools/kavro-tag/kavro-tag}
rows=${ROWS:-200}
[ -x "$tool" ] || { echo "tag_stamp_batch: build kavro-tag first ($tool not found)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# An 8 MB executable: the tool's own machine code, repeated.
while [ "$(stat -c %s "$work/in" 2>/dev/null || echo 0)" -lt 8388608 ]; do cat "$tool" >>"$work/in"; done
truncate -s 8388608 "$work/in"
chmod 755 "$work/in"
{
  echo "url,spid,shortcut,output"
  for i in $(seq 1 "$rows"); do echo "http://127.0.0.1:8000/login?c=$i,$i,Kavro $i,kavro-$i"; done
} >"$work/channels.csv"

now() { date +%s.%N; }
calc() { awk "BEGIN { print $1 }"; }
best_batch=999999
best_cp=999999
for round in 1 2 3; do
  rm -rf "$work/out" && mkdir "$work/out" && sync
  start=$(now)
  "$tool" stamp-batch --channels "$work/channels.csv" --out-dir "$work/out" "$work/in"
  batch=$(calc "$(now) - $start")

  rm -rf "$work/out" && mkdir "$work/out" && sync
  start=$(now)
  for i in $(seq 1 "$rows"); do cp "$work/in" "$work/out/kavro-$i"; done
  copy=$(calc "$(now) - $start")

  best_batch=$(calc "($batch < $best_batch) ? $batch : $best_batch")
  best_cp=$(calc "($copy < $best_cp) ? $copy : $best_cp")
  echo "round $round: stamp-batch ${batch}s, cp ${copy}s"
done
printf 'stamp-batch of %d channels: %.3fs; cp of the same files: %.3fs; ratio %.2f (limit 1.5)\n' \
  "$rows" "$best_batch" "$best_cp" "$(calc "$best_batch / $best_cp")"
