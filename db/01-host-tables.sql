-- SPDX-License-Identifier: Proprietary
-- Development copy of the accounting database of one exercise: the tables of the host product
-- that the module reads (and the few columns it writes). Only the columns the module's queries
-- name are here, plus a key where the host's own key is unknown.
--
-- Conventions (the queries rely on them):
--  * VARCHAR, never CHAR: values are compared exactly and LIKE does not ignore trailing blanks.
--  * DATE for dates, NUMERIC(15,2) for amounts, INTEGER for record numbers.
--  * Text codes that queries CAST to INTEGER or compare with unquoted numbers (TABUNIDADE.CODTCE,
--    DESFOR.TIPO_EMPRESA, DESFOR.CODTIP, CADCLI.MEXER, ...) must hold digits or NULL, never ''.
--  * Unit codes are two-character zero-filled text; CODLO = PODER || ORGAO || UNIDADE.
--  * Economic categories are dotted, exactly 12 characters ("3.3.90.39.00").
--  * No foreign keys: the module deletes rows without cascading and fixtures load in any order.

-- Exercise header: exactly one row.
CREATE TABLE CADCLI (
    CGC        VARCHAR(18) NOT NULL,
    MEXER      VARCHAR(4),
    CLNT1      VARCHAR(80),
    CID        VARCHAR(60),
    PRE        VARCHAR(60),
    ENDERE     VARCHAR(80),
    TCECE_REC  VARCHAR(10),
    BLOQBANCO  VARCHAR(1),
    BLOQNOME   VARCHAR(60),
    BLOQMSG    VARCHAR(255),
    CONSTRAINT PK_CADCLI PRIMARY KEY (CGC)
);

-- Accounting entities. TIPO: 1 prefeitura, 2 câmara, 99 left out of consolidation, other kinds
-- are managing units (funds, institutes).
CREATE TABLE TABEMPRESA (
    EMPRESA        INTEGER NOT NULL,
    NOME           VARCHAR(80),
    TIPO           SMALLINT,
    CODMUNTCE      INTEGER,
    TIPO_TCE       INTEGER,
    CGC            VARCHAR(18),
    ENDERECO       VARCHAR(60),
    BAIRRO         VARCHAR(60),
    CEP            VARCHAR(9),
    FONE           VARCHAR(15),
    FAX            VARCHAR(15),
    EMAIL_EMPRESA  VARCHAR(100),
    PODER          VARCHAR(2),
    ADM            VARCHAR(1),
    CPF_AUTORID    VARCHAR(18),
    CPF_ORDENA     VARCHAR(18),
    NOME_ORDENA    VARCHAR(60),
    CODIGO_ORG     VARCHAR(2),
    CONSTRAINT PK_TABEMPRESA PRIMARY KEY (EMPRESA)
);

-- Court "organs" (first level of the unit code).
CREATE TABLE TABPODER (
    PODER   VARCHAR(2) NOT NULL,
    CODTCE  VARCHAR(2),
    NOME    VARCHAR(60),
    CONSTRAINT PK_TABPODER PRIMARY KEY (PODER)
);

-- Court "budget units" (second level).
CREATE TABLE TABORGAO (
    PODER   VARCHAR(2) NOT NULL,
    ORGAO   VARCHAR(2) NOT NULL,
    CODTCE  VARCHAR(2),
    NOME    VARCHAR(60),
    CONSTRAINT PK_TABORGAO PRIMARY KEY (PODER, ORGAO)
);

-- Court "managing units" (third level). No column may be called CODIGO: the managers window
-- joins this table to TCMCE_GEST and filters on an unqualified CODIGO.
CREATE TABLE TABUNIDADE (
    PODER       VARCHAR(2) NOT NULL,
    ORGAO       VARCHAR(2) NOT NULL,
    UNIDADE     VARCHAR(2) NOT NULL,
    NOME        VARCHAR(60),
    CODTCE      VARCHAR(10),
    LEI_NUMERO  INTEGER,
    DT_LEI      DATE,
    CODLO       VARCHAR(8),
    CONSTRAINT PK_TABUNIDADE PRIMARY KEY (PODER, ORGAO, UNIDADE)
);

