# Sourced by test.sh: starts a throwaway PostgreSQL 15 cluster and Xvfb displays for the
# tests, exports their settings, and stops them again in vn_test_env_stop.
# The cluster belongs to user postgres when we run as root (initdb refuses root).

vn_pg_bindir() {
  local d
  d="$(pg_config --bindir 2>/dev/null || true)"
  if [ -n "$d" ] && [ -x "$d/initdb" ]; then echo "$d"; return; fi
  for d in /usr/lib/postgresql/15/bin /usr/lib/postgresql/*/bin; do
    [ -x "$d/initdb" ] && { echo "$d"; return; }
  done
  echo "PostgreSQL server programs not found" >&2
  return 1
}

vn_port_free() {
  ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && [ ! -e "/tmp/.s.PGSQL.$1" ]
}

vn_test_env_start() {
  local bindir port run_as=() pw
  bindir="$(vn_pg_bindir)"
  VN_TEST_ROOT="$(mktemp -d /tmp/vn-test-env.XXXXXX)"
  chmod 755 "$VN_TEST_ROOT"
  if [ "$(id -u)" -eq 0 ]; then
    run_as=(runuser -u postgres --)
  fi
  pw="vn-$(od -An -N8 -tx1 /dev/urandom | tr -d ' \n')"
  printf '%s\n' "$pw" > "$VN_TEST_ROOT/pw"
  mkdir -p "$VN_TEST_ROOT/pg"
  if [ ${#run_as[@]} -gt 0 ]; then chown -R postgres "$VN_TEST_ROOT/pg" "$VN_TEST_ROOT/pw"; fi
  chmod 600 "$VN_TEST_ROOT/pw"
  "${run_as[@]}" "$bindir/initdb" -D "$VN_TEST_ROOT/pg/data" -U vn_test --pwfile="$VN_TEST_ROOT/pw" \
      --auth=scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$VN_TEST_ROOT/initdb.log" 2>&1 \
    || { cat "$VN_TEST_ROOT/initdb.log" >&2; return 1; }
  for _ in $(seq 1 50); do
    port=$(( 20000 + RANDOM % 30000 ))
    vn_port_free "$port" && break
  done
  "${run_as[@]}" "$bindir/pg_ctl" -D "$VN_TEST_ROOT/pg/data" -l "$VN_TEST_ROOT/pg/server.log" -w -t 60 \
      -o "-p $port -k /tmp -c listen_addresses=127.0.0.1 -c timezone=$TZ -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=300" \
      start >/dev/null || { cat "$VN_TEST_ROOT/pg/server.log" >&2; return 1; }
  VN_PG_BINDIR="$bindir"
  VN_PG_RUNAS=("${run_as[@]}")
  export VN_TEST_PGHOST=/tmp VN_TEST_PGPORT="$port" VN_TEST_PGUSER=vn_test VN_TEST_PGPASSWORD="$pw"
  # Tests that reach the settings store without a folder of their own stay out of the
  # real user folder.
  mkdir -p "$VN_TEST_ROOT/home"
  export VN_USER_DIR="$VN_TEST_ROOT/home"
  # What the toolkit and the libraries keep of their own (documents, web storage, caches,
  # recently used files) follows the home and XDG folders: those are the run's too.
  mkdir -p "$VN_TEST_ROOT/account"
  export HOME="$VN_TEST_ROOT/account"
  export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache" \
      XDG_STATE_HOME="$HOME/.local/state"

  # Displays for the GUI tests: one per test that runs at a time (VN_TEST_DISPLAYS, by
  # default the number of processors), handed out by ctest from the resource file
  # VN_TEST_DISPLAY_SPEC (`ctest --resource-spec-file "$VN_TEST_DISPLAY_SPEC"`), so that
  # tests running side by side never see each other's windows. DISPLAY names the first,
  # for whatever runs without the hand-out.
  local n count ids=() wanted
  wanted="${VN_TEST_DISPLAYS:-$(nproc)}"
  VN_XVFB_PIDS=()
  n=89
  while [ "${#ids[@]}" -lt "$wanted" ] && [ "$n" -lt 400 ]; do
    n=$(( n + 1 ))
    { [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; } && continue
    Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >"$VN_TEST_ROOT/xvfb-$n.log" 2>&1 &
    VN_XVFB_PIDS+=($!)
    ids+=("$n")
  done
  for n in "${ids[@]}"; do
    for _ in $(seq 1 100); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      sleep 0.05
    done
  done
  VN_TEST_DISPLAY_SPEC="$VN_TEST_ROOT/displays.json"
  {
    printf '{"version": {"major": 1, "minor": 0}, "local": [{"displays": ['
    count=0
    for n in "${ids[@]}"; do
      [ "$count" -gt 0 ] && printf ', '
      printf '{"id": "%s", "slots": 1}' "$n"
      count=$(( count + 1 ))
    done
    printf ']}]}\n'
  } >"$VN_TEST_DISPLAY_SPEC"
  export VN_TEST_DISPLAY_SPEC DISPLAY=":${ids[0]}" GDK_BACKEND=x11
}

vn_test_env_stop() {
  local pid
  for pid in "${VN_XVFB_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${VN_XVFB_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  VN_XVFB_PIDS=()
  if [ -n "${VN_TEST_ROOT:-}" ] && [ -d "$VN_TEST_ROOT/pg/data" ]; then
    "${VN_PG_RUNAS[@]}" "$VN_PG_BINDIR/pg_ctl" -D "$VN_TEST_ROOT/pg/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  [ -n "${VN_TEST_ROOT:-}" ] && rm -rf "$VN_TEST_ROOT"
  VN_TEST_ROOT=""
}
