# bash completion of zr440ctl
_zr440ctl() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local commands="status export import apply load debug"
    local diagnostics="post listen lookup check-xml"
    local titles="ZR440_Hid 'ZR440 Gaming Keyboard' ZR440_PROGRESS 'ZR440 Lantern' ZR440_OSD_PNG"
    local command=${COMP_WORDS[1]}
    local position=$COMP_CWORD
    if [[ $command == debug ]]; then
        if ((COMP_CWORD == 2)); then
            mapfile -t COMPREPLY < <(compgen -W "$diagnostics" -- "$cur")
            return
        fi
        command=${COMP_WORDS[2]}
        position=$((COMP_CWORD - 1))
    fi
    if ((COMP_CWORD == 1)); then
        mapfile -t COMPREPLY < <(compgen -W "$commands --help --version" -- "$cur")
        return
    fi
    case $command in
        status) ((position == 2)) && mapfile -t COMPREPLY < <(compgen -W "--json --help" -- "$cur") ;;
        export | import | apply | load | check-xml)
            ((position == 2)) && mapfile -t COMPREPLY < <(compgen -f -- "$cur") ;;
        lookup) ((position == 2)) && mapfile -t COMPREPLY < <(compgen -f -- "$cur") ;;
        post | listen)
            ((position == 2)) && mapfile -t COMPREPLY < <(eval compgen -W "\"$titles\"" -- "\"$cur\"" | sed 's/ /\\ /g') ;;
    esac
}
complete -F _zr440ctl zr440ctl
