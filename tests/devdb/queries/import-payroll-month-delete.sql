delete from SIM958 where dtrefedocu = {ANO}{MES}
