-- SPDX-License-Identifier: Proprietary
-- Views and selectable procedures of the accounting database that the module calls by name.
-- Dates are passed to the procedures as quoted 'dd.mm.yyyy' literals, so their inputs are DATE.

-- Settlements of the commitments: one row per (PKEMP, NUMSUB).
CREATE VIEW VIEWLIQ (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM, TCMCE_TIPOFOLHA) AS
  SELECT L.PKEMP, L.NUMSUB, L.NUMSUBA, L.DATAE, L.VADEM, L.TCMCE_TIPOFOLHA
  FROM LIQUIDACAO L;

-- Settled items of a commitment; CADPRO is the product classification code.
CREATE VIEW VIEWLIQ_ITEM (PKEMP, ITEM, DESCR, UND, QTD, CADPRO, VLUNIT, VLTOTAL) AS
  SELECT I.PKEMP, I.ITEM, I.DESCR, I.UND, I.QTD, I.NCM, I.VLUNIT, I.VLTOTAL
  FROM LIQUIDACAO_ITEM I;

-- Payments with the allocation record of their commitment; a negative VAPAG is a reversal.
CREATE VIEW VIEWVAPAG (PKEMP, NUMSUB, FICHA, DTPAG, VAPAG) AS
  SELECT S.PKEMP, S.NUMSUB, P.FICHA, S.DTPAG, S.VADEM
  FROM DESSUB S
  INNER JOIN DESPES P ON P.PKEMP = S.PKEMP;

SET TERM ^ ;

-- Payments of a period with the sequence of their payment order: one row per payment.
CREATE PROCEDURE VIEWVAPAG_ORDPG (DT_INI DATE, DT_FIM DATE)
RETURNS (PKEMP INTEGER, NUMSUB INTEGER, DTPAG DATE, ORDPGSEQ INTEGER)
AS
BEGIN
  FOR SELECT S.PKEMP, S.NUMSUB, S.DTPAG, O.ORDPGSEQ
      FROM DESSUB S
      LEFT JOIN SUBORD O ON O.PKEMP = S.PKEMP AND O.NUMSUB = S.NUMSUB
      WHERE S.DTPAG >= :DT_INI AND S.DTPAG <= :DT_FIM
      INTO :PKEMP, :NUMSUB, :DTPAG, :ORDPGSEQ
  DO
    SUSPEND;
END^

-- Budget revenue per revenue allocation record, one row per FICHA: the code at its levels (N6
-- the whole code, N2 to N5 its leading parts), the initial estimate, the revenue of the period
-- and the revenue from the start of the exercise to the period's last day.
CREATE PROCEDURE RECEITA_NIVEL (DT_INI DATE, DT_FIM DATE)
RETURNS (FICHA INTEGER, N2 VARCHAR(20), N3 VARCHAR(20), N4 VARCHAR(20), N5 VARCHAR(20),
         N6 VARCHAR(20), ORCADA_INICIAL NUMERIC(15,2), MES NUMERIC(15,2), ATUAL NUMERIC(15,2))
AS
BEGIN
  FOR SELECT R.FICHA, R.CODRE, COALESCE(R.TOTOR, 0),
             COALESCE(SUM(CASE WHEN A.DTLAN >= :DT_INI AND A.DTLAN <= :DT_FIM THEN A.VAREC END), 0),
             COALESCE(SUM(CASE WHEN A.DTLAN <= :DT_FIM THEN A.VAREC END), 0)
      FROM RECDIS R
      LEFT JOIN RECEIT A ON A.FICHA = R.FICHA
      WHERE R.EXTRA = 'N'
      GROUP BY R.FICHA, R.CODRE, R.TOTOR
      INTO :FICHA, :N6, :ORCADA_INICIAL, :MES, :ATUAL
  DO
  BEGIN
    N2 = SUBSTRING(N6 FROM 1 FOR 1);
    N3 = SUBSTRING(N6 FROM 1 FOR 2);
    N4 = SUBSTRING(N6 FROM 1 FOR 4);
    N5 = SUBSTRING(N6 FROM 1 FOR 6);
    SUSPEND;
  END
END^

-- Amount still to pay per commitment as of a day: one row for every commitment dated up to that
-- day, annulments included. For a commitment: its value plus its annulments, less its payments,
-- less the payment reversals booked on its annulments (those are negative, so they add back).
-- An annulment row carries nothing of its own (0).
CREATE PROCEDURE SITUACAO (DT_REF DATE)
RETURNS (PKEMP INTEGER, APAGAR NUMERIC(15,2))
AS
DECLARE VARIABLE VALOR NUMERIC(15,2);
DECLARE VARIABLE ESTORNADO NUMERIC(15,2);
DECLARE VARIABLE PAGO NUMERIC(15,2);
DECLARE VARIABLE ANULA INTEGER;
DECLARE VARIABLE ANULACAO INTEGER;
DECLARE VARIABLE VALOR_ANULADO NUMERIC(15,2);
BEGIN
  FOR SELECT P.PKEMP, COALESCE(P.VADEM, 0), P.PKEMPA
      FROM DESPES P
      WHERE P.DATAE <= :DT_REF
      INTO :PKEMP, :VALOR, :ANULA
  DO
  BEGIN
    APAGAR = 0;
    IF (ANULA IS NULL) THEN
    BEGIN
      -- "+ 0" keeps the date indexes out of the lookups by key.
      SELECT COALESCE(SUM(S.VADEM), 0) FROM DESSUB S
        WHERE S.PKEMP = :PKEMP AND S.DTPAG + 0 <= :DT_REF
        INTO :PAGO;
      APAGAR = VALOR - PAGO;
      FOR SELECT A.PKEMP, COALESCE(A.VADEM, 0) FROM DESPES A
          WHERE A.PKEMPA = :PKEMP AND A.DATAE + 0 <= :DT_REF
          INTO :ANULACAO, :VALOR_ANULADO
      DO
      BEGIN
        SELECT COALESCE(SUM(S.VADEM), 0) FROM DESSUB S
          WHERE S.PKEMP = :ANULACAO AND S.DTPAG + 0 <= :DT_REF
          INTO :ESTORNADO;
        APAGAR = APAGAR + VALOR_ANULADO - ESTORNADO;
      END
    END
    SUSPEND;
  END
END^

SET TERM ; ^
