# SPDX-License-Identifier: GPL-3.0-or-later
# Bash completion for pictrove-cli: its commands and options, the setting
# names that --set takes with the values each accepts, and folders.

# Every setting --set accepts, with the values it takes; empty for a number,
# a text or a folder. The SETTINGS section of pictrove-cli(1) lists the same.
declare -gA _pictrove_cli_settings=(
  [ImageFilters]="" [OtherTypes]="" [NameEncoding]="" [ExtractTo]="0 1 2"
  [EnableForceExtract2Folder]="0 1" [Extract2FolderSearchAction]="0 1 2" [Extract2FolderNames]=""
  [EnableForceExtract2Here]="0 1" [Extract2HereSearchAction]="0 1 2" [Extract2HereNames]=""
  [EnableAutoMergeFolders]="0 1" [AutoMergeSearchAction]="0 1 2" [AutoMergeFolderNames]=""
  [DisplayArchiveNameAs]="0 1 2"
  [OverwritePhotos]="0 1" [ValidationLevel]="0 1 2" [CheckDiskSpaceBeforeUnpacking]="0 1"
  [AutoRenameContainer]="0 1" [ContainerRenameAction]="0 1 2"
  [AfterExtraction]="0 1 2" [WhenToDelete]="0 1" [ConfirmDeleteArchive]="0 1"
  [MinimizeOnExit]="0 1" [ShowSplashscreen]="0 1" [ShowTooltips]="0 1" [MinimizeToTray]="0 1"
  [AlwaysShowIcon]="0 1" [DblClickBehavior]="0 1" [ConfirmExit]="0 1"
  [ConfirmCancelProcessing]="0 1" [ConfirmCancelScanning]="0 1" [AutoSizeArchiveNameColumn]="0 1"
  [AutoCheck]="0 1" [ShowScanResults]="0 1" [ShowUnpackResults]="0 1" [LastLocationPath]=""
  [SortColumn]="" [SortAscending]="0 1"
  [ColumnArchivePathName]="" [ColumnArchiveType]="" [ColumnArchiveLastModified]=""
  [ColumnArchiveFileSize]="" [ColumnArchivePhotos]="" [ColumnArchiveFolders]=""
  [ColumnAutoMergeFolders]="" [ColumnSmartExtraction]="" [ColumnResults]=""
  [IsZoomed]="0 1" [WindowWidth]="" [WindowHeight]=""
)

_pictrove_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  COMPREPLY=()

  # The value of --set NAME=VALUE. With "=" in COMP_WORDBREAKS (bash's default)
  # the shell hands over NAME, "=" and VALUE as words of their own and only
  # the text after "=" is replaced; without it the word is NAME=VALUE whole.
  local name value prefix=
  if [[ $cur == "=" && ${COMP_WORDS[COMP_CWORD - 2]} == --set ]]; then
    name=$prev value=
  elif [[ $prev == "=" && ${COMP_WORDS[COMP_CWORD - 3]} == --set ]]; then
    name=${COMP_WORDS[COMP_CWORD - 2]} value=$cur
  elif [[ $prev == --set && $cur == *=* ]]; then
    name=${cur%%=*} value=${cur#*=} prefix=$name=
  fi
  if [[ -n $name ]]; then
    mapfile -t COMPREPLY < <(compgen -P "$prefix" -W "${_pictrove_cli_settings[$name]}" -- "$value")
    return
  fi

  case $prev in
    --set)
      compopt -o nospace
      mapfile -t COMPREPLY < <(compgen -S = -W "${!_pictrove_cli_settings[*]}" -- "$cur")
      return
      ;;
    --report)
      compopt -o filenames
      mapfile -t COMPREPLY < <(compgen -f -- "$cur")
      return
      ;;
    --only) return ;; # a pattern of the user's own
  esac

  if ((COMP_CWORD == 1)); then
    mapfile -t COMPREPLY < <(compgen -W "scan unpack undo --help --version" -- "$cur")
    return
  fi
  if [[ ${COMP_WORDS[1]} == undo ]]; then
    if [[ $cur == -* ]]; then
      mapfile -t COMPREPLY < <(compgen -W "--list --dry-run --yes" -- "$cur")
      return
    fi
    # The recorded runs, by the names of their journals.
    local runs=${XDG_DATA_HOME:-$HOME/.local/share}/Lumenfold/Pictrove/runs name names=()
    for name in "$runs"/*.jsonl; do
      name=${name##*/}
      [[ -f $runs/$name && $name == [0-9]* ]] && names+=("${name%.jsonl}")
    done
    mapfile -t COMPREPLY < <(compgen -W "${names[*]}" -- "$cur")
    return
  fi
  if [[ $cur == -* ]]; then
    local options="--set --json --report"
    [[ ${COMP_WORDS[1]} == unpack ]] && options+=" --only --yes --dry-run"
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    return
  fi
  compopt -o filenames
  mapfile -t COMPREPLY < <(compgen -d -- "$cur")
}

complete -F _pictrove_cli pictrove-cli
