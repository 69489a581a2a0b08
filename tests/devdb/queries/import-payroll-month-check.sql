Select first 1 1 reg from SIM958 WHERE DTREFEDOCU = {ANO}{MES}