CREATE TABLE ORGAO_PRESTACAO (
    CODIGO_ORG      VARCHAR(2) NOT NULL,
    CODIGO_MUN_ORG  SMALLINT,
    NOME_ORG        VARCHAR(80),
    CONSTRAINT PK_ORGAO_PRESTACAO PRIMARY KEY (CODIGO_ORG)
);

-- ---- classifications ----

CREATE TABLE TABCATEC (
    CATEC  VARCHAR(12) NOT NULL,
    NOME   VARCHAR(120),
    CONSTRAINT PK_TABCATEC PRIMARY KEY (CATEC)
);

-- PROJATIV: type character (1 project, 2 activity, 0 special operation) + three-digit number.
CREATE TABLE TABPROJATIV (
    PROJATIV   VARCHAR(4) NOT NULL,
    NOME       VARCHAR(120),
    INDICADOR  VARCHAR(255),
    CONSTRAINT PK_TABPROJATIV PRIMARY KEY (PROJATIV)
);

CREATE TABLE TABPROGRAMA (
    PROGRAMA  VARCHAR(4) NOT NULL,
    NOME      VARCHAR(120),
    CONSTRAINT PK_TABPROGRAMA PRIMARY KEY (PROGRAMA)
);

-- Exactly these four columns: the source-groups window shows them with SELECT *.
CREATE TABLE FONGRUPO (
    FONGRUPO      VARCHAR(3) NOT NULL,
    FONGRUPOTCE   VARCHAR(3),
    FONGRUPODESC  VARCHAR(70),
    FONTIPO       INTEGER,
    CONSTRAINT PK_FONGRUPO PRIMARY KEY (FONGRUPO)
);

CREATE TABLE FONGRUPOTIPO (
    FONTIPO    INTEGER NOT NULL,
    DESCRICAO  VARCHAR(60),
    CONSTRAINT PK_FONGRUPOTIPO PRIMARY KEY (FONTIPO)
);

CREATE TABLE FONCODIGO (
    FONCODIGO     VARCHAR(4) NOT NULL,
    FONCODIGOTCE  VARCHAR(3),
    DESCRICAO     VARCHAR(120),
    CONSTRAINT PK_FONCODIGO PRIMARY KEY (FONCODIGO)
);

-- Revenue codes: digits without separators (at most ten, the file appends "00").
CREATE TABLE RECTAB (
    CODRE  VARCHAR(13) NOT NULL,
    NOMRE  VARCHAR(120),
    CONSTRAINT PK_RECTAB PRIMARY KEY (CODRE)
);

-- ---- extra-budget accounts ----
-- Created before DESDIS and RECDIS, whose court code is read from here.

CREATE TABLE EXTRA (
    EXTRA          INTEGER NOT NULL,
    EMPRESA        INTEGER,
    BALCO          VARCHAR(20),
    BALCO_TCE      VARCHAR(20),
    DESCRICAO      VARCHAR(80),
    SALDO_INICIAL  NUMERIC(15,2),
    CONSTRAINT PK_EXTRA PRIMARY KEY (EXTRA)
);

-- ---- budget ----

-- Single row of the budget law.
CREATE TABLE PARAMORC (
    ANO           VARCHAR(4) NOT NULL,
    LEI           VARCHAR(10),
    PERCE         NUMERIC(7,2),
    DTLEI         DATE,
    DTPUBLICACAO  DATE,
    CONSTRAINT PK_PARAMORC PRIMARY KEY (ANO)
);

-- Approved budget lines (the budget law). FICHA is the allocation record of DESDIS it became.
CREATE TABLE DESORC (
    FICHA      INTEGER NOT NULL,
    EMPRESA    INTEGER,
    PODER      VARCHAR(2),
    ORGAO      VARCHAR(2),
    UNIDADE    VARCHAR(2),
    FUNCAO     VARCHAR(2),
    SUBFUNCAO  VARCHAR(3),
    PROGRAMA   VARCHAR(4),
    PROJATIV   VARCHAR(4),
    ACAO       VARCHAR(4),
    CATEC      VARCHAR(12),
    ESFERA     SMALLINT,
    FONGRUPO   VARCHAR(3),
    FONCODIGO  VARCHAR(4),
    DOTAC      NUMERIC(15,2),
    CONSTRAINT PK_DESORC PRIMARY KEY (FICHA)
);

