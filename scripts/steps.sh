# Steps of a long script, timed; sourced by scripts/test.sh.
#   step NAME COMMAND...             runs a step
#   step_beside ID NAME COMMAND...   starts a step beside the ones that follow,
#                                    its output in build/logs/ID.log
#   step_join ID                     waits for it, shows its output, fails if it failed
# When the script exits, also after a failure, it waits for the steps still
# running beside it and prints each step's time.

step_log_dir=build/logs
step_names=()
step_seconds=()
step_current=""
step_started=0
declare -A step_pids=() step_titles=()

step() {
  local name=$1
  shift
  echo "== $name"
  step_current=$name
  step_started=$SECONDS
  "$@"
  step_names+=("$name")
  step_seconds+=("$((SECONDS - step_started))")
  step_current=""
}

step_beside() {
  local name=$1
  step_titles[$name]=$2
  shift 2
  mkdir -p "$step_log_dir"
  echo "== ${step_titles[$name]}: started beside the next steps"
  (
    set +e
    started=$(date +%s)
    "$@" >"$step_log_dir/$name.log" 2>&1
    status=$?
    echo "$status $(($(date +%s) - started))" >"$step_log_dir/$name.status"
    exit "$status"
  ) &
  step_pids[$name]=$!
}

step_join() {
  local name=$1 status=0 seconds title=${step_titles[$1]}
  wait "${step_pids[$name]}" || status=$?
  unset "step_pids[$name]"
  read -r _ seconds <"$step_log_dir/$name.status"
  echo "== $title (ran beside the steps before; ${seconds} s)"
  cat "$step_log_dir/$name.log"
  if [ "$status" -eq 0 ]; then
    step_names+=("$title (beside)")
  else
    step_names+=("$title (beside, FAILED)")
  fi
  step_seconds+=("$seconds")
  return "$status"
}

step_report() {
  local status=$? name
  if [ -n "$step_current" ]; then
    step_names+=("$step_current (FAILED)")
    step_seconds+=("$((SECONDS - step_started))")
  fi
  # A step still running beside a failed one is waited for, so that its time
  # and output are not lost.
  for name in "${!step_pids[@]}"; do
    step_join "$name" || true
  done
  echo
  printf '%-64s %8s\n' "step" "seconds"
  local i
  for i in "${!step_names[@]}"; do
    printf '%-64s %8s\n' "${step_names[$i]}" "${step_seconds[$i]}"
  done
  printf '%-64s %8s\n' "total (wall)" "$SECONDS"
  exit "$status"
}
trap step_report EXIT
