# Sourced by the check scripts: runs a named stage and prints how long it took, whatever its result:
# the elapsed time and the processor time of everything it ran (which a busy machine hardly changes).
# With QTE_STAGE_LOG set, each stage also appends its line there, so .ci/run can list them at the end.

# Processor seconds (user and system) of the finished children of this shell, from its own record
# (a subshell running `times` would see none of them).
children_cpu_seconds() {
  awk -v tick="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); printf "%d", ($14 + $15) / tick }' "/proc/$$/stat"
}

stage() {
  local name=$1
  shift
  local start=$SECONDS status=0 cpu_start
  cpu_start=$(children_cpu_seconds)
  echo "== stage $name"
  "$@" || status=$?
  local line
  line=$(printf '%-28s %5d s  (processors %6d s)' "$name" $((SECONDS - start)) \
    $(($(children_cpu_seconds) - cpu_start)))
  if [ "$status" -ne 0 ]; then line="$line  failed: status $status"; fi
  echo "== stage $line"
  if [ -n "${QTE_STAGE_LOG:-}" ]; then echo "$line" >>"$QTE_STAGE_LOG"; fi
  return "$status"
}