-- Allocation records ("fichas"). EXTRA = 'N': budget lines; EXTRA = 'S': extra-budget accounts,
-- whose FICHA_EXTRA points at EXTRA. The court code of an extra-budget account is kept on EXTRA
-- (the relationship window edits it there) and read here through BALCO_TCE.
CREATE TABLE DESDIS (
    FICHA        INTEGER NOT NULL,
    EMPRESA      INTEGER,
    PODER        VARCHAR(2),
    ORGAO        VARCHAR(2),
    UNIDADE      VARCHAR(2),
    FUNCAO       VARCHAR(2),
    SUBFUNCAO    VARCHAR(3),
    PROGRAMA     VARCHAR(4),
    PROJATIV     VARCHAR(4),
    ACAO         VARCHAR(4),
    CATEC        VARCHAR(12),
    FONGRUPO     VARCHAR(3),
    FONCODIGO    VARCHAR(4),
    DOTAC        NUMERIC(15,2),
    EXTRA        VARCHAR(1),
    FICHA_EXTRA  INTEGER,
    CODLO        VARCHAR(8),
    BALCO        VARCHAR(20),
    CREDITO      VARCHAR(2),
    BALCO_TCE    COMPUTED BY ((SELECT X.BALCO_TCE FROM EXTRA X WHERE X.EXTRA = DESDIS.FICHA_EXTRA)),
    CONSTRAINT PK_DESDIS PRIMARY KEY (FICHA)
);

-- Decrees that open credits or move allocations.
CREATE TABLE CADDECRETO (
    DECRETO    INTEGER NOT NULL,
    DTDECRETO  DATE,
    LEI        VARCHAR(10),
    DTLEI      DATE,
    CONSTRAINT PK_CADDECRETO PRIMARY KEY (DECRETO)
);

-- Allocation changes. IE: 1 annulment funding a credit, 2 extraordinary, 3 and 5 supplementary,
-- 4 special credit, 7 change of source, 8 and 9 reallocation (out when negative, in when
-- positive). VALOR is negative for an amount taken out of the line.
CREATE TABLE DESALD (
    NLANC    INTEGER NOT NULL,
    FICHA    INTEGER,
    DECRETO  INTEGER,
    DTLAN    DATE,
    IE       SMALLINT,
    VALOR    NUMERIC(15,2),
    CONSTRAINT PK_DESALD PRIMARY KEY (NLANC)
);

-- ---- revenue ----

CREATE TABLE RECORC (
    ID         INTEGER NOT NULL,
    CODRE      VARCHAR(13),
    EMPRESA    INTEGER,
    FONGRUPO   VARCHAR(3),
    FONCODIGO  VARCHAR(4),
    TOTOR      NUMERIC(15,2),
    CONSTRAINT PK_RECORC PRIMARY KEY (ID)
);

-- Revenue allocation records, budget (EXTRA = 'N') and extra-budget (EXTRA = 'S'). An
-- extra-budget record carries the number of its EXTRA account both in FICHA and FICHA_EXTRA.
CREATE TABLE RECDIS (
    FICHA        INTEGER NOT NULL,
    CODRE        VARCHAR(13),
    EMPRESA      INTEGER,
    EXTRA        VARCHAR(1),
    FICHA_EXTRA  INTEGER,
    FONGRUPO     VARCHAR(3),
    FONCODIGO    VARCHAR(4),
    BALCO        VARCHAR(20),
    TOTOR        NUMERIC(15,2),
    BALCO_TCE    COMPUTED BY ((SELECT X.BALCO_TCE FROM EXTRA X WHERE X.EXTRA = RECDIS.FICHA_EXTRA)),
    CONSTRAINT PK_RECDIS PRIMARY KEY (FICHA)
);

-- ---- banks ----

CREATE TABLE VINGRUPO (
    VINGRUPO   INTEGER NOT NULL,
    DESCRICAO  VARCHAR(60),
    CONSTRAINT PK_VINGRUPO PRIMARY KEY (VINGRUPO)
);

CREATE TABLE VINCODIGO (
    VINGRUPO   INTEGER NOT NULL,
    VINCODIGO  INTEGER NOT NULL,
    DESCRICAO  VARCHAR(60),
    CONSTRAINT PK_VINCODIGO PRIMARY KEY (VINGRUPO, VINCODIGO)
);

