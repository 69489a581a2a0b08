select COD_COMITE from RPPS_COMITE where COD_COMITE = '1'
