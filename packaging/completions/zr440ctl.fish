# fish completion of zr440ctl
set -l commands status export import apply load debug
set -l diagnostics post listen lookup check-xml
complete -c zr440ctl -f
complete -c zr440ctl -n "not __fish_seen_subcommand_from $commands $diagnostics" -l help -d 'print the help'
complete -c zr440ctl -n "not __fish_seen_subcommand_from $commands $diagnostics" -l version -d 'print the version'
complete -c zr440ctl -n "not __fish_seen_subcommand_from $commands $diagnostics" -a status -d 'show the service, the keyboard, the profile and the mode'
complete -c zr440ctl -n "not __fish_seen_subcommand_from $commands $diagnostics" -a export -d 'write the configuration to a file'
complete -c zr440ctl -n "not __fish_seen_subcommand_from $commands $diagnostics" -a import -d 'store a configuration file in the settings'
complete -c zr440ctl -n "not __fish_seen_subcommand_from $commands $diagnostics" -a apply -d 'send the configuration to the keyboard'
complete -c zr440ctl -n "not __fish_seen_subcommand_from $commands $diagnostics" -a load -d 'read the configuration back from the keyboard'
complete -c zr440ctl -n "not __fish_seen_subcommand_from $commands $diagnostics" -a debug -d 'diagnostic commands'
complete -c zr440ctl -n "__fish_seen_subcommand_from debug; and not __fish_seen_subcommand_from $diagnostics" -a "$diagnostics"
complete -c zr440ctl -n "__fish_seen_subcommand_from status" -l json -d 'print one JSON object'
complete -c zr440ctl -n "__fish_seen_subcommand_from export import apply load lookup check-xml" -F
complete -c zr440ctl -n "__fish_seen_subcommand_from post listen" -a "ZR440_Hid 'ZR440 Gaming Keyboard' ZR440_PROGRESS 'ZR440 Lantern' ZR440_OSD_PNG"