-- Bank accounts. BANCO '000' marks the cash account (not a real bank account).
CREATE TABLE DESCON (
    CONTA         VARCHAR(12) NOT NULL,
    EMPRESA       INTEGER,
    BANCO         VARCHAR(4),
    AGENCIA       VARCHAR(20),
    CONTAC        VARCHAR(20),
    BALCO         VARCHAR(20),
    DTLAN         DATE,
    SALDOINICIAL  NUMERIC(15,2),
    TIPO          VARCHAR(2),
    RECUR         VARCHAR(255),
    ORGAO_TCE     VARCHAR(3),
    UNIDADE_TCE   VARCHAR(2),
    VINGRUPO      INTEGER,
    VINCODIGO     INTEGER,
    CONSTRAINT PK_DESCON PRIMARY KEY (CONTA)
);

-- Revenue entries; a negative VAREC is an annulment.
CREATE TABLE RECEIT (
    NLANC   INTEGER NOT NULL,
    FICHA   INTEGER,
    DTLAN   DATE,
    DTREC   DATE,
    HISTO   VARCHAR(255),
    VAREC   NUMERIC(15,2),
    CONTA   VARCHAR(12),
    CHEQUE  VARCHAR(20),
    CODIF   INTEGER,
    PKEMP   INTEGER,
    CONSTRAINT PK_RECEIT PRIMARY KEY (NLANC)
);

-- ---- persons and procurement ----

-- Suppliers, creditors and contributors. TIPO_EMPRESA: 1 company, 2 person. CODTIP: '01'
-- company, '02' person. Both zero-filled digits or NULL (queries CAST them to INTEGER).
CREATE TABLE DESFOR (
    CODIF         INTEGER NOT NULL,
    INSMF         VARCHAR(18),
    NOME          VARCHAR(80),
    ENDER         VARCHAR(255),
    TELEF         VARCHAR(15),
    CEP           VARCHAR(9),
    CEPCI         VARCHAR(30),
    UF            VARCHAR(2),
    INEST         VARCHAR(20),
    TIPO_EMPRESA  VARCHAR(2),
    CODTIP        VARCHAR(2),
    CONSTRAINT PK_DESFOR PRIMARY KEY (CODIF)
);

CREATE TABLE CADLIC (
    NUMLIC    VARCHAR(15) NOT NULL,
    MODLIC    VARCHAR(4),
    DISCR7    VARCHAR(40),
    DISCR     VARCHAR(512),
    DTPUB     DATE,
    NROPUBL   VARCHAR(20),
    NUMPRO    VARCHAR(20),
    DATAE     DATE,
    VALOR     NUMERIC(15,2),
    DTHOM     DATE,
    DTENV     DATE,
    DTADJ     DATE,
    HORABE    TIME,
    TIPOPUBL  VARCHAR(40),
    NOMPUBL   VARCHAR(255),
    CONSTRAINT PK_CADLIC PRIMARY KEY (NUMLIC)
);

CREATE TABLE COMISSAO (
    CODCOMISS  INTEGER NOT NULL,
    DATA       DATE,
    PORTARIA   VARCHAR(15),
    TIPO       VARCHAR(1),
    DT_INI_PI  DATE,
    DT_FIM_PI  DATE,
    CONSTRAINT PK_COMISSAO PRIMARY KEY (CODCOMISS)
);

CREATE TABLE LICITCOMISS (
    NUMLIC     VARCHAR(15) NOT NULL,
    CODCOMISS  INTEGER NOT NULL,
    CONSTRAINT PK_LICITCOMISS PRIMARY KEY (NUMLIC, CODCOMISS)
);

CREATE TABLE MEMBROS (
    CODCOMISS  INTEGER NOT NULL,
    CPF        VARCHAR(14) NOT NULL,
    NOME       VARCHAR(60),
    ENDERECO   VARCHAR(255),
    TELEFONE   VARCHAR(15),
    CARGO      VARCHAR(40),
    CONSTRAINT PK_MEMBROS PRIMARY KEY (CODCOMISS, CPF)
);

CREATE TABLE PROLIC (
    NUMLIC  VARCHAR(15) NOT NULL,
    CODIF   INTEGER NOT NULL,
    NOME    VARCHAR(60),
    CONSTRAINT PK_PROLIC PRIMARY KEY (NUMLIC, CODIF)
);

