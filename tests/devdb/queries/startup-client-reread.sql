select * from cadcli
