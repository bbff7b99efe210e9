#!/usr/bin/env bash
# What a player sees of the six image buttons: violet at rest, red under the
# pointer, black while pressed, violet again once the pointer has gone; the
# parts of a button that its image leaves transparent show the background
# in every state, and once the pointer has gone nothing of the pressed
# image is left where only it has ink. Screenshots are kept beside the
# build for looking at.
source "$(dirname "$0")/lib.sh"
buttons_dir=$(cd "$(dirname "$0")/../../res/buttons" && pwd)

# The first pixel opaque in both given images (x y), so one point shows ink
# in the normal, over and (moved) pressed image alike.
ink_point() {
  join -j1 <(convert "$1" txt:- | awk -F'[:(,) ]+' '$6 == 255 {print $1 "_" $2}' | sort) \
           <(convert "$2" txt:- | awk -F'[:(,) ]+' '$6 == 255 {print $1 "_" $2}' | sort) |
    head -1 | tr '_' ' '
}
# A pixel transparent in all three images of a button.
clear_point() {
  join -j1 <(convert "$1" txt:- | awk -F'[:(,) ]+' '$6 == 0 {print $1 "_" $2}' | sort) \
           <(convert "$2" txt:- | awk -F'[:(,) ]+' '$6 == 0 {print $1 "_" $2}' | sort) |
    join -j1 - <(convert "$3" txt:- | awk -F'[:(,) ]+' '$6 == 0 {print $1 "_" $2}' | sort) |
    sed -n '40p' | tr '_' ' '
}
# Of the pixels opaque in the pressed image and transparent in the normal
# one (the pressed image is drawn moved), the one with the brightest
# background in a screenshot (cropped to the button by GEOMETRY), so the
# black of a pressed image left there cannot pass for the background:
# "x y brightness", or nothing when there is none.
pressed_only_point() {
  join -j1 <(convert "$1" txt:- | awk -F'[:(,) ]+' '$6 == 0 {print $1 "_" $2}' | sort) \
           <(convert "$2" txt:- | awk -F'[:(,) ]+' '$6 == 255 {print $1 "_" $2}' | sort) |
    join -j1 - <(convert "$3" -crop "$4" +repage txt:- |
                 awk -F'[:(,) ]+' 'NR > 1 {print $1 "_" $2, $3 + $4 + $5}' | sort) |
    sort -k2,2nr | head -1 | tr '_' ' '
}

# check_shot NAME WHAT COLOUR [WHAT_BESIDE COLOUR_BESIDE]: takes the
# screenshot NAME (its path into $checked) and checks the current button
# there: its ink point shows COLOUR and, given the last two and where the
# pressed image inks a pixel of its own ($px $py), that pixel shows
# COLOUR_BESIDE.
check_shot() {
  checked=$(shot "$1")
  check_eq "$role $2" "$3" "$(pixel "$checked" $sx $sy)"
  if [[ $# -gt 3 && -n $px ]]; then
    check_eq "$role $4" "$5" "$(pixel "$checked" $((ox + bx + px)) $((oy + by + py)))"
  fi
}

violet="124,36,193"
# role image x y width height over-colour
buttons=(
  "exitButton exit 220 0 88 32 255,0,0"
  "loadMapButton load 16 119 88 32 246,18,18"
  "deleteMapButton delete 89 171 88 32 252,0,6"
  "helpButton help 16 224 88 32 252,0,6"
  "chooseGameDirButton plus 168 39 24 20 255,0,0"
  "chooseMapDirButton plus 168 73 24 20 255,0,0"
)

start_program
read -r ox oy < <(window_origin)
normal=$(shot normal)
for entry in "${buttons[@]}"; do
  read -r role image bx by bw bh red <<<"$entry"
  read -r ix iy < <(ink_point "$buttons_dir/${image}_normal.png" "$buttons_dir/${image}_down.png")
  read -r cx cy < <(clear_point "$buttons_dir/${image}_normal.png" "$buttons_dir/${image}_over.png" \
                                "$buttons_dir/${image}_down.png")
  px= py= bright=
  read -r px py bright < <(pressed_only_point "$buttons_dir/${image}_normal.png" \
    "$buttons_dir/${image}_down.png" "$normal" "${bw}x${bh}+$((ox + bx))+$((oy + by))") || true
  # The plus is pressed in place; every other pressed image is moved and
  # must leave a pixel where its black stands out from the background.
  if [[ $image != plus ]] && ((${bright:-0} < 100)); then
    fail "$role: no pixel where a pressed image left behind would show"
  fi
  sx=$((ox + bx + ix)); sy=$((oy + by + iy))
  check_eq "$role at rest" "$violet" "$(pixel "$normal" $sx $sy)"
  background=$(pixel "$normal" $((ox + bx + cx)) $((oy + by + cy)))
  if [[ -n $px ]]; then
    below_pressed=$(pixel "$normal" $((ox + bx + px)) $((oy + by + py)))
  fi

  pointer_to $((bx + ix)) $((by + iy))
  sleep 0.4
  check_shot "$role-over" "under the pointer" "$red"
  over=$checked
  check_eq "$role state under the pointer" 1 "$(probe state "$role")"

  xdotool mousedown 1
  sleep 0.4
  check_shot "$role-down" "pressed" "0,0,0" "pressed ink beside the normal image" "0,0,0"
  down=$checked
  check_eq "$role state pressed" 2 "$(probe state "$role")"

  # Leave the button with the mouse still down, so releasing clicks nothing.
  pointer_to 150 12
  sleep 0.2
  xdotool mouseup 1
  sleep 0.6
  # A pressed image caught in the cached background would show beside.
  check_shot "$role-back" "after the pointer left" "$violet" "no pressed image left behind" "$below_pressed"
  back=$checked
  for img in "$over" "$down" "$back"; do
    check_eq "$role transparent pixel keeps the background" "$background" \
      "$(pixel "$img" $((ox + bx + cx)) $((oy + by + cy)))"
  done

  if [[ $image == plus ]]; then
    # The 20 x 20 plus leaves the right 5 columns and the bottom row of the
    # 24 x 20 button to the background in every state.
    for img in "$normal" "$over" "$down"; do
      strip=$(convert "$img" -crop 5x20+$((ox + bx + 19))+$((oy + by)) +repage -unique-colors txt:- | grep -c -E "\($violet\)|\(255,0,0\)" || true)
      [[ $strip == 0 ]] || fail "$role: plus colour in the right five columns of $(basename "$img")"
      row=$(convert "$img" -crop 24x1+$((ox + bx))+$((oy + by + 19)) +repage txt:- | grep -c -E "\($violet\)|\(255,0,0\)" || true)
      [[ $row == 0 ]] || fail "$role: plus colour in the bottom row of $(basename "$img")"
    done
    a=$(convert "$normal" -crop 5x20+$((ox + bx + 19))+$((oy + by)) +repage txt:- | md5sum)
    b=$(convert "$down" -crop 5x20+$((ox + bx + 19))+$((oy + by)) +repage txt:- | md5sum)
    check_eq "$role background strip unchanged by the states" "$a" "$b"
  fi
done
probe close
wait_exit
check_eq "exit code" 0 "$E2E_EXIT"
echo "buttons: ok"