CREATE TABLE CADEST (
    CADPRO  INTEGER NOT NULL,
    DISC1   VARCHAR(255),
    UNID1   VARCHAR(10),
    CONSTRAINT PK_CADEST PRIMARY KEY (CADPRO)
);

-- Items of a process per bidder; SUBEM = 1 marks the winning bid.
CREATE TABLE CADPRO (
    NUMLIC  VARCHAR(15) NOT NULL,
    ITEM    INTEGER NOT NULL,
    CODIF   INTEGER NOT NULL,
    CADPRO  INTEGER,
    QUAN1   NUMERIC(15,4),
    VAUN1   NUMERIC(15,4),
    SUBEM   SMALLINT,
    FICHA   INTEGER,
    VATO1   NUMERIC(15,2),
    CONSTRAINT PK_CADPRO PRIMARY KEY (NUMLIC, ITEM, CODIF)
);

CREATE TABLE CADOBRA (
    SEQUENCIAL  INTEGER NOT NULL,
    DESCRICAO   VARCHAR(255),
    DATAINI     DATE,
    DATACON     DATE,
    CONSTRAINT PK_CADOBRA PRIMARY KEY (SEQUENCIAL)
);

CREATE TABLE CONTRATOS (
    CODIGO   VARCHAR(20) NOT NULL,
    EMPRESA  INTEGER,
    CODIF    INTEGER,
    DTASSI   DATE,
    DTPUBL   DATE,
    TIPOCO   VARCHAR(2),
    VIGENI   DATE,
    VIGENF   DATE,
    OBJETO   VARCHAR(255),
    VALCON   NUMERIC(15,2),
    NUMOBRA  INTEGER,
    CONSTRAINT PK_CONTRATOS PRIMARY KEY (CODIGO)
);

-- ---- transfers ----

CREATE TABLE TRANSFERENCIA (
    NTRANSF       INTEGER NOT NULL,
    DTLAN         DATE,
    CONTAORIGEM   VARCHAR(12),
    CONTADESTINO  VARCHAR(12),
    CHEQN         VARCHAR(30),
    VALOR         NUMERIC(15,2),
    NOME          VARCHAR(255),
    CONSTRAINT PK_TRANSFERENCIA PRIMARY KEY (NTRANSF)
);

CREATE TABLE TRANSFENTIDADE (
    TRANSFENTIDADE  INTEGER NOT NULL,
    DTLAN           DATE,
    CONTAORIGEM     VARCHAR(12),
    CONTADESTINO    VARCHAR(12),
    CHEQUE          VARCHAR(30),
    VALOR           NUMERIC(15,2),
    HISTO           VARCHAR(255),
    CONSTRAINT PK_TRANSFENTIDADE PRIMARY KEY (TRANSFENTIDADE)
);

-- ---- commitments, settlements and payments ----

-- Commitments and their annulments. An annulment is a row of its own with a negative VADEM
-- whose PKEMPA is the annulled commitment. A payment reversal is a negative payment (DESSUB)
-- of the annulment that goes with it.
CREATE TABLE DESPES (
    PKEMP            INTEGER NOT NULL,
    FICHA            INTEGER,
    NEMPG            INTEGER,
    DATAE            DATE,
    VADEM            NUMERIC(15,2),
    SATUA            NUMERIC(15,2),
    PKEMPA           INTEGER,
    TPEM             VARCHAR(2),
    PRODU            VARCHAR(510),
    CATEC            VARCHAR(12),
    CATEGORIA        VARCHAR(2),
    GRUPO            VARCHAR(2),
    ELEMENTO         VARCHAR(2),
    CODIF            INTEGER,
    CONTRATO         VARCHAR(20),
    NUMLIC           VARCHAR(15),
    LICIT            VARCHAR(20),
    CODOBRA          INTEGER,
    ANO_RESTO        VARCHAR(4),
    TRANSFENTIDADE   INTEGER,
    DTPAG            DATE,
    TCMCE_TIPOFOLHA  VARCHAR(20),
    CONSTRAINT PK_DESPES PRIMARY KEY (PKEMP)
);

