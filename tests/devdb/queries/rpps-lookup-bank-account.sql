select * from DESCON where CONTA = '1001'
