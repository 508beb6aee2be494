#!/usr/bin/env bash
# The game knows nothing of SDL: no SDL header is included under game/ (nor by the
# kit headers the game sees), and the game library calls no SDL function.
# Usage: check_game_has_no_sdl.sh SOURCE_DIR [GAME_LIBRARY]
set -uo pipefail
src=$1
lib=${2:-}
status=0

# An include line that names SDL in any spelling: <SDL.h>, "SDL2/SDL_image.h", ...
hits=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^>"]*[Ss][Dd][Ll]' \
  "$src/game" "$src/kit/kit.h" "$src/kit/win.h" 2>/dev/null)
if [ -n "$hits" ]; then
  echo "SDL header included where the game can see it:"
  echo "$hits"
  status=1
fi

if [ -n "$lib" ]; then
  if [ ! -f "$lib" ]; then
    echo "no game library at $lib"
    status=1
  else
    calls=$(nm -u "$lib" 2>/dev/null | grep -E '\b(SDL|IMG|Mix|TTF)_' | sort -u)
    if [ -n "$calls" ]; then
      echo "the game library calls SDL directly:"
      echo "$calls"
      status=1
    fi
  fi
fi
[ $status -eq 0 ] && echo "game/ is free of SDL"
exit $status
