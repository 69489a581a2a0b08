select empresa,nome from TABEMPRESA where empresa = '1'
