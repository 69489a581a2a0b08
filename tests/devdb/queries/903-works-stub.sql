select mexer from cadcli where mexer = 2025
