#!/usr/bin/env bash
# Every option a program's --help prints is described in its manual page, so that the two cannot drift
# apart. Arguments: pairs of a program and the scdoc source of its manual page; a program written
# PROGRAM::COMMAND is asked "PROGRAM COMMAND --help", the help of one of its commands.
set -euo pipefail

status=0
while [ $# -ge 2 ]; do
  program=$1
  page=$2
  shift 2
  command=()
  if [[ $program == *::* ]]; then
    command=("${program##*::}")
    program=${program%::*}
  fi
  help=$("$program" "${command[@]}" --help)
  # Options as help texts write them: after a blank, a "[" or a ",", such as "-h, --help" or "[--to T]".
  options=$(grep -oP '(?<=^|[\s\[,(])(--[a-z][a-z0-9-]*|-[a-zA-Z])(?=$|[\s\],)=])' <<<"$help" | sort -u)
  [ -n "$options" ] || { echo "$(basename "$program") --help shows no option" >&2; status=1; }
  for option in $options; do
    # The page writes an option in bold, as *--option* or *-o*.
    if ! grep -qF -- "*$option*" "$page"; then
      echo "$(basename "$page"): $(basename "$program") --help shows $option, the page does not describe it" >&2
      status=1
    fi
  done
done
exit $status
