Select * from RPPS_CONSELHO
