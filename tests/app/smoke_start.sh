# The start that the real-window smoke tests share; sourced by them, after they set `program`,
# `log` and `work`.

# smoke_on_own_display "TOOLS" ARGUMENTS...: unless this already runs there, exits 77 (skipped)
# when xvfb-run, xdotool or one of TOOLS is missing, empties `work`, and runs the calling
# script again with ARGUMENTS on an X server of its own.
smoke_on_own_display() {
  [[ "${SMOKE_INNER:-}" == 1 ]] && return 0
  local tools=$1 tool
  shift
  for tool in xvfb-run xdotool $tools; do
    if ! command -v "$tool" >/dev/null; then
      echo "skipped: $tool is not installed (scripts/install-deps.sh installs it)"
      exit 77
    fi
  done
  rm -rf "$work" && mkdir -p "$work"
  # -a looks for a free display from -n on: from a number of its own, so that the runs that
  # others start at the same moment on a shared machine do not race for the same one.
  SMOKE_INNER=1 exec xvfb-run -a -n $((100 + RANDOM % 9000)) -s "-screen 0 1280x1024x24" "$0" "$@"
}

# smoke_start_program: starts `program` on `log` with settings and data of this run only
# (under `work`), and sets `pid` and `window` once its main window shows. The log on the
# command line is loaded before the window shows (the progress dialog shows alone meanwhile);
# then the window's title is "Tallyscope - <path>".
smoke_start_program() {
  export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
  unset QT_QPA_PLATFORM
  "$program" "$log" 2>"$work/stderr.txt" &
  pid=$!
  trap 'kill "$pid" 2>/dev/null || true' EXIT
  window=
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name '^Tallyscope - .+$' 2>/dev/null | head -1 || true)
    [[ -n "$window" ]] && break
    kill -0 "$pid" 2>/dev/null || { echo "the program ended before its window showed"; cat "$work/stderr.txt"; exit 1; }
    sleep 0.1
  done
  [[ -n "$window" ]] || { echo "no window titled Tallyscope - <path> appeared"; exit 1; }
}
