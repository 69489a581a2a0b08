SELECT
  E.EMPRESA,
  d.funcao,
  R.CODRE,
  A.NLANC,
  EXTRACT(YEAR FROM A.DTLAN) AS ANO,
  EXTRACT(MONTH FROM A.DTLAN) AS MES,
  A.HISTO,
  C.BANCO, C.AGENCIA, C.CONTAC,
  t.nome as NomeOrgao,
  '1' as tipoTransf,
  A.DTLAN as dataREF,
  A.DTREC as dataINI,
  A.DTREC as dataFIM,
  '' as OrgaoRep,
  '' as NumConv,
  '' as NumObra,
  SUM(R.totor) as valorPREV,
  SUM(A.VAREC) AS valorCONT
FROM
  RECEIT A
  LEFT JOIN RECDIS R          ON R.FICHA      = A.FICHA
  LEFT JOIN TABEMPRESA E      ON E.EMPRESA    = R.EMPRESA
  LEFT JOIN ORGAO_PRESTACAO O ON O.CODIGO_ORG = E.CODIGO_ORG
  LEFT JOIN DESCON C          ON C.CONTA      = A.CONTA
  left JOIN DESORC D on d.ficha = A.ficha
  left join tabunidade T on T.poder = D.poder and T.orgao = D.orgao and T.unidade = D.unidade
WHERE
  (R.EXTRA = 'N')
  AND (A.DTLAN >= {DATA_INI} AND A.DTLAN <= {DATA_FIM})
  AND (R.EMPRESA IN ({ENTIDADES}))
  AND (A.VAREC > 0)
  AND ((R.CODRE LIKE '1721%') OR (R.CODRE LIKE '1722%'))
  AND (C.BANCO <> '000')
GROUP BY
  1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18
