SELECT
  SUBSTRING(O.ORGAO_OBR FROM 1 FOR 2) AS ORGAO,
  SUBSTRING(O.ORGAO_OBR FROM 3 FOR 2) AS UNIDADE,
  O.UNI_ORCAMENTARIA_OBR, O.CODIGO_OBR, O.DATA_INI_OBR, O.TIPO_OBR,
  O.NOME_ENGENHEIRO_OBR, O.CPF_ENGENHEIRO_OBR,
  d.datae as DATAEmp, d.pkemp as NumeroEmp,
  '' as NumeroMed, '' as VALORMed, '' as DATAMed, '' as CPFMed,
  '' as RespMedEmp, '' as CPFRespMed, '' as RespMedMun, '' as NumeroART
FROM
  TCMCE_OBRA O
  inner join despes d on d.codobra = o.codigo_obr
WHERE
  (D.DATAE >= {DATA_INI} AND D.DATAE <= {DATA_FIM})
ORDER BY
  1,2,3,4,5
