Select * from RPPS_LEGISLACAO
