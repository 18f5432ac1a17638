# Sourced by ./play and ./test: installs the Debian packages the build needs when any is missing.

SLOWSHOT_PACKAGES=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  libbox2d-dev libpugixml-dev nlohmann-json3-dev libspdlog-dev libcli11-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  desktop-file-utils
)

slowshot_missing_packages() {
  local p
  for p in "${SLOWSHOT_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      printf '%s\n' "$p"
    fi
  done
}

slowshot_install_packages() {
  local missing
  mapfile -t missing < <(slowshot_missing_packages)
  [ "${#missing[@]}" -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo=(sudo)
    else
      echo "error: these packages are missing and I am not root to install them: ${missing[*]}" >&2
      echo "       install them with: apt-get install ${missing[*]}" >&2
      return 1
    fi
  fi
  # apt-get, dpkg and debconf talk a lot; their output goes to a log that is shown only when
  # the install fails. `env` sets the frontend after sudo, which would drop it from the caller.
  mkdir -p build
  local log=build/packages.log
  local apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -qq)
  if ! { "${apt[@]}" update && "${apt[@]}" install -y --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
    echo "error: could not install: ${missing[*]}; the end of $log:" >&2
    tail -n 40 "$log" >&2
    return 1
  fi
}
