# bash completion for quorvane-convert
_quorvane_convert() {
  local cur prev
  cur="${COMP_WORDS[COMP_CWORD]}"
  prev="${COMP_WORDS[COMP_CWORD-1]}"
  local options="-h --help --config -f --format -o --output --range --on-exists -j --jobs -v --verbose
    --bitrate --vbr --vbr-quality --quality --mode --rate --profile --list-profiles -r --recursive
    --ogg-quality --ogg-min --ogg-max --flac-level --opus-bitrate --m4a-bitrate
    --name --start --end -n --dry-run --json --tracks --hidden-track --replaygain --true-peak --normalize
    --version"
  case "$prev" in
    -f|--format) mapfile -t COMPREPLY < <(compgen -W "wav wma mp3 ogg flac opus m4a" -- "$cur"); return ;;
    --replaygain) mapfile -t COMPREPLY < <(compgen -W "track album" -- "$cur"); return ;;
    --normalize) mapfile -t COMPREPLY < <(compgen -W "-23 -18 -16 -14" -- "$cur"); return ;;
    --on-exists) mapfile -t COMPREPLY < <(compgen -W "rename overwrite skip" -- "$cur"); return ;;
    --mode) mapfile -t COMPREPLY < <(compgen -W "stereo joint dual mono" -- "$cur"); return ;;
    --bitrate|--ogg-min|--ogg-max) mapfile -t COMPREPLY < <(compgen -W "32 40 48 56 64 80 96 112 128 160 192 224 256 320" -- "$cur"); return ;;
    --rate) mapfile -t COMPREPLY < <(compgen -W "0 8000 11025 12000 16000 22050 24000 32000 44100 48000" -- "$cur"); return ;;
    --vbr-quality|--quality) mapfile -t COMPREPLY < <(compgen -W "0 1 2 3 4 5 6 7 8 9" -- "$cur"); return ;;
    --ogg-quality) mapfile -t COMPREPLY < <(compgen -W "$(seq 0 10)" -- "$cur"); return ;;
    --flac-level) mapfile -t COMPREPLY < <(compgen -W "$(seq 0 8)" -- "$cur"); return ;;
    --profile) mapfile -t COMPREPLY < <(compgen -W "$(seq 0 26)" -- "$cur"); return ;;
    -o|--output) compopt -o filenames; mapfile -t COMPREPLY < <(compgen -d -- "$cur"); return ;;
    --config) compopt -o filenames; mapfile -t COMPREPLY < <(compgen -f -- "$cur"); return ;;
    --name) mapfile -t COMPREPLY < <(compgen -W "'{artist}/{album}/{track:02} {title}'" -- "$cur"); return ;;
    --range|--start|--end|--tracks|-j|--jobs|--vbr|--opus-bitrate|--m4a-bitrate) return ;;
  esac
  if [[ "$cur" == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    return
  fi
  compopt -o filenames
  mapfile -t COMPREPLY < <(compgen -f -- "$cur")
}
complete -F _quorvane_convert quorvane-convert