-- Settlements (read through VIEWLIQ). A reversal is a row with a negative VADEM; the reversed
-- row's NUMSUBA holds the reversal's NUMSUB.
CREATE TABLE LIQUIDACAO (
    PKEMP            INTEGER NOT NULL,
    NUMSUB           INTEGER NOT NULL,
    NUMSUBA          INTEGER,
    DATAE            DATE,
    VADEM            NUMERIC(15,2),
    TCMCE_TIPOFOLHA  VARCHAR(2),
    CONSTRAINT PK_LIQUIDACAO PRIMARY KEY (PKEMP, NUMSUB)
);

-- Settled items (read through VIEWLIQ_ITEM). NCM is the product classification code.
CREATE TABLE LIQUIDACAO_ITEM (
    PKEMP    INTEGER NOT NULL,
    ITEM     INTEGER NOT NULL,
    DESCR    VARCHAR(510),
    UND      VARCHAR(10),
    QTD      NUMERIC(15,4),
    NCM      VARCHAR(20),
    VLUNIT   NUMERIC(15,4),
    VLTOTAL  NUMERIC(15,2),
    CONSTRAINT PK_LIQUIDACAO_ITEM PRIMARY KEY (PKEMP, ITEM)
);

-- Payments; NUMLIQ is the settlement (LIQUIDACAO.NUMSUB) paid.
CREATE TABLE DESSUB (
    PKEMP   INTEGER NOT NULL,
    NUMSUB  INTEGER NOT NULL,
    NUMLIQ  INTEGER,
    DTPAG   DATE,
    VADEM   NUMERIC(15,2),
    CONSTRAINT PK_DESSUB PRIMARY KEY (PKEMP, NUMSUB)
);

-- Deductions withheld from a payment; FICHA is the extra-budget revenue record credited.
CREATE TABLE DESCSUB (
    PKEMP   INTEGER NOT NULL,
    NUMSUB  INTEGER NOT NULL,
    FICHA   INTEGER NOT NULL,
    VALOR   NUMERIC(15,2),
    CONSTRAINT PK_DESCSUB PRIMARY KEY (PKEMP, NUMSUB, FICHA)
);

-- Apportionment of a payment over bank accounts; CHEQN is the cheque number or the word
-- "DESCONTO" for the part withheld.
CREATE TABLE RATEIO_PAGAMENTO (
    ID      INTEGER NOT NULL,
    PKEMP   INTEGER,
    NUMSUB  INTEGER,
    DTLAN   DATE,
    CONTA   VARCHAR(12),
    CHEQN   VARCHAR(30),
    VALOR   NUMERIC(15,2),
    CONSTRAINT PK_RATEIO_PAGAMENTO PRIMARY KEY (ID)
);

-- Payment orders; ORDPGSEQ is the sequence of the order. (PKEMP, NUMSUB) stays unique.
CREATE TABLE SUBORD (
    PKEMP     INTEGER NOT NULL,
    NUMSUB    INTEGER NOT NULL,
    ORDPGSEQ  INTEGER,
    CONSTRAINT PK_SUBORD PRIMARY KEY (PKEMP, NUMSUB)
);

-- Fiscal documents; NUMSUB is the payment number.
CREATE TABLE NOTA (
    ID               INTEGER NOT NULL,
    PKEMP            INTEGER,
    NUMSUB           INTEGER,
    DTLAN            DATE,
    NOTA             VARCHAR(15),
    CONTROLE         VARCHAR(10),
    MODELO_NF        VARCHAR(30),
    SERIE_SELO       VARCHAR(20),
    NUMERO_SELO      VARCHAR(20),
    CHAVE_NOTA       VARCHAR(60),
    NFE_AUTORIZACAO  VARCHAR(30),
    VALOR            NUMERIC(15,2),
    VLR_BRUTO        NUMERIC(15,2),
    VLR_DESCONTO     NUMERIC(15,2),
    ISS_DESTACADO    NUMERIC(15,2),
    CONSTRAINT PK_NOTA PRIMARY KEY (ID)
);

-- ---- assets ----

CREATE TABLE CADRUA (
    CODIGO     INTEGER NOT NULL,
    DESCRICAO  VARCHAR(100),
    CONSTRAINT PK_CADRUA PRIMARY KEY (CODIGO)
);

