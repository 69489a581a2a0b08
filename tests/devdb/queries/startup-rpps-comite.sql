Select * from RPPS_COMITE
