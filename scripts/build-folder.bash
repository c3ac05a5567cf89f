# Sourced by scripts/run, scripts/test and scripts/screenshot: the build folder they share and how they
# build in it. build/ has one set of options for all of them, so that what one of them built the next
# one uses instead of building it all again. A first build says how long it takes, and cmake's
# progress lines show how far it is.

# The project folder through the script's real place: the scripts never change folder, so that the
# paths given to them are read where the caller stands.
vorsta_root=$(cd -P "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
vorsta_jobs=${VORSTA_JOBS:-2}
# VORSTA_BUILD_DIR names another build folder; a relative one lies in the project folder.
vorsta_build=${VORSTA_BUILD_DIR:-build}
[[ $vorsta_build == /* ]] || vorsta_build=$vorsta_root/$vorsta_build
# Warnings are errors in every build the scripts make, as in CI.
# shellcheck disable=SC2034 # used by the scripts that source this file
vorsta_options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORSTA_WERROR=ON)
vorsta_new_folder=

# vorsta_configure FOLDER OPTION...: configures FOLDER; cmake's messages go to FOLDER/configure.log
# and are shown when it fails.
vorsta_configure() {
  local folder=$1
  shift
  [ -f "$folder/CMakeCache.txt" ] || vorsta_new_folder=$folder
  echo "configuring $folder"
  mkdir -p "$folder"
  if ! cmake -S "$vorsta_root" -B "$folder" "$@" >"$folder/configure.log" 2>&1; then
    cat "$folder/configure.log" >&2
    echo "configuring $folder failed (above)" >&2
    return 1
  fi
}

# vorsta_build FOLDER MINUTES [TARGET...]: builds the targets (no target: everything); MINUTES is what a
# first build of them takes on two cores, said when FOLDER was configured just now.
vorsta_build() {
  local folder=$1 minutes=$2
  shift 2
  local targets=() target
  for target in "$@"; do targets+=(--target "$target"); done
  local first=
  [ "$vorsta_new_folder" != "$folder" ] || first=" (first time: about $minutes minutes on 2 cores)"
  echo "building ${*:-everything} in $folder$first..."
  cmake --build "$folder" -j "$vorsta_jobs" "${targets[@]}"
}
