select d.* from tcmce_diaria d inner join viewliq v on v.pkemp=d.pkemp and v.numsub=d.numsub where d.pkemp=:pkemp and d.numsub=:numsub
