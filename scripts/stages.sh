# Sourced by the check scripts: runs a named stage and prints how long it took, whatever its result.
# With QTE_STAGE_LOG set, each stage also appends its line there, so .ci/run can list them at the end.
stage() {
  local name=$1
  shift
  local start=$SECONDS status=0
  echo "== stage $name"
  "$@" || status=$?
  local line
  line=$(printf '%-28s %5d s' "$name" $((SECONDS - start)))
  if [ "$status" -ne 0 ]; then line="$line  (failed: status $status)"; fi
  echo "== stage $line"
  if [ -n "${QTE_STAGE_LOG:-}" ]; then echo "$line" >>"$QTE_STAGE_LOG"; fi
  return "$status"
}