CREATE TABLE CADBAIRRO (
    CODIGO     INTEGER NOT NULL,
    DESCRICAO  VARCHAR(150),
    CONSTRAINT PK_CADBAIRRO PRIMARY KEY (CODIGO)
);

-- Departments; PODER_DES || ORGAO_DES || UNIDADE_DES is the unit code of TCMCE_GEST.
CREATE TABLE PT_CADPATD (
    CODIGO_DES     INTEGER NOT NULL,
    PODER_DES      VARCHAR(2),
    ORGAO_DES      VARCHAR(2),
    UNIDADE_DES    VARCHAR(2),
    DESCRICAO_DES  VARCHAR(60),
    CONSTRAINT PK_PT_CADPATD PRIMARY KEY (CODIGO_DES)
);

CREATE TABLE PT_CADPATS (
    CODIGO_SET      INTEGER NOT NULL,
    CODIGO_DES_SET  INTEGER,
    DESCRICAO_SET   VARCHAR(60),
    CONSTRAINT PK_PT_CADPATS PRIMARY KEY (CODIGO_SET)
);

CREATE TABLE PT_CADPAT (
    CODIGO_PAT          INTEGER NOT NULL,
    EMPRESA_PAT         INTEGER,
    CODIGO_SET_ATU_PAT  INTEGER,
    DISCR_PAT           VARCHAR(510),
    CODIGO_TIP_PAT      INTEGER,
    VALRES_PAT          NUMERIC(15,2),
    PERCENQTD_PAT       SMALLINT,
    DTLAN_PAT           DATE,
    NUMERO_RUA_PAT      VARCHAR(10),
    CIDADE_PAT          VARCHAR(60),
    UF_PAT              VARCHAR(2),
    LATITUDE_PAT        VARCHAR(20),
    LONGITUDE_PAT       VARCHAR(20),
    NREGIS_PAT          VARCHAR(20),
    AREATOT_PAT         VARCHAR(10),
    CODIGO_RUA_PAT      INTEGER,
    CODIGO_BAIRRO_PAT   INTEGER,
    CODIGO_CAR_PAT      INTEGER,
    NEMPG_PAT           INTEGER,
    CONSTRAINT PK_PT_CADPAT PRIMARY KEY (CODIGO_PAT)
);

-- Asset movements. TIPO_MOV: 'A' incorporation, 'R' revaluation, 'B' write-off.
CREATE TABLE PT_MOVBEM (
    CODIGO_MOV       INTEGER NOT NULL,
    CODIGO_PAT_MOV   INTEGER,
    DATA_MOV         DATE,
    TIPO_MOV         VARCHAR(1),
    VALOR_MOV        NUMERIC(15,2),
    DEPRECIACAO_MOV  VARCHAR(1),
    HISTORICO_MOV    VARCHAR(255),
    CONSTRAINT PK_PT_MOVBEM PRIMARY KEY (CODIGO_MOV)
);

-- ---- ledger with court accounts ----

-- Journal entries; IE 1 to 3 on accounts 2... are the opening entries of the balance sheet.
CREATE TABLE CONDIA_TCE (
    ID       INTEGER NOT NULL,
    EMPRESA  INTEGER,
    DTLAN    DATE,
    IE       SMALLINT,
    BALCO    VARCHAR(20),
    HISTO    VARCHAR(255),
    VALOR    NUMERIC(15,2),
    CONSTRAINT PK_CONDIA_TCE PRIMARY KEY (ID)
);

CREATE TABLE CONPLA_TCE (
    BALCO  VARCHAR(20) NOT NULL,
    NOME   VARCHAR(120),
    D_C    VARCHAR(1),
    ISF    VARCHAR(1),
    CONSTRAINT PK_CONPLA_TCE PRIMARY KEY (BALCO)
);

CREATE TABLE CONPLA_TCE_MES (
    BALCO          VARCHAR(20) NOT NULL,
    MES            SMALLINT NOT NULL,
    UG             VARCHAR(10) NOT NULL,
    SALDO_INICIAL  NUMERIC(15,2),
    DEBIT          NUMERIC(15,2),
    CREDI          NUMERIC(15,2),
    SALDO_FINAL    NUMERIC(15,2),
    CONSTRAINT PK_CONPLA_TCE_MES PRIMARY KEY (BALCO, MES, UG)
);
